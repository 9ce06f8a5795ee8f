// The boot-loader operations through the link against the simulated boot
// loader: erase packets, rows at their address, the configuration-byte
// retry, the run-mode byte order, and failures that must be reported.

#include "loader/bootops/BootOperations.h"
#include "loader/hex/HexFile.h"
#include "platform/bootlink/UsbBootLink.h"
#include "tests/loader/hex/HexRecords.h"
#include "tests/simulator/bootloader/SimulatedDevice.h"
#include "tests/support/ScriptedUsb.h"
#include "tests/support/TempDir.h"
#include "tests/support/VirtualClock.h"

#include <gtest/gtest.h>

namespace flashwright {
namespace {

using namespace vantrel::platform;
using vantrel::sim::BootFault;
using vantrel::sim::BootFaultEffect;
using vantrel::sim::BootOperation;

struct ProgressLog : ProgressDisplay {
    int minimum = -1, maximum = -1;
    std::vector<int> values;
    void setProgressRange(int lo, int hi) override { minimum = lo, maximum = hi; }
    void setProgressValue(int v) override { values.push_back(v); }
};

// The PIC18F4550's program range above the simulated boot block.
constexpr PartLayout kPart{0x000200, 0x007FFF, 1, 32, 64};

class BootOpsTest : public ::testing::Test {
protected:
    vantrel::test::TempDir dir;
    test::SimulatedDevice sim;
    UsbBootLink link{*sim.recording};
    vantrel::test::VirtualClock clock;
    ProgressLog progress;
    BootOperations ops{link, clock, progress, dir.path()};

    void SetUp() override
    {
        sim.enterBootLoader();
        ops.setMode({1, false, false});
        ops.setPartLayout(kPart);
        ASSERT_GT(ops.openBootConnection(), 0);
    }

    void fault(BootOperation op, BootFaultEffect effect, unsigned at = 1, unsigned times = 1)
    {
        sim.core().addFault(BootFault{op, at, times, std::nullopt, effect});
    }

    // Payloads of the frames sent, decoded.
    std::vector<std::vector<std::uint8_t>> payloads() const
    {
        std::vector<std::vector<std::uint8_t>> out;
        for (const auto& f : sim.recording->writes) {
            const auto d = decodeBootRequest(f);
            out.emplace_back(d.payload.begin(), d.payload.end());
        }
        return out;
    }

    // The EEPROM writes sent, in order: address and value.
    std::vector<std::pair<std::uint32_t, std::uint8_t>> eepromWrites() const
    {
        std::vector<std::pair<std::uint32_t, std::uint8_t>> out;
        for (const auto& p : payloads())
            if (p.size() == 13 && p[0] == BOOT_CMD_WRITE_EEPROM)
                out.emplace_back(decodeBootRecord(std::span<const std::uint8_t, 12>(p.data(), 12)).address, p[12]);
        return out;
    }

    // Writes a HEX text's program rows into the work file progmem.txt.
    std::int32_t convert(const std::string& hex)
    {
        const auto r = convertHexText(hex, dir.path(), {"progmem.txt", "eedata.txt", "userid.txt", "config.txt"});
        EXPECT_GE(r.result, 0) << r.check.description << r.message;
        return r.result;
    }
};

std::uint32_t packetAddress(const std::vector<std::uint8_t>& p)
{
    return p[2] | (std::uint32_t{p[3]} << 8U) | (std::uint32_t{p[4]} << 16U);
}

TEST_F(BootOpsTest, EraseSendsOnePacketPerEraseBlock)
{
    ops.setPartLayout({0x0800, 0x7FFF, 1, 32, 64});
    EXPECT_EQ(ops.eraseFlash(0x0800, 0x7FFF), 1);
    const auto sent = payloads();
    ASSERT_EQ(sent.size(), 480U);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        ASSERT_EQ(sent[i].size(), 5U);
        EXPECT_EQ(sent[i][0], BOOT_CMD_ERASE);
        EXPECT_EQ(sent[i][1], 1);
        EXPECT_EQ(packetAddress(sent[i]), 0x0800 + 64 * i);
    }
    EXPECT_EQ(packetAddress(sent.back()), 0x7FC0U);
    EXPECT_EQ(progress.minimum, 0);
    EXPECT_EQ(progress.maximum, 0x7FFF - 0x0800);
    EXPECT_EQ(progress.values.back(), 0x7FC0 - 0x0800);
    EXPECT_GE(clock.eventRounds(), 480);
    // Erased above 0x800, the application below it untouched.
    const auto& flash = sim.core().flash();
    EXPECT_TRUE(std::all_of(flash.begin() + 0x800, flash.end(), [](auto b) { return b == 0xFF; }));
    EXPECT_EQ(flash[0x201], 0xEF);
}

TEST_F(BootOpsTest, EraseOfTheBootBlockIsRefusedAndLogged)
{
    EXPECT_EQ(ops.eraseFlash(0x0000, 0x7FFF), bootRefusal(BootReplyStatus::Protected));
    EXPECT_EQ(sim.recording->writes.size(), 1U);
    ASSERT_EQ(sim.core().protectedAttempts().size(), 1U);
    EXPECT_NE(sim.core().protectedAttempts()[0].find("erase of 0x000000"), std::string::npos);
    ASSERT_EQ(sim.warnings.size(), 1U);
    EXPECT_NE(sim.warnings[0].find("device 1: boot loader: erase of 0x000000"), std::string::npos) << sim.warnings[0];
    EXPECT_NE(sim.core().flash()[0], 0xFF);
}

TEST_F(BootOpsTest, EraseWithoutAnEraseBlockSendsNothing)
{
    ops.setPartLayout({0x0200, 0x7FFF, 1, 32, 0});
    EXPECT_EQ(ops.eraseFlash(0x0200, 0x7FFF), kInvalidLayout);
    ops.setPartLayout(kPart);
    EXPECT_EQ(ops.eraseFlash(0x7FFF, 0x0200), kInvalidLayout);
    EXPECT_TRUE(sim.recording->writes.empty());
}

TEST_F(BootOpsTest, RowsLandAtTheirAddressForOneAndTwoBytesPerAddress)
{
    // 40 bytes from 0x1004 (three rows) and one row at 0x7FE0.
    std::vector<std::uint8_t> data(40);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(0x30 + i);
    const std::string hex = test::hexRecord(0x1004, 0, data) + "\r\n"
        + test::hexRecord(0x7FE0, 0, std::vector<std::uint8_t>(16, 0xA5)) + "\r\n" + test::kHexEnd + "\r\n";
    const std::int32_t rows = convert(hex);
    ASSERT_EQ(rows, 4);

    for (std::uint8_t bpa : {std::uint8_t{1}, std::uint8_t{2}}) {
        SCOPED_TRACE("bytes per address " + std::to_string(bpa));
        sim.recording->writes.clear();
        ASSERT_EQ(ops.eraseFlash(kPart.pmRangeLow, kPart.pmRangeHigh), 1);
        sim.recording->writes.clear();
        EXPECT_EQ(ops.writeProgramMemory(32, bpa, BOOT_CMD_WRITE, "progmem.txt", rows), 1);
        const auto sent = payloads();
        ASSERT_EQ(sent.size(), 4U);
        const std::uint32_t expectedRows[] = {0x1000, 0x1010, 0x1020, 0x7FE0};
        for (std::size_t i = 0; i < sent.size(); ++i) {
            const auto rec = decodeBootRecord(std::span<const std::uint8_t, 12>(sent[i].data(), 12));
            EXPECT_EQ(rec.command, BOOT_CMD_WRITE);
            EXPECT_EQ(rec.dataLength, 16);
            EXPECT_EQ(rec.address, expectedRows[i] / bpa);
            EXPECT_EQ(rec.blockSize, 32);
            EXPECT_EQ(rec.bytesPerAddress, bpa);
        }
        const auto& flash = sim.core().flash();
        for (std::size_t i = 0; i < data.size(); ++i)
            ASSERT_EQ(flash[0x1004 + i], data[i]) << i;
        EXPECT_EQ(flash[0x1003], 0xFF);
        EXPECT_EQ(flash[0x102C], 0xFF);
        EXPECT_EQ(flash[0x7FE0], 0xA5);
        EXPECT_EQ(progress.maximum, rows);
        EXPECT_EQ(progress.values.back(), rows);
    }
}

TEST_F(BootOpsTest, ProgramWriteStopsAtTheFirstFailedRow)
{
    std::string hex;
    for (int r = 0; r < 6; ++r)
        hex += test::hexRecord(static_cast<std::uint16_t>(0x0400 + 16 * r), 0, std::vector<std::uint8_t>(16, 0x11))
            + "\r\n";
    hex += test::kHexEnd + "\r\n";
    const std::int32_t rows = convert(hex);
    ASSERT_EQ(rows, 6);
    ASSERT_EQ(ops.eraseFlash(kPart.pmRangeLow, kPart.pmRangeHigh), 1);
    fault(BootOperation::Write, BootFaultEffect::Refuse, 4);
    sim.recording->writes.clear();
    EXPECT_EQ(ops.writeProgramMemory(32, 1, BOOT_CMD_WRITE, "progmem.txt", rows),
              bootRefusal(BootReplyStatus::WriteFailed));
    EXPECT_EQ(sim.recording->writes.size(), 4U);
    EXPECT_EQ(sim.core().flash()[0x0420], 0x11);
    EXPECT_EQ(sim.core().flash()[0x0430], 0xFF); // the failed row
    EXPECT_EQ(sim.core().flash()[0x0440], 0xFF); // never sent
}

TEST_F(BootOpsTest, WorkFileThatIsMissingOrNotRowsIsRefused)
{
    EXPECT_EQ(ops.writeProgramMemory(32, 1, BOOT_CMD_WRITE, "absent.txt", 1), kWorkFileUnreadable);
    vantrel::test::writeAll(dir / "bad.txt",
                            "000400 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 \r\n"
                            "000410 11 11 1\r\n"
                            "000420 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 \r\n");
    ASSERT_EQ(ops.eraseFlash(kPart.pmRangeLow, kPart.pmRangeHigh), 1);
    sim.recording->writes.clear();
    EXPECT_EQ(ops.writeProgramMemory(32, 1, BOOT_CMD_WRITE, "bad.txt", 3), kWorkFileMalformed);
    EXPECT_EQ(sim.recording->writes.size(), 1U);
    EXPECT_EQ(ops.writeProgramMemory(32, 0, BOOT_CMD_WRITE, "bad.txt", 3), kInvalidLayout);
    vantrel::test::writeAll(dir / "empty.txt", "");
    EXPECT_EQ(ops.writeProgramMemory(32, 1, BOOT_CMD_WRITE, "empty.txt", 0), 1);
}

TEST_F(BootOpsTest, WorkFileMustHoldTheRowsTheConversionWrote)
{
    std::string hex;
    for (int r = 0; r < 3; ++r)
        hex += test::hexRecord(static_cast<std::uint16_t>(0x0400 + 16 * r), 0, std::vector<std::uint8_t>(16, 0x11))
            + "\r\n";
    const auto converted = convertHexText(hex + test::kHexEnd + "\r\n", dir.path(),
                                          {"progmem.txt", "eedata.txt", "userid.txt", "config.txt"});
    ASSERT_EQ(converted.result, 3);
    const std::string rows = vantrel::test::readAll(dir / "progmem.txt");
    std::string otherByte = rows;
    otherByte[57 + 7] = '0'; // the second row's first byte
    struct Case {
        const char* name;
        std::string file;
        std::int32_t rowCount;
        bool withRows;
        std::size_t written; // rows sent before the write stops
        std::int16_t result;
    };
    const Case cases[] = {
        {"the converted rows", rows, 3, true, 3, 1},
        {"a row with another byte", otherByte, 3, true, 1, kWorkFileChanged},
        {"a row with another byte, count only", otherByte, 3, false, 3, 1},
        {"fewer rows than converted", rows.substr(0, 57 * 2), 3, false, 2, kWorkFileChanged},
        {"more rows than converted", rows, 2, false, 2, kWorkFileChanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vantrel::test::writeAll(dir / "progmem.txt", c.file);
        ASSERT_EQ(ops.eraseFlash(kPart.pmRangeLow, kPart.pmRangeHigh), 1);
        sim.recording->writes.clear();
        const std::span<const ProgramRow> checked
            = c.withRows ? std::span<const ProgramRow>(converted.programRows) : std::span<const ProgramRow>();
        EXPECT_EQ(ops.writeProgramMemory(32, 1, BOOT_CMD_WRITE, "progmem.txt", c.rowCount, checked), c.result);
        EXPECT_EQ(sim.recording->writes.size(), c.written);
    }
}

TEST_F(BootOpsTest, ConfigurationByteRetriesThreeTimes)
{
    struct Case {
        unsigned failures;
        std::int16_t result;
        std::uint8_t valueAfter;
    };
    for (const Case c :
         {Case{0, 1, 0x0D}, Case{3, 1, 0x0D}, Case{4, bootRefusal(BootReplyStatus::ConfigFailed), 0x1F}}) {
        SCOPED_TRACE(std::to_string(c.failures) + " failures");
        sim.core().loadConfig(
            {vantrel::sim::kPic18F4550.configDefaults.begin(), vantrel::sim::kPic18F4550.configDefaults.end()});
        clock.clearRecords();
        const auto before = clock.steadyNow();
        const auto handleBefore = ops.bootHandle();
        if (c.failures > 0)
            fault(BootOperation::ConfigWrite, BootFaultEffect::Refuse, 1, c.failures);
        EXPECT_EQ(ops.writeConfigByte(0x300002, 0x0D), c.result);
        EXPECT_EQ(sim.core().config()[2], c.valueAfter);
        const std::size_t waits = std::min(c.failures, 3U);
        ASSERT_EQ(clock.waits().size(), waits);
        for (auto w : clock.waits()) {
            EXPECT_GE(w, std::chrono::seconds(1));
            EXPECT_LE(w, std::chrono::seconds(2));
        }
        EXPECT_EQ(clock.steadyNow() - before, BootOperations::kConfigRetryWait * static_cast<int>(waits));
        // Every retry closed the connection and opened a new one.
        EXPECT_EQ(ops.bootHandle() != handleBefore, c.failures > 0);
        EXPECT_GT(ops.bootHandle(), 0);
    }
}

TEST_F(BootOpsTest, RunModeByteGoesToItsPlacesInOrder)
{
    struct Case {
        bool oldMode, tryBoth;
        std::vector<std::size_t> addresses;
    };
    for (const Case& c : {Case{false, false, {0xFF}}, Case{false, true, {0xFF, 0x7FFF}}, Case{true, false, {0x7FFF}},
                          Case{true, true, {0x7FFF, 0xFF}}}) {
        SCOPED_TRACE(std::string("OldMode ") + (c.oldMode ? "set" : "clear") + ", TryBoth "
                     + (c.tryBoth ? "set" : "clear"));
        sim.recording->writes.clear();
        for (std::size_t a : {0xFFU, 0x7FFFU}) {
            const std::uint8_t erased = 0xFF;
            sim.device().writeEeprom(a, std::span(&erased, 1));
        }
        ops.setMode({1, c.oldMode, c.tryBoth});
        EXPECT_EQ(ops.writeRunModeByte(0x00), 1);
        const auto writes = eepromWrites();
        ASSERT_EQ(writes.size(), c.addresses.size());
        for (std::size_t i = 0; i < c.addresses.size(); ++i) {
            EXPECT_EQ(writes[i].first, c.addresses[i]);
            EXPECT_EQ(writes[i].second, 0x00);
            EXPECT_EQ(sim.device().eepromByte(c.addresses[i]), 0x00);
        }
    }
}

TEST_F(BootOpsTest, RunModeByteReportsAFailedFirstWriteOfTwo)
{
    ops.setMode({1, false, true});
    fault(BootOperation::EepromWrite, BootFaultEffect::Refuse);
    EXPECT_EQ(ops.writeRunModeByte(0x55), bootRefusal(BootReplyStatus::WriteFailed));
    ASSERT_EQ(eepromWrites().size(), 2U); // the second place is still written
    EXPECT_EQ(sim.device().eepromByte(0x7FFF), 0x55);
    EXPECT_NE(sim.device().eepromByte(0xFF), 0x55);
}

TEST_F(BootOpsTest, RunMarkerGoesToTheLastRowOfTheProgramRange)
{
    ASSERT_EQ(ops.eraseFlash(kPart.pmRangeLow, kPart.pmRangeHigh), 1);
    EXPECT_FALSE(sim.core().runMarkerPresent());
    sim.recording->writes.clear();
    EXPECT_EQ(ops.writeRunMarker(32, 1, BOOT_CMD_WRITE), 16);
    const auto rec = decodeBootRecord(std::span<const std::uint8_t, 12>(payloads()[0].data(), 12));
    EXPECT_EQ(rec.address, 0x7FF0U);
    EXPECT_TRUE(sim.core().runMarkerPresent());
}

TEST_F(BootOpsTest, DeviceIdAndBytesReadBack)
{
    EXPECT_EQ(ops.readDeviceId(), 0x1207);
    EXPECT_EQ(ops.readConfigByte(0x300002), 0x1F);
    EXPECT_EQ(ops.readConfigByte(0x000201), 0xEF); // the application's GOTO
    EXPECT_EQ(ops.readConfigByte(0x3FFFFF), 0x12);
    EXPECT_EQ(ops.readConfigByte(0x100000), bootRefusal(BootReplyStatus::BadArgument)); // no memory there
}

TEST_F(BootOpsTest, BadCrcAndStaleSequenceAreFailuresNeverData)
{
    // A damaged reply fails at once; a request without a reply of its own
    // (lost, or answered with another's sequence number) is sent once more,
    // so it fails only when that happens twice in a row.
    struct Case {
        const char* name;
        BootOperation op;
        BootFaultEffect effect;
        unsigned at, times;
        std::function<int()> run;
        int expected;
        std::size_t erasePackets = 0; // sent before the erase stopped
    };
    auto erase = [&] { return ops.eraseFlash(kPart.pmRangeLow, kPart.pmRangeHigh); };
    const std::vector<Case> cases = {
        {"device ID, bad CRC", BootOperation::Read, BootFaultEffect::BadCrc, 1, 1, [&] { return ops.readDeviceId(); },
         -1},
        {"device ID, stale twice", BootOperation::Read, BootFaultEffect::StaleSequence, 1, 2,
         [&] { return ops.readDeviceId(); }, -1},
        {"device ID, stale once", BootOperation::Read, BootFaultEffect::StaleSequence, 1, 1,
         [&] { return ops.readDeviceId(); }, 0x1207},
        {"configuration read, bad CRC", BootOperation::ConfigRead, BootFaultEffect::BadCrc, 1, 1,
         [&] { return ops.readConfigByte(0x000201); }, kBootBadCrc},
        {"configuration read, stale twice", BootOperation::ConfigRead, BootFaultEffect::StaleSequence, 1, 2,
         [&] { return ops.readConfigByte(0x000201); }, kBootStaleSequence},
        {"erase, bad CRC", BootOperation::Erase, BootFaultEffect::BadCrc, 1, 1, erase, kBootBadCrc, 1},
        {"erase, stale twice at the 3rd packet", BootOperation::Erase, BootFaultEffect::StaleSequence, 3, 2, erase,
         kBootStaleSequence, 4},
        {"run marker, bad CRC", BootOperation::Write, BootFaultEffect::BadCrc, 1, 1,
         [&] { return ops.writeRunMarker(32, 1, BOOT_CMD_WRITE); }, kBootBadCrc},
        {"run-mode byte, stale twice", BootOperation::EepromWrite, BootFaultEffect::StaleSequence, 1, 2,
         [&] { return ops.writeRunModeByte(0); }, kBootStaleSequence},
        {"erase, no reply twice", BootOperation::Erase, BootFaultEffect::NoReply, 1, 2, erase, kBootNoReply, 2},
        {"erase, no reply once", BootOperation::Erase, BootFaultEffect::NoReply, 10, 1, erase, 1,
         (kPart.pmRangeHigh + 1 - kPart.pmRangeLow) / 64 + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim.recording->writes.clear();
        sim.core().addFault(BootFault{c.op, c.at, c.times, std::nullopt, c.effect});
        EXPECT_EQ(c.run(), c.expected);
        if (c.erasePackets != 0) {
            EXPECT_EQ(sim.recording->writes.size(), c.erasePackets);
        }
        sim.core().clearFaults();
    }
}

TEST_F(BootOpsTest, DeviceThatDropsOffDuringTheEraseFails)
{
    fault(BootOperation::Erase, BootFaultEffect::Disconnect, 10);
    // No reply, and the request sent once more cannot reach the device.
    EXPECT_EQ(ops.eraseFlash(kPart.pmRangeLow, kPart.pmRangeHigh), kBootWriteFailed);
    EXPECT_EQ(ops.readDeviceId(), -1);
}

TEST(BootOps, DeviceIdWordIsLowByteFirstAndMayExceed0x7FFF)
{
    vantrel::test::ScriptedUsb usb;
    usb.setReadsResponder([](const vantrel::test::Bytes& w) {
        return std::vector<vantrel::test::Bytes>{
            encodeBootReply(w[1], w[2], BootReplyStatus::Ok, vantrel::test::Bytes{0x51, 0x9A})};
    });
    UsbBootLink link(usb);
    vantrel::test::VirtualClock clock;
    ProgressLog progress;
    BootOperations ops(link, clock, progress, {});
    ops.setMode({1, false, false});
    ASSERT_GT(ops.openBootConnection(), 0);
    EXPECT_EQ(ops.readDeviceId(), 0x9A51);
    const auto rec = decodeBootRecord(std::span<const std::uint8_t, 12>(usb.writes()[0].bytes.data() + 5, 12));
    EXPECT_EQ(rec.command, BOOT_CMD_READ);
    EXPECT_EQ(rec.dataLength, 2);
    EXPECT_EQ(rec.address, 0x3FFFFEU);
    EXPECT_EQ(rec.blockSize, 1);
    EXPECT_EQ(rec.bytesPerAddress, 1);
}

TEST(PartLayout, LayoutErrorsNameTheKey)
{
    struct Case {
        PartLayout layout;
        const char* key;
    };
    EXPECT_FALSE(partLayoutError(kPart));
    EXPECT_FALSE(partLayoutError({0x0800, 0x7FFF, 1, 32, 64}));
    for (const Case& c :
         {Case{{0x0200, 0x7FFF, 0, 32, 64}, "bytesperaddr"}, Case{{0x0200, 0x7FFF, 1, 32, 0}, "eraseblock"},
          Case{{0x0200, 0x01FF, 1, 32, 64}, "pmrangehigh 0x0001FF is below its pmrangelow"},
          Case{{0x0210, 0x7FFF, 1, 32, 64}, "pmrangelow 0x000210 does not start"},
          Case{{0x0200, 0x7FF0, 1, 32, 64}, "pmrangehigh 0x007FF0 does not end"},
          Case{{-1, 0x7FFF, 1, 32, 64}, "pmrangelow"}, Case{{0x0200, 0x1FFFFFF, 1, 32, 64}, "pmrangehigh 0x1FFFFFF"}}) {
        const auto e = partLayoutError(c.layout);
        ASSERT_TRUE(e) << c.key;
        EXPECT_NE(e->find(c.key), std::string::npos) << *e;
    }
}

TEST(PartLayout, ImageOutsideTheRangeOrInTheMarkerRowIsRefusedByAddress)
{
    auto row = [](std::uint32_t address, std::uint16_t mask) {
        ProgramRow r;
        r.address = address;
        r.bytes.fill(0);
        r.dataMask = mask;
        return r;
    };
    struct Case {
        const char* name;
        std::vector<ProgramRow> rows;
        const char* message; // empty: accepted
    };
    const std::vector<Case> cases = {
        {"inside", {row(0x0200, 0xFFFF), row(0x7FE0, 0xFFFF)}, ""},
        {"in the boot block",
         {row(0x0200, 0xFFFF), row(0x01F0, 0x8000)},
         "data at 0x0001FF, outside the program range"},
        {"above the range", {row(0x8000, 0x0002)}, "data at 0x008001, outside"},
        {"in the marker row", {row(0x7FF0, 0x0010)}, "data at 0x007FF4, in the run-marker row 0x007FF0 to 0x007FFF"},
        {"rows sharing an address with the same bytes", {row(0x0400, 0x0003), row(0x0400, 0x0006)}, ""},
        {"two values for one address",
         {row(0x0400, 0x0003), row(0x0410, 0xFFFF),
          [&] {
              auto r = row(0x0400, 0x0006);
              r.bytes[1] = 0x5A;
              return r;
          }()},
         "two values for 0x000401 (0x00 and 0x5A)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto e = imageRangeError(kPart, c.rows);
        if (std::string(c.message).empty()) {
            EXPECT_FALSE(e) << *e;
        } else {
            ASSERT_TRUE(e);
            EXPECT_NE(e->find(c.message), std::string::npos) << *e;
        }
    }
    // The layout is looked at first, then the image.
    const std::vector<ProgramRow> outside{row(0x8000, 1)};
    EXPECT_NE(checkBeforeErase({0x0200, 0x7FFF, 1, 32, 0}, outside).value_or("").find("eraseblock"), std::string::npos);
    EXPECT_NE(checkBeforeErase(kPart, outside).value_or("").find("0x008000"), std::string::npos);
    EXPECT_FALSE(checkBeforeErase(kPart, std::vector<ProgramRow>{row(0x0200, 1)}));

    // A range that does not end on a row: the row's padding reaches out.
    const auto e = imageRangeError({0x0208, 0x7FFF, 1, 32, 8}, std::vector<ProgramRow>{row(0x0200, 0xFF00)});
    ASSERT_TRUE(e);
    EXPECT_NE(e->find("row at 0x000200 reaches outside"), std::string::npos) << *e;
}

} // namespace
} // namespace flashwright
