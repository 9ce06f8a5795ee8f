// The programming run against the simulated device: the whole road with
// Vantrel's command line, the failures that must stop it (each leaving a
// device that a second run can finish), identify-only, the configuration
// bytes per device, and the loops.

#include "tests/loader/run/RunFixture.h"

namespace flashwright {
namespace {

using namespace std::chrono_literals;
using test::Box;
using vantrel::services::MessageIcon;
using vantrel::sim::BootFault;
using vantrel::sim::BootFaultEffect;
using vantrel::sim::BootOperation;
using vantrel::sim::DeviceMode;

using Run = ProgrammingRun;

Box box(const QString& text, MessageIcon icon) { return {text, icon}; }

const Box kComplete = box(QStringLiteral("Programming complete."), MessageIcon::Information);

// A fault of the boot loader and the message it must bring.
struct FaultCase {
    const char* name;
    BootFault fault;
    QString message;
};

class RunTest : public test::RunFixture {
protected:
    // The flash as a finished programming leaves it: the image in the
    // program range, 0xFF elsewhere in it, the run marker in its last row.
    void expectProgrammed(const test::Image& image) const
    {
        const auto& flash = memory().flash();
        for (std::uint32_t a = 0x0200; a <= 0x7FFF; ++a) {
            const auto it = image.program.find(a);
            const std::uint8_t expected = a >= 0x7FF0 ? 0x55 : it != image.program.end() ? it->second : 0xFF;
            ASSERT_EQ(flash[a], expected) << "at 0x" << std::hex << a;
        }
    }

    // A run with Vantrel's command line that the fault stops with its
    // message, leaving a device that stays in its boot loader after a
    // power cycle.
    void failOnAFreshDevice(const FaultCase& c, const std::string& path)
    {
        freshDevice();
        memory().addFault(c.fault);
        EXPECT_EQ(runLoader(vantrelLine(path)), RunOutcome::Failed);
        EXPECT_EQ(shown(), std::vector<Box>{box(c.message, MessageIcon::Critical)});
        powerCycle();
        EXPECT_EQ(sim->device().mode(), DeviceMode::BootLoader);
    }
};

TEST_F(RunTest, VantrelsCommandLineProgramsTheDeviceWhichThenRunsTheNewVersion)
{
    const test::Image image = test::firmwareImage();
    const std::string path = writeImage(image.text);
    const auto configBefore = memory().config();

    EXPECT_EQ(runLoader(vantrelLine(path)), RunOutcome::Completed);

    EXPECT_EQ(view.statuses,
              (std::vector<QString>{Run::kStatusLoading, Run::kStatusStarting, Run::kStatusWaiting, Run::kStatusConfig,
                                    Run::kStatusErasing, Run::kStatusProgramming, Run::kStatusLeaving}));
    EXPECT_EQ(shown(), std::vector<Box>{kComplete});
    EXPECT_TRUE(view.progressShown);
    EXPECT_EQ(view.lastValue, view.maximum); // the last row written
    // The bootload command: value, guard, version 2.70, product 0, loader 42.
    ASSERT_FALSE(counting->rawSent.empty());
    EXPECT_EQ(counting->rawSent[0], (std::vector<std::uint8_t>{23, 0x42, 0x4C, 0x44, 2, 70, 0, 42, 0}));
    EXPECT_EQ(counting->openTimeouts, (std::vector<std::int32_t>{250, 150}));
    // The only wait: 1 to 2 seconds for the device to restart into its boot loader.
    EXPECT_EQ(clock.waits(), std::vector<std::chrono::milliseconds>{2000ms});

    expectProgrammed(image);
    EXPECT_TRUE(counting->configWrites.empty()) << "VANTREL has no configuration bytes to write";
    EXPECT_EQ(memory().config(), configBefore);
    const std::vector<std::pair<std::uint32_t, std::uint8_t>> runMode{{0xFF, 0x00}, {0x7FFF, 0x00}};
    EXPECT_EQ(counting->eepromWrites, runMode);
    EXPECT_EQ(test::readAll(folder / "config.txt").substr(0, 55),
              "300000 00 0C 1F 1E FF FF FF FF FF FF FF FF FF FF FF FF ");

    EXPECT_EQ(sim->device().mode(), DeviceMode::BootLoader);
    powerCycle();
    EXPECT_EQ(sim->device().mode(), DeviceMode::Firmware);
    EXPECT_EQ(firmwareVersion(), (std::vector<std::uint8_t>{2, 70}));
}

TEST_F(RunTest, RefusalOfTheBootloadCommandShowsTheDevicesVersions)
{
    struct Case {
        vantrel::sim::FirmwareVersion firmware;
        const char* current;
        std::size_t pieces; // the refusal arrives in pieces of this many bytes (0: whole)
    };
    for (const Case& c : {Case{{2, 14, 0}, "2.14", 0}, Case{{2, 7, 0}, "2.07", 0}, Case{{2, 14, 0}, "2.14", 3}}) {
        SCOPED_TRACE(std::string(c.current) + " in pieces of " + std::to_string(c.pieces));
        auto setup = deviceSetup();
        setup.firmware = c.firmware;
        setup.bootload.requiredLoaderMajor = 2;
        setup.bootload.requiredLoaderMinor = 5;
        makeDevice(setup);
        counting->rawPiece = c.pieces;
        prompter.clearShown();
        const std::string path = writeImage(test::firmwareImage().text);

        EXPECT_EQ(runLoader(vantrelLine(path)), RunOutcome::Failed);

        const QString text = QStringLiteral("Device refused to enter bootload: you are trying to\r\n"
                                            "install an older, incompatible firmware version, OR\r\n"
                                            "you are using an incompatible version of this program.\r\n"
                                            "Current version is %1\r\n"
                                            "Product code 12\r\n"
                                            "Required programming software V2.5")
                                 .arg(QLatin1String(c.current));
        EXPECT_EQ(shown(), std::vector<Box>{box(text, MessageIcon::Critical)});
        EXPECT_EQ(view.statuses, (std::vector<QString>{Run::kStatusLoading, Run::kStatusStarting}));
        EXPECT_EQ(sim->device().mode(), DeviceMode::Firmware);
    }
}

TEST_F(RunTest, FailureAtTheEraseOrAtARowLeavesTheBootLoaderForASecondRun)
{
    const FaultCase cases[] = {
        {"erase",
         {BootOperation::Erase, 1, 1, std::nullopt, BootFaultEffect::Refuse},
         QStringLiteral("Erreur effacement")},
        {"erase, device silent twice",
         {BootOperation::Erase, 40, 2, std::nullopt, BootFaultEffect::NoReply},
         QStringLiteral("Erreur effacement")},
        {"row 5", {BootOperation::Write, 5, 1, std::nullopt, BootFaultEffect::Refuse}, QStringLiteral("Write error!")},
        {"row 100, bad reply",
         {BootOperation::Write, 100, 1, std::nullopt, BootFaultEffect::BadCrc},
         QStringLiteral("Write error!")},
    };
    const test::Image image = test::firmwareImage();
    const std::string path = writeImage(image.text);
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        failOnAFreshDevice(c, path);
        EXPECT_TRUE(counting->eepromWrites.empty()) << "no run-mode byte after a failure";

        // The device answers the bootload command no more; the second run
        // finds its boot loader all the same.
        prompter.clearShown();
        EXPECT_EQ(runLoader(vantrelLine(path)), RunOutcome::Completed);
        EXPECT_EQ(shown(), std::vector<Box>{kComplete});
        expectProgrammed(image);
        powerCycle();
        EXPECT_EQ(firmwareVersion(), (std::vector<std::uint8_t>{2, 70}));
    }
}

TEST_F(RunTest, BadImageIsRefusedWithItsReasonBeforeTheDeviceIsContacted)
{
    std::string corrupt = test::firmwareImage().text;
    corrupt[20] = corrupt[20] == '0' ? '1' : '0'; // one digit of the first record
    std::string noEnd = test::firmwareImage().text;
    noEnd.resize(noEnd.find(test::kHexEnd));
    const std::string configOnly = test::hexRecord(0, 4, {0x00, 0x30}) + "\r\n" + test::hexRecord(0, 0, {0x00, 0x0C})
        + "\r\n" + test::kHexEnd + "\r\n";
    // A second record over the image's code with other bytes (two images
    // joined into one file): no flash can hold both, whatever the part.
    const std::string joined = test::firmwareImage().text;
    const std::string twoValues = test::hexRecord(0x0404, 0, {0xA1, 0xA2}) + "\r\n" + joined;
    struct Case {
        const char* name;
        std::optional<std::string> text; // nothing: the file does not exist
        std::string why;                 // the second line of the message
    };
    const std::string path = (folder / "Fw dir/Vantrel_V2.70.hex").string();
    const Case cases[] = {
        {"checksum", corrupt, "line 1: the checksum does not match the record"},
        {"no end record", noEnd, "the file ends at line 68 without an end-of-file record"},
        {"no program row", configOnly, "the image holds no program-memory data"},
        {"empty", std::string(), "the file is empty"},
        {"missing", std::nullopt, path + ": No such file or directory"},
        {"two values for one address", twoValues,
         "The image gives two values for 0x000404 (0xA1 and 0x" + hexPad(test::firmwareImage().program.at(0x0404), 2)
             + ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clearShown();
        std::filesystem::create_directories(folder / "Fw dir");
        std::filesystem::remove(path);
        if (c.text)
            test::writeAll(path, *c.text);

        EXPECT_EQ(runLoader(vantrelLine(path)), RunOutcome::Failed);
        // The path as given: upper-cased, it would name another file.
        EXPECT_EQ(shown(),
                  std::vector<Box>{box(QString::fromStdString("Error loading file: " + path + "\r\n" + c.why),
                                       MessageIcon::Critical)});
        EXPECT_EQ(view.statuses, std::vector<QString>{Run::kStatusLoading});
        EXPECT_EQ(counting->calls, 0) << "the device must not be contacted";
        EXPECT_EQ(sim->device().mode(), DeviceMode::Firmware);
    }

    // The same bytes given twice are one image.
    prompter.clearShown();
    const test::Image image = test::firmwareImage();
    const std::string twice = image.text.substr(0, image.text.find("\r\n") + 2) + image.text;
    EXPECT_EQ(runLoader(vantrelLine(writeImage(twice, "twice.hex"))), RunOutcome::Completed);
    EXPECT_EQ(shown(), std::vector<Box>{kComplete});
}

TEST_F(RunTest, IdentifyOnlyShowsTheDeviceLineAndLetsTheOldFirmwareRun)
{
    EXPECT_EQ(runLoader("usbid=1;idonly"), RunOutcome::Completed);
    const QString line = QStringLiteral("Device = PIC18F4550 (Code = 90) REV 7\r"
                                        "CONFIG bits: \r\n   0x300002 - 1F\r\n   0x300003 - 1F\r\n   0x300006 - 85");
    EXPECT_EQ(shown(), std::vector<Box>{box(line, MessageIcon::None)});
    EXPECT_EQ(view.statuses, (std::vector<QString>{Run::kStatusStarting, Run::kStatusWaiting, Run::kStatusLeaving}));
    const std::vector<std::pair<std::uint32_t, std::uint8_t>> runMode{{0xFF, 0x55}};
    EXPECT_EQ(counting->eepromWrites, runMode);
    EXPECT_TRUE(counting->configWrites.empty());
    EXPECT_EQ(memory().erases(), 0U);
    powerCycle();
    EXPECT_EQ(firmwareVersion(), (std::vector<std::uint8_t>{2, 71}));
}

TEST_F(RunTest, IdentifyOnlyOfAPartThatTheListLacks)
{
    folder = test::ProgramFolder({}, {{"144=PIC18F4550", ""}});
    EXPECT_EQ(runLoader("usbid=1;idonly"), RunOutcome::Completed);
    ASSERT_EQ(shown().size(), 1U);
    EXPECT_TRUE(shown()[0].first.startsWith(QStringLiteral("Device = UNKNOWN (Code = 90) REV 7\rCONFIG bits: ")));
    const std::vector<std::pair<std::uint32_t, std::uint8_t>> runMode{{0xFF, 0x55}};
    EXPECT_EQ(counting->eepromWrites, runMode);
}

const QString kRestored
    = QStringLiteral("\r\nNothing was erased: the device starts its old firmware again after a power cycle.");

TEST_F(RunTest, RefusalAfterTheBootloadCommandLetsTheOldFirmwareStartAgain)
{
    struct Case {
        const char* name;
        std::string device;
        std::vector<std::pair<std::string, std::string>> replaced;
        std::string image;
        Box box; // "{ini}" stands for the parameter file's path, "{hex}" for the image's
        std::optional<BootFault> fault = std::nullopt;
    };
    const std::string good = test::firmwareImage().text;
    const std::vector<Case> cases = {
        {"not in the device list",
         "vantrel",
         {{"144=PIC18F4550", ""}},
         good,
         box(QStringLiteral("Device code 90 Rev 7 not defined"), MessageIcon::Exclamation)},
        {"only part of a name in TARGET",
         "substring",
         {},
         good,
         box(QStringLiteral("PIC18F45501,XPIC18F4550,PIC18F455:PIC18F4550 not defined for this hardware"),
             MessageIcon::None)},
        {"part without its layout",
         "vantrel",
         {{"pmrangehigh=7FFF", ""}},
         good,
         box(QStringLiteral("{ini}: section [PIC18F4550] has no value for key pmrangehigh"), MessageIcon::Critical)},
        {"layout value out of range",
         "vantrel",
         {{"eraseblock=64", "eraseblock=0"}},
         good,
         box(QStringLiteral("{ini}, line 75: key eraseblock of section [PIC18F4550] is \"0\", not a "
                            "number from 1 to 255"),
             MessageIcon::Critical)},
        {"layout that the erase cannot work with",
         "vantrel",
         {{"pmrangelow=200", "pmrangelow=210"}},
         good,
         box(QStringLiteral("{ini}, section [PIC18F4550]: The part's pmrangelow 0x000210 does not start an "
                            "erase block of 64 bytes (eraseblock)"),
             MessageIcon::Critical)},
        {"run-marker row outside the range",
         "vantrel",
         {{"pmrangehigh=7FFF", "pmrangehigh=7FF7"}, {"eraseblock=64", "eraseblock=8"}},
         good,
         box(QStringLiteral("{ini}, section [PIC18F4550]: The part's run-marker row 0x007FF0 to 0x007FFF (the last "
                            "16-byte row of pmrangehigh) does not lie whole inside the program range 0x000200 to "
                            "0x007FF7"),
             MessageIcon::Critical)},
        {"image below the program range",
         "vantrel",
         {},
         test::firmwareImage(0x0100, 0x0400).text,
         box(QStringLiteral("Error loading file: {hex}\r\nThe image holds data at 0x000100, outside the program range "
                            "0x000200 to 0x007FFF (pmrangelow, pmrangehigh)"),
             MessageIcon::Critical)},
        {"image in the run-marker row",
         "vantrel",
         {},
         test::firmwareImage(0x7FC0, 0x8000).text,
         box(QStringLiteral("Error loading file: {hex}\r\nThe image holds data at 0x007FF0, in the run-marker row "
                            "0x007FF0 to 0x007FFF at the top of the program range"),
             MessageIcon::Critical)},
        {"configuration byte refused",
         "duvrel",
         {},
         good,
         box(QStringLiteral("Error programming CONFIG bits, code -22/ 1"), MessageIcon::Critical),
         BootFault{BootOperation::ConfigWrite, 1, 4, std::nullopt, BootFaultEffect::Refuse}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder = test::ProgramFolder({}, c.replaced);
        freshDevice();
        if (c.fault)
            memory().addFault(*c.fault);
        const std::string path = writeImage(c.image);
        EXPECT_EQ(runLoader("usbid=1;device=" + c.device + ";prg=" + path), RunOutcome::Failed);
        Box expected = c.box;
        expected.first.replace(QStringLiteral("{ini}"), QString::fromStdString((folder / "Flashwright.INI").string()));
        expected.first.replace(QStringLiteral("{hex}"), QString::fromStdString(path));
        expected.first += kRestored;
        EXPECT_EQ(shown(), std::vector<Box>{expected});
        EXPECT_EQ(memory().erases(), 0U);
        const std::vector<std::pair<std::uint32_t, std::uint8_t>> restored{{0xFF, 0x55}};
        EXPECT_EQ(counting->eepromWrites, restored);
        // After a power cycle the old firmware answers with its old version.
        powerCycle();
        EXPECT_EQ(sim->device().mode(), DeviceMode::Firmware);
        EXPECT_EQ(firmwareVersion(), (std::vector<std::uint8_t>{2, 71}));
    }
    // A TARGET longer than 49 characters is read whole: its last name is found.
    makeDevice(deviceSetup());
    prompter.clearShown();
    folder = test::ProgramFolder();
    EXPECT_EQ(runLoader("usbid=1;device=longtarget;prg=" + writeImage(test::firmwareImage().text)),
              RunOutcome::Completed);
}

TEST_F(RunTest, RefusalLeavesInItsBootLoaderADeviceThatWasThereBefore)
{
    // A device left in its boot loader by an earlier run does not answer
    // the bootload command: its flash may hold half an image.
    folder = test::ProgramFolder({}, {{"144=PIC18F4550", ""}});
    sim->enterBootLoader();
    EXPECT_EQ(runLoader("usbid=1;device=vantrel;prg=" + writeImage(test::firmwareImage().text)), RunOutcome::Failed);
    EXPECT_EQ(shown(),
              std::vector<Box>{box(QStringLiteral("Device code 90 Rev 7 not defined\r\nThe device stays in "
                                                  "its boot loader: it was in it before this run."),
                                   MessageIcon::Exclamation)});
    EXPECT_TRUE(counting->eepromWrites.empty());

    // One whose flash has lost its application stays there too.
    freshDevice();
    vantrel::platform::BootPacket erase{3, 1, 0x00, 0x02, 0x00};
    sim->enterBootLoader();
    {
        vantrel::platform::UsbBootLink direct(*sim->usb);
        const auto h = direct.openPIC(1, 0, 150);
        ASSERT_EQ(direct.sendGetPacket(h, erase, 5, 255, 5), 5);
        direct.closePIC(h);
    }
    sim->device().enterMode(DeviceMode::Firmware); // as if its firmware still ran from RAM
    EXPECT_EQ(runLoader("usbid=1;device=vantrel;prg=" + writeImage(test::firmwareImage().text)), RunOutcome::Failed);
    EXPECT_EQ(shown(),
              std::vector<Box>{box(QStringLiteral("Device code 90 Rev 7 not defined\r\nThe device stays in "
                                                  "its boot loader: its flash holds no complete application."),
                                   MessageIcon::Exclamation)});
    EXPECT_TRUE(counting->eepromWrites.empty());
}

TEST_F(RunTest, ConfigurationBytesOfTheDevicesTable)
{
    struct Case {
        const char* device;
        std::string appended;
        std::vector<std::pair<std::string, std::string>> replaced;
        std::vector<std::pair<std::uint32_t, std::uint8_t>> writes;
        std::vector<std::pair<std::uint32_t, std::uint8_t>> runMode;
        bool marker = true; // old mode writes no run marker
    };
    const std::vector<Case> cases = {
        {"fennic", {}, {}, {{0x300002, 0x1F}, {0x300003, 0x0F}, {0x300005, 0x83}}, {{0x7FFF, 0}, {0xFF, 0}}, false},
        {"pellam12-24", {}, {}, {{0x300002, 0x07}, {0x300003, 0x0F}}, {{0xFF, 0}}},
        {"pellam12-24",
         "[PIC18F67K22]\npmrangelow=200\npmrangehigh=7FFF\nbytesperaddr=1\nwriteblock=32\neraseblock=64\n",
         {{"144=PIC18F4550", "144=PIC18F67K22"},
          {"[PELLAM12-24]\nTARGET=PIC18F4550", "[PELLAM12-24]\nTARGET=PIC18F67K22"}},
         {{0x300002, 0x07}, {0x300003, 0x1F}},
         {{0xFF, 0}}},
        {"duvrel", {}, {}, {{0x300002, 0x1F}, {0x300003, 0x0F}}, {{0xFF, 0}}},
        // Old mode alone: the top of the EEPROM only, and no run marker.
        {"vantrel;old_mode", {}, {}, {}, {{0x7FFF, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        folder = test::ProgramFolder(c.appended, c.replaced);
        freshDevice();
        const std::string path = writeImage(test::firmwareImage().text);
        EXPECT_EQ(runLoader("usbid=1;device=" + std::string(c.device) + ";prg=" + path), RunOutcome::Completed);
        EXPECT_EQ(shown(), std::vector<Box>{kComplete});
        EXPECT_EQ(counting->configWrites, c.writes);
        EXPECT_EQ(counting->eepromWrites, c.runMode);
        EXPECT_EQ(memory().flash()[0x7FF0], c.marker ? 0x55 : 0xFF);
    }
}

TEST_F(RunTest, FailedConfigurationWriteStopsBeforeTheErase)
{
    struct Case {
        const char* device;
        BootFault fault;
        std::size_t attempts;
        QString message;
    };
    const Case cases[] = {
        // Four attempts of the first byte; the second is not tried.
        {"duvrel",
         {BootOperation::ConfigWrite, 1, 4, std::nullopt, BootFaultEffect::Refuse},
         4,
         QStringLiteral("Error programming CONFIG bits, code -22/ 1")},
        {"duvrel",
         {BootOperation::ConfigWrite, 2, 4, std::nullopt, BootFaultEffect::Refuse},
         5,
         QStringLiteral("Error programming CONFIG bits, code -22/ 2")},
        // The second byte fails four times; the third is still written.
        {"fennic",
         {BootOperation::ConfigWrite, 2, 4, std::nullopt, BootFaultEffect::Refuse},
         6,
         QStringLiteral("Error programming CONFIG bits, code  0/ 0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        freshDevice();
        memory().addFault(c.fault);
        const std::string path = writeImage(test::firmwareImage().text);
        EXPECT_EQ(runLoader("usbid=1;device=" + std::string(c.device) + ";prg=" + path), RunOutcome::Failed);
        EXPECT_EQ(shown(), std::vector<Box>{box(c.message + kRestored, MessageIcon::Critical)});
        EXPECT_EQ(counting->configWrites.size(), c.attempts);
        EXPECT_EQ(memory().erases(), 0U);
        EXPECT_EQ(view.statuses.back(), Run::kStatusConfig);
    }
}

TEST_F(RunTest, EmptyFlashIsNeverReportedAsComplete)
{
    const std::string path = writeImage(test::firmwareImage().text);
    memory().addFault({BootOperation::Write, 1, 1, std::nullopt, BootFaultEffect::Refuse});
    ASSERT_EQ(runLoader(vantrelLine(path)), RunOutcome::Failed); // erased, nothing written

    prompter.clearShown();
    counting->eepromWrites.clear();
    EXPECT_EQ(runLoader("usbid=1;device=vantrel;try_both;noprog"), RunOutcome::Failed);
    EXPECT_EQ(view.statuses.back(), Run::kStatusFlashEmpty);
    EXPECT_EQ(shown(), std::vector<Box>{box(Run::kStatusFlashEmpty, MessageIcon::Critical)});
    const std::vector<std::pair<std::uint32_t, std::uint8_t>> runMode{{0xFF, 0xFF}, {0x7FFF, 0xFF}};
    EXPECT_EQ(counting->eepromWrites, runMode);
}

TEST_F(RunTest, FailedLastWritesAreReported)
{
    // 128 rows of image, then the run marker, then the run-mode byte.
    const FaultCase cases[] = {
        {"run marker",
         {BootOperation::Write, 129, 1, std::nullopt, BootFaultEffect::Refuse},
         QStringLiteral("Error writing the run marker, code -20")},
        {"run-mode byte",
         {BootOperation::EepromWrite, 1, 1, std::nullopt, BootFaultEffect::Refuse},
         QStringLiteral("Error writing the run-mode byte, code -20")},
        {"application entry unreadable",
         {BootOperation::ConfigRead, 1, 2, 0x000201, BootFaultEffect::NoReply},
         QStringLiteral("Communication error")},
    };
    const std::string path = writeImage(test::firmwareImage().text);
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        failOnAFreshDevice(c, path);
    }
}

TEST_F(RunTest, ConnectionFailures)
{
    const std::string path = writeImage(test::firmwareImage().text);
    EXPECT_EQ(runLoader("usbid=9;device=vantrel;prg=" + path), RunOutcome::Failed);
    EXPECT_EQ(shown(),
              std::vector<Box>{box(QStringLiteral("Cannot connect. Please check the USB cable"), MessageIcon::None)});

    // The bootload command cannot be sent: the device keeps its firmware.
    prompter.clearShown();
    vantrel::sim::FaultSpec failWrite;
    failWrite.kind = vantrel::sim::FaultKind::FailedWrite;
    failWrite.trigger = vantrel::sim::FaultTrigger::Next;
    failWrite.count = 1;
    sim->simulator->faults().add(failWrite);
    EXPECT_EQ(runLoader("usbid=1;device=vantrel;prg=" + path), RunOutcome::Failed);
    EXPECT_EQ(shown(),
              std::vector<Box>{box(QStringLiteral("Cannot connect. Please check the USB cable"), MessageIcon::None)});
    EXPECT_EQ(sim->device().mode(), DeviceMode::Firmware);

    prompter.clearShown();
    EXPECT_EQ(runLoader("usbid=9;device=vantrel;boot"), RunOutcome::Failed);
    EXPECT_EQ(shown(),
              std::vector<Box>{
                  box(QStringLiteral("Cannot connect. Please check the USB cable"), MessageIcon::Critical)});

    // The device vanishes while it restarts into its boot loader.
    prompter.clearShown();
    clock.setEventHook([this] {
        if (sim->device().mode() == DeviceMode::Restarting)
            sim->simulator->vanish(1);
    });
    EXPECT_EQ(runLoader("usbid=1;device=vantrel;prg=" + path), RunOutcome::Failed);
    EXPECT_EQ(shown(),
              std::vector<Box>{box(QStringLiteral("USB connection impossible\r\nThe device stays in its boot "
                                                  "loader: it cannot be reached."),
                                   MessageIcon::Critical)});
}

TEST_F(RunTest, FlashThatDoesNotHoldTheImageIsNeverReportedAsComplete)
{
    // The tenth row (0x000290) lands with a wrong bit and is reported done.
    const test::Image image = test::firmwareImage();
    memory().addFault({BootOperation::Write, 10, 1, std::nullopt, BootFaultEffect::Corrupt});
    EXPECT_EQ(runLoader(vantrelLine(writeImage(image.text))), RunOutcome::Failed);
    const std::uint8_t want = image.program.at(0x0290);
    const QString text
        = QStringLiteral("Verify error at 0x000290: the device holds 0x%1 where the image has 0x%2\r\n"
                         "The device stays in its boot loader.")
              .arg(QString::fromStdString(hexPad(want ^ 1U, 2)), QString::fromStdString(hexPad(want, 2)));
    EXPECT_EQ(shown(), std::vector<Box>{box(text, MessageIcon::Critical)});
    EXPECT_FALSE(memory().runMarkerPresent());
    const std::vector<std::pair<std::uint32_t, std::uint8_t>> stay{{0xFF, 0xFF}, {0x7FFF, 0xFF}};
    EXPECT_EQ(counting->eepromWrites, stay);
    powerCycle();
    EXPECT_EQ(sim->device().mode(), DeviceMode::BootLoader);
}

TEST_F(RunTest, LateReplyInTheMiddleOfTheWriteAndTheRunGoesOn)
{
    // One row's reply comes 200 ms late, after its exchange gave up: the row
    // is sent again and the late reply is dropped by its sequence number.
    const test::Image image = test::firmwareImage();
    int passes = 0;
    clock.setEventHook([&] {
        if (!view.statuses.empty() && view.statuses.back() == Run::kStatusProgramming && ++passes == 60) {
            vantrel::sim::FaultSpec late;
            late.kind = vantrel::sim::FaultKind::Delay;
            late.trigger = vantrel::sim::FaultTrigger::Next;
            late.count = 1;
            late.duration = 200ms;
            sim->simulator->faults().add(late);
        }
    });
    EXPECT_EQ(runLoader(vantrelLine(writeImage(image.text))), RunOutcome::Completed);
    clock.setEventHook({});
    EXPECT_GT(passes, 60);
    EXPECT_EQ(shown(), std::vector<Box>{kComplete});
    expectProgrammed(image);
    std::size_t rowWrites = 0;
    for (const auto& frame : sim->recording->writes) {
        const auto d = vantrel::platform::decodeBootRequest(frame);
        rowWrites += d.error == vantrel::platform::BootFrameError::None && d.command == 0x57 && d.payload[0] == 2;
    }
    EXPECT_EQ(rowWrites, image.program.size() / 16 + 1 + 1) << "every row, the run marker, and one row again";
    powerCycle();
    EXPECT_EQ(firmwareVersion(), (std::vector<std::uint8_t>{2, 70}));
}

TEST_F(RunTest, DeviceThatVanishesDuringTheWriteAndComesBackIsFinishedByASecondRun)
{
    const test::Image image = test::firmwareImage();
    const std::string path = writeImage(image.text);
    int passes = 0;
    clock.setEventHook([&] {
        if (!view.statuses.empty() && view.statuses.back() == Run::kStatusProgramming && ++passes == 40)
            sim->simulator->vanish(1);
    });
    EXPECT_EQ(runLoader(vantrelLine(path)), RunOutcome::Failed);
    clock.setEventHook({});
    EXPECT_EQ(shown(), std::vector<Box>{box(QStringLiteral("Write error!"), MessageIcon::Critical)});

    // Plugged in again, it is still in its boot loader.
    ASSERT_TRUE(sim->simulator->appear(1));
    EXPECT_EQ(sim->device().mode(), DeviceMode::BootLoader);
    prompter.clearShown();
    EXPECT_EQ(runLoader(vantrelLine(path)), RunOutcome::Completed);
    EXPECT_EQ(shown(), std::vector<Box>{kComplete});
    expectProgrammed(image);
    powerCycle();
    EXPECT_EQ(firmwareVersion(), (std::vector<std::uint8_t>{2, 70}));
}

TEST_F(RunTest, ClosingTheWindowDoesNotAbandonTheProgramming)
{
    const test::Image image = test::firmwareImage();
    const std::string path = writeImage(image.text);
    clock.setEventHook([this] {
        if (current != nullptr && !view.statuses.empty() && view.statuses.back() == Run::kStatusErasing)
            current->requestClose();
    });
    EXPECT_EQ(runLoader(vantrelLine(path)), RunOutcome::Completed);
    EXPECT_EQ(shown(), std::vector<Box>{kComplete});
    expectProgrammed(image);
}

TEST_F(RunTest, WorkFileChangedAfterTheCheckIsNotWritten)
{
    // Another loader sharing the folder converts its own image while this
    // run erases: the same rows with other bytes, fewer rows, one row more.
    const test::Image ours = test::firmwareImage();
    const std::string path = writeImage(ours.text);
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> replace;
    };
    const Case cases[] = {
        {"other bytes",
         [](std::string mine) {
             char& digit = mine[57 * 4 + 7 + 3 * 2]; // byte 2 of the fifth row
             digit = digit == '0' ? '1' : '0';
             return mine;
         }},
        {"cut short", [](const std::string& mine) { return mine.substr(0, mine.size() - 57 * 3); }},
        {"one row more",
         [](const std::string& mine) { return mine + "000A00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 \r\n"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshDevice();
        bool replaced = false;
        clock.setEventHook([&] {
            if (!replaced && !view.statuses.empty() && view.statuses.back() == Run::kStatusErasing) {
                replaced = true;
                test::writeAll(folder / "progmem.txt", c.replace(test::readAll(folder / "progmem.txt")));
            }
        });
        EXPECT_EQ(runLoader(vantrelLine(path)), RunOutcome::Failed);
        clock.setEventHook({});
        EXPECT_TRUE(replaced);
        EXPECT_EQ(shown(), std::vector<Box>{box(QStringLiteral("Write error!"), MessageIcon::Critical)});
        EXPECT_TRUE(counting->eepromWrites.empty());
        EXPECT_FALSE(memory().runMarkerPresent());
        powerCycle();
        EXPECT_EQ(sim->device().mode(), DeviceMode::BootLoader);
    }
}

TEST_F(RunTest, ClosingTheWindowEndsTheLoops)
{
    for (const char* option : {"boot", "spy"}) {
        SCOPED_TRACE(option);
        freshDevice();
        int rounds = 0;
        clock.setEventHook([&] {
            if (++rounds == 5 && current != nullptr)
                current->requestClose();
        });
        EXPECT_EQ(runLoader("usbid=1;device=vantrel;" + std::string(option)), RunOutcome::Stopped);
        EXPECT_TRUE(shown().empty());
        EXPECT_TRUE(view.statuses.empty());
        if (std::string(option) == "boot") {
            EXPECT_GE(counting->rawSent.size(), 2U);
            EXPECT_EQ(clock.waits().front(), 800ms);
        } else {
            EXPECT_TRUE(counting->rawSent.empty()) << "the listen loop only listens";
        }
        clock.setEventHook({});
        clock.clearRecords();
    }
}

TEST_F(RunTest, OpenDialogWhenNoFileIsGiven)
{
    EXPECT_EQ(runLoader("usbid=1;device=vantrel"), RunOutcome::Cancelled);
    EXPECT_EQ(dialog.asked, 1);
    EXPECT_EQ(dialog.title, QStringLiteral("Open HEX File"));
    EXPECT_EQ(dialog.filter, QStringLiteral("INHEX32 Files (*.HEX)|*.HEX|All Files (*.*)|*.*"));
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(counting->calls, 0);

    // A chosen file is shown as it was chosen.
    const std::string bad = (folder / "chosen.hex").string();
    test::writeAll(bad, "# not a HEX file\r\n");
    dialog.answer = QString::fromStdString(bad);
    EXPECT_EQ(runLoader("usbid=1;device=vantrel"), RunOutcome::Failed);
    EXPECT_EQ(shown(),
              std::vector<Box>{box(QStringLiteral("Error loading file: ") + dialog.answer
                                       + QStringLiteral("\r\nline 1: the line is not an Intel HEX record"),
                                   MessageIcon::Critical)});

    prompter.clearShown();
    dialog.answer = QString::fromStdString(writeImage(test::firmwareImage().text));
    EXPECT_EQ(runLoader("usbid=1;device=vantrel"), RunOutcome::Completed);
    // With noprog the file is neither asked for nor read.
    dialog.asked = 0;
    EXPECT_EQ(runLoader("usbid=1;device=vantrel;noprog"), RunOutcome::Completed);
    EXPECT_EQ(dialog.asked, 0);
}

} // namespace
} // namespace flashwright
