// Every part of the shipped parameter file programmed end to end through
// the simulated boot loader that plays it: an image across the part's
// whole program range, written row by row in the part's write rows (8, 32,
// 64 or 128 bytes) and above 64 KiB where the part has the flash; flash.bin
// then holds the image, the boot block as it was and the run marker in the
// last row (a device of the old kind has none). On virtual time, in
// process.

#include "simulator/bootloader/Pic18Part.h"
#include "tests/loader/run/RunFixture.h"

#include <random>

namespace flashwright {
namespace {

using vantrel::services::MessageIcon;
using vantrel::sim::DeviceMode;
using vantrel::sim::Pic18Part;

// The device of the shipped parameter file whose TARGET names the part;
// for a part that no device names, a device of the test's own.
std::string deviceFor(const ParameterFile& ini, std::string_view part)
{
    for (const char* device :
         {"VANTREL", "PELLAM", "PELLAM5-12", "PELLAM12-24", "FENNIC", "DUVREL", "DUVRELON", "OSTRELMETER"}) {
        std::string targets = ini.getIniValue(device, "TARGET");
        while (!targets.empty())
            if (getToken(targets, ",") == part)
                return device;
    }
    return "ANYPART";
}

class EveryPart : public test::RunFixture {
protected:
    void SetUp() override
    {
        stateFolder = state.path();
        std::string anyPart = "[ANYPART]\nCMDLEN=9\nCMDVAL=23\nTARGET=";
        for (const Pic18Part& p : vantrel::sim::kPic18Parts)
            anyPart += std::string(p.name) + ",";
        folder = test::ProgramFolder(test::readAll(FLASHWRIGHT_SHIPPED_INI), anyPart + "\n", {});
        RunFixture::SetUp();
    }

    test::TempDir state;
};

TEST_F(EveryPart, IsProgrammedAcrossItsWholeProgramRange)
{
    const ParameterFile ini(folder.path());
    for (const Pic18Part& part : vantrel::sim::kPic18Parts) {
        const std::string device = deviceFor(ini, part.name);
        SCOPED_TRACE(std::string(part.name) + " as " + device);
        std::filesystem::remove_all(state.path());
        // FENNIC devices are of the old kind: the run-mode byte at the top of
        // the EEPROM, and no run marker.
        const bool oldKind = device == "FENNIC";
        auto setup = deviceSetup();
        setup.bootload.part = std::string(part.name);
        if (oldKind)
            setup.bootload.runModeAt = 0x7FFF;
        makeDevice(setup);
        prompter.clearShown();
        const std::vector<std::uint8_t> bootBlock(memory().flash().begin(),
                                                  memory().flash().begin() + part.bootBlockEnd());

        // Random code from the application's entry up to the run-marker row.
        std::mt19937 random(part.deviceId);
        std::vector<std::uint8_t> code(part.runMarkerRow() - part.programLow());
        for (auto& b : code)
            b = static_cast<std::uint8_t>(random());
        code[1] = 0xEF; // the entry's GOTO
        const std::string path = writeImage(test::hexImage(part.programLow(), code), std::string(part.name) + ".hex");

        ASSERT_EQ(runLoader("usbid=1;device=" + device + ";prg=" + path), RunOutcome::Completed)
            << (shown().empty() ? std::string() : shown()[0].first.toStdString());
        const test::Box complete{QStringLiteral("Programming complete."), MessageIcon::Information};
        EXPECT_EQ(shown(), std::vector<test::Box>{complete});

        // One write per 16-byte row and a read-back of each: the rows went
        // through the link, not around it.
        EXPECT_GT(sim->recording->writes.size(), code.size() / 16 + code.size() / 128);
        const std::string flash = test::readAll(state / "1/flash.bin");
        ASSERT_EQ(flash.size(), part.flashSize);
        EXPECT_TRUE(std::equal(bootBlock.begin(), bootBlock.end(), flash.begin(), [](std::uint8_t a, char b) {
            return a == static_cast<std::uint8_t>(b);
        })) << "the boot block is untouched";
        const auto mismatch = std::mismatch(code.begin(), code.end(), flash.begin() + part.programLow(),
                                            [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
        EXPECT_EQ(mismatch.first, code.end()) << "flash.bin differs from the image at 0x" << std::hex
                                              << part.programLow() + (mismatch.first - code.begin());
        EXPECT_EQ(flash.substr(part.runMarkerRow()), std::string(16, oldKind ? '\xFF' : '\x55'))
            << "the run marker in the last row";
        powerCycle();
        EXPECT_EQ(sim->device().mode(), DeviceMode::Firmware);
    }
}

} // namespace
} // namespace flashwright
