// The parameter file that ships with Flashwright: every device of the usage
// text can be loaded, every part that a TARGET names is in DEVICELIST with
// a layout the run can work with, and every part has the layout of the
// simulator's table of the parts' datasheets, its program range above the
// boot loader.

#include "loader/bootops/PartLayout.h"
#include "loader/run/LoadStep.h"
#include "simulator/bootloader/Pic18Part.h"
#include "tests/loader/run/LoaderTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace flashwright {
namespace {

namespace fs = std::filesystem;

class ShippedIni : public ::testing::Test {
protected:
    void SetUp() override { fs::copy_file(FLASHWRIGHT_SOURCE_INI, dir / "Flashwright.INI"); }

    std::int64_t number(const std::string& section, const char* key, ParameterFile::Base base) const
    {
        const auto v = ini.number(section, key, base, 0, 0x7FFFFFFF);
        EXPECT_TRUE(std::holds_alternative<std::int64_t>(v)) << std::get<std::string>(v);
        return std::holds_alternative<std::int64_t>(v) ? std::get<std::int64_t>(v) : -1;
    }

    PartLayout layoutOf(const std::string& part) const
    {
        using B = ParameterFile::Base;
        return {static_cast<std::int32_t>(number(part, "pmrangelow", B::Hexadecimal)),
                static_cast<std::int32_t>(number(part, "pmrangehigh", B::Hexadecimal)),
                static_cast<std::uint8_t>(number(part, "bytesperaddr", B::Decimal)),
                static_cast<std::uint8_t>(number(part, "writeblock", B::Decimal)),
                static_cast<std::uint8_t>(number(part, "eraseblock", B::Decimal))};
    }

    test::TempDir dir;
    ParameterFile ini{dir.path()};
};

TEST_F(ShippedIni, EveryDeviceOfTheUsageTextLoadsAndItsPartsAreKnown)
{
    for (const char* device : {"pellam", "pellampile", "fennic", "duvrel", "duvrelon", "ostrelmeter", "pellam5-12",
                               "pellam12-24", "vantrel"}) {
        SCOPED_TRACE(device);
        vantrel::test::ScriptedPrompter prompter;
        const auto s = loadStep("usbid=1;prg=x.hex;device=" + std::string(device), ini, prompter);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->commandLength, std::string(device) == "fennic" ? 8 : 9);
        EXPECT_EQ(s->commandValue, 23);
        std::set<std::string> names;
        std::string rest = s->targetParts;
        while (!rest.empty())
            names.insert(getToken(rest, ","));
        ASSERT_FALSE(names.empty());
        for (const std::string& part : names) {
            SCOPED_TRACE(part);
            // The part is reachable from its device ID...
            bool listed = false;
            for (int id = 0; id < 2048 && !listed; ++id)
                listed = ini.getIniValue("DEVICELIST", std::to_string(id)) == part;
            EXPECT_TRUE(listed);
            // ...and has a layout that the erase and the writes can use.
            const auto error = partLayoutError(layoutOf(part));
            EXPECT_FALSE(error) << *error;
        }
    }
}

TEST_F(ShippedIni, EveryPartHasItsDatasheetLayout)
{
    // DEVICELIST names every part of the simulator's table, under its
    // device ID without the revision bits, and no other.
    std::set<std::string> listed;
    for (int key = 0; key < 2048; ++key)
        if (const std::string part = ini.getIniValue("DEVICELIST", std::to_string(key)); !part.empty())
            listed.insert(part);
    EXPECT_EQ(listed.size(), vantrel::sim::kPic18Parts.size());
    using B = ParameterFile::Base;
    for (const vantrel::sim::Pic18Part& chip : vantrel::sim::kPic18Parts) {
        const std::string name(chip.name);
        SCOPED_TRACE(name);
        EXPECT_EQ(ini.getIniValue("DEVICELIST", std::to_string(chip.deviceId >> 5U)), name);
        const PartLayout layout = layoutOf(name);
        EXPECT_EQ(layout.pmRangeLow, static_cast<std::int32_t>(chip.programLow())) << "the application's entry";
        EXPECT_EQ(layout.pmRangeHigh, static_cast<std::int32_t>(chip.programHigh()));
        EXPECT_EQ(layout.eraseBlock, chip.eraseBlock);
        EXPECT_EQ(layout.writeBlock, chip.writeRow);
        EXPECT_EQ(layout.bytesPerAddr, 1);
        EXPECT_EQ(runMarkerRow(layout), chip.runMarkerRow());
        EXPECT_EQ(number(name, "eerangelow", B::Hexadecimal), 0);
        EXPECT_EQ(number(name, "eerangehigh", B::Hexadecimal), chip.eepromSize - 1);
        EXPECT_EQ(number(name, "usrrangelow", B::Hexadecimal), vantrel::sim::Pic18Part::kUserIdBase);
        EXPECT_EQ(number(name, "usrrangehigh", B::Hexadecimal),
                  vantrel::sim::Pic18Part::kUserIdBase + vantrel::sim::Pic18Part::kUserIdSize - 1);
        EXPECT_EQ(number(name, "cfgrangelow", B::Hexadecimal), vantrel::sim::Pic18Part::kConfigBase);
        EXPECT_EQ(number(name, "cfgrangehigh", B::Hexadecimal),
                  vantrel::sim::Pic18Part::kConfigBase + chip.configDefaults.size() - 1);
    }
    // The part that Vantrel's devices carry, and PELLAM12-24's own.
    EXPECT_TRUE(ini.getIniValue("VANTREL", "TARGET").find("PIC18F4550") != std::string::npos);
    EXPECT_TRUE(ini.getIniValue("PELLAM12-24", "TARGET").find("PIC18F67K22") != std::string::npos);
}

} // namespace
} // namespace flashwright
