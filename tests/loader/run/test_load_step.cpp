// The load step: the option text and the parameter file turned into the
// run's settings, each refusal with its own message, the usage text.

#include "loader/run/LoadStep.h"
#include "tests/loader/run/LoaderTestSupport.h"

#include <gtest/gtest.h>

namespace flashwright {
namespace {

using test::Box;
using vantrel::services::MessageIcon;

struct Loaded {
    std::optional<LoaderSettings> settings;
    std::vector<Box> boxes;
};

Loaded load(std::string_view arguments, const ParameterFile& ini)
{
    vantrel::test::ScriptedPrompter prompter;
    prompter.answerUnscripted(vantrel::services::MessageResult::Ok);
    Loaded out;
    out.settings = loadStep(arguments, ini, prompter);
    out.boxes = test::boxes(prompter);
    return out;
}

Loaded load(std::string_view arguments, const std::filesystem::path& folder = test::testDataFolder())
{
    return load(arguments, ParameterFile(folder));
}

Box critical(const char* text) { return {QString::fromUtf8(text), MessageIcon::Critical}; }

Box warning(const char* text) { return {QString::fromUtf8(text), MessageIcon::Exclamation}; }

TEST(GetToken, SplitsAtTheFirstDelimiterAfterTrimming)
{
    struct Case {
        std::string in;
        const char* delim;
        std::string token, rest;
    };
    const Case cases[] = {
        {"  a=b=c  ", "=", "a", "b=c"}, {"abc", ";", "abc", ""},    {"    ", ";", "", ""}, {"", ";", "", ""},
        {" x ;y", ";", "x ", "y"},                                  // the token is not trimmed
        {";y", ";", "", "y"},           {"aXbxc", "x", "aXb", "c"}, // case matters
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(getToken(c.in, c.delim), c.token);
        EXPECT_EQ(c.in, c.rest);
    }
}

TEST(LoadStep, VantrelsCommandLine)
{
    const Loaded r = load("LANGUE=English ;device=vantrel;try_both;USBID=5;prg=/home/tech/fw/Vantrel_V2.70.hex;"
                          "firmware=270");
    EXPECT_TRUE(r.boxes.empty());
    ASSERT_TRUE(r.settings);
    const LoaderSettings& s = *r.settings;
    EXPECT_EQ(s.deviceName, "VANTREL");
    EXPECT_EQ(s.targetParts, "PIC18F4550,PIC18F2550");
    EXPECT_TRUE(s.tryBoth);
    EXPECT_FALSE(s.oldMode);
    EXPECT_EQ(s.usbId, 5);
    EXPECT_EQ(s.hexFilePath, "/home/tech/fw/Vantrel_V2.70.hex"); // opened as given
    EXPECT_EQ(s.firmwareHigh, 2);
    EXPECT_EQ(s.firmwareLow, 70);
    EXPECT_EQ(s.commandLength, 9);
    EXPECT_EQ(s.commandValue, 23);
    EXPECT_EQ(s.deviceConfigText, "some text"); // read without its quotes, then trimmed
    EXPECT_FALSE(s.noProgram || s.identifyOnly || s.bootLoop || s.spyMode);
    EXPECT_EQ(s.workFiles.progmem, "progmem.txt");
    EXPECT_EQ(s.workFiles.config, "config.txt");
}

TEST(LoadStep, OptionForms)
{
    struct Case {
        const char* name;
        const char* arguments;
        std::function<void(const LoaderSettings&)> check;
    };
    const Case cases[] = {
        {"identify only needs no device", "usbid=3;idonly",
         [](const LoaderSettings& s) {
             EXPECT_TRUE(s.identifyOnly && s.noProgram);
             EXPECT_EQ(s.commandLength, 9);
             EXPECT_EQ(s.commandValue, 23);
         }},
        {"cmdlen for identify only", "usbid=3;idonly;cmdlen=8",
         [](const LoaderSettings& s) { EXPECT_EQ(s.commandLength, 8); }},
        {"cmdlen that is no number is passed over", "usbid=3;idonly;cmdlen=8;cmdlen=abc;cmdlen=99999",
         [](const LoaderSettings& s) { EXPECT_EQ(s.commandLength, 8); }},
        {"the device section wins over cmdlen", "usbid=3;device=fennic;cmdlen=60",
         [](const LoaderSettings& s) { EXPECT_EQ(s.commandLength, 8); }},
        {"fennic forces both run-mode places", "device=fennic;usbid=1",
         [](const LoaderSettings& s) { EXPECT_TRUE(s.oldMode && s.tryBoth); }},
        {"pellampile takes TARGET from PELLAM, the rest from its own section", "device=pellampile;usbid=1",
         [](const LoaderSettings& s) {
             EXPECT_EQ(s.targetParts, "PIC18F4550");
             EXPECT_EQ(s.commandLength, 12);
             EXPECT_EQ(s.commandValue, 24);
             EXPECT_EQ(s.deviceConfigText, "pile");
         }},
        {"prodcode", "usbid=1;device=vantrel;prodcode=19:2.114",
         [](const LoaderSettings& s) {
             EXPECT_EQ(s.productCode, 19);
             EXPECT_EQ(s.firmwareHigh, 2);
             EXPECT_EQ(s.firmwareLow, 114);
         }},
        {"the last option wins", "usbid=1;device=vantrel;firmware=270;prodcode=19:3.5;usbid=7",
         [](const LoaderSettings& s) {
             EXPECT_EQ(s.firmwareHigh, 3);
             EXPECT_EQ(s.firmwareLow, 5);
             EXPECT_EQ(s.usbId, 7);
         }},
        {"a later device replaces the earlier one and its TARGET", "usbid=1;device=fennic;device=vantrel",
         [](const LoaderSettings& s) {
             EXPECT_EQ(s.deviceName, "VANTREL");
             EXPECT_EQ(s.commandLength, 9);
             EXPECT_FALSE(s.oldMode);
         }},
        {"noprog without a value", "usbid=1;device=vantrel;NoProg",
         [](const LoaderSettings& s) { EXPECT_TRUE(s.noProgram); }},
        {"boot", "usbid=1;device=vantrel;boot",
         [](const LoaderSettings& s) { EXPECT_TRUE(s.noProgram && s.bootLoop && !s.identifyOnly); }},
        {"spy and old_mode", "usbid=1;device=vantrel;spy;old_mode",
         [](const LoaderSettings& s) { EXPECT_TRUE(s.spyMode && s.oldMode && !s.tryBoth); }},
        {"usbid -1 given is a value like any other", "usbid=-1;device=vantrel",
         [](const LoaderSettings& s) { EXPECT_EQ(s.usbId, -1); }},
        {"usbid limits", "device=vantrel;usbid=-2147483648",
         [](const LoaderSettings& s) { EXPECT_EQ(s.usbId, -2147483648LL); }},
        {"a value keeps every = after the first and its case", "usbid=1;device=vantrel;PRG = /tmp/a=b/Fw.hex ",
         [](const LoaderSettings& s) { EXPECT_EQ(s.hexFilePath, "/tmp/a=b/Fw.hex"); }},
        {"fractions round to the nearest, halves to even", "usbid=2.5;device=vantrel;firmware=270.5",
         [](const LoaderSettings& s) {
             EXPECT_EQ(s.usbId, 2);
             EXPECT_EQ(s.firmwareLow, 70);
         }},
        {"a TARGET longer than 49 characters is read whole", "usbid=1;device=longtarget",
         [](const LoaderSettings& s) {
             EXPECT_EQ(s.targetParts, "PIC18F252 PIC18F452 PIC18F2520 PIC18F4520 PIC18F2620 PIC18F4620 PIC18F4550");
         }},
        {"empty options and unknown names are passed over", ";;usbid=1;;colour=blue;device=vantrel;",
         [](const LoaderSettings& s) { EXPECT_EQ(s.usbId, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded r = load(c.arguments);
        EXPECT_TRUE(r.boxes.empty());
        ASSERT_TRUE(r.settings);
        c.check(*r.settings);
    }
}

TEST(LoadStep, RefusedValuesWarnAndKeepTheEarlierSetting)
{
    struct Case {
        const char* arguments;
        Box box;
        std::uint8_t product, high, low;
    };
    const Case cases[] = {
        {"prodcode=19", warning("Version n° incorrect"), 0, 2, 70},
        {"prodcode=:2.1", warning("Product code must be numeric"), 0, 2, 70},
        {"prodcode=abc:2.1", warning("Product code must be numeric"), 0, 2, 70},
        {"prodcode=256:2.1", warning("Product code must be numeric"), 0, 2, 70},
        {"prodcode=19:2.256", warning("Version n° incorrect"), 0, 2, 70},
        {"prodcode=19:2", warning("Version n° incorrect"), 0, 2, 70},
        {"firmware=abc", warning("Firmware version n° must be numeric"), 0, 2, 70},
        {"firmware=25600", warning("Firmware version n° must be numeric"), 0, 2, 70},
        {"firmware=-1", warning("Firmware version n° must be numeric"), 0, 2, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Loaded r = load("usbid=1;device=vantrel;firmware=270;" + std::string(c.arguments));
        EXPECT_EQ(r.boxes, std::vector<Box>{c.box});
        ASSERT_TRUE(r.settings);
        EXPECT_EQ(r.settings->productCode, c.product);
        EXPECT_EQ(r.settings->firmwareHigh, c.high);
        EXPECT_EQ(r.settings->firmwareLow, c.low);
    }
    const Loaded highest = load("usbid=1;device=vantrel;firmware=25599");
    ASSERT_TRUE(highest.settings);
    EXPECT_EQ(highest.settings->firmwareHigh, 255);
    EXPECT_EQ(highest.settings->firmwareLow, 99);
}

TEST(LoadStep, EndsWithItsMessage)
{
    const std::string ini = (test::testDataFolder() / "Flashwright.INI").string();
    struct Case {
        const char* arguments;
        std::vector<Box> boxes;
    };
    const Case cases[] = {
        {"usbid;device=vantrel", {warning("USB ID must be numeric"), critical("USB device ID not supplied")}},
        {"usbid=2147483648;device=vantrel",
         {warning("USB ID must be numeric"), critical("USB device ID not supplied")}},
        {"   ", {critical("USB device ID not supplied")}},
        {"device=vantrel", {critical("USB device ID not supplied")}},
        {"usbid=1", {critical("Device not specified")}},
        {"usbid=1;device=nothere", {critical("Device NOTHERE not found in FLASHWRIGHT.INI")}},
        {"usbid=1;device=nocmdlen",
         {{QString::fromStdString(ini + ": section [NOCMDLEN] has no value for key CMDLEN"), MessageIcon::Critical}}},
        {"usbid=1;device=badcmdval",
         {{QString::fromStdString(ini
                                  + ", line 54: key CMDVAL of section [BADCMDVAL] is \"abc\", not a number "
                                    "from 0 to 255"),
           MessageIcon::Critical}}},
        {"usbid=1;device=bigcmdlen",
         {{QString::fromStdString(ini
                                  + ", line 58: key CMDLEN of section [BIGCMDLEN] is \"60\", not a number "
                                    "from 0 to 51"),
           MessageIcon::Critical}}},
        {"usbid=1;idonly;cmdlen=52",
         {critical("Bootload command length 52 (option cmdlen) is not a number from 0 to 51")}},
        {"usbid=1;idonly;cmdlen=-1",
         {critical("Bootload command length -1 (option cmdlen) is not a number from 0 to 51")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Loaded r = load(c.arguments);
        EXPECT_FALSE(r.settings);
        EXPECT_EQ(r.boxes, c.boxes);
    }
}

TEST(LoadStep, MissingParameterFileComesFirst)
{
    test::TempDir empty;
    const Loaded r = load("LANGUE=English ;device=vantrel;try_both;USBID=1;prg=/fw/VANTREL_V2.70.hex;firmware=270;"
                          "firmware=abc",
                          empty.path());
    EXPECT_FALSE(r.settings);
    const Box absent{QString::fromStdString("Parameter file Flashwright.INI missing\r\nLooked for:\r\n"
                                            + (empty / "Flashwright.INI").string()),
                     MessageIcon::Critical};
    EXPECT_EQ(r.boxes, std::vector<Box>{absent});

    // A folder of that name is there but cannot be read: it is named with why.
    std::filesystem::create_directory(empty / "Flashwright.INI");
    const Loaded folder = load("usbid=1;device=vantrel", empty.path());
    EXPECT_FALSE(folder.settings);
    const Box named{QString::fromStdString("Parameter file Flashwright.INI missing\r\n"
                                           + (empty / "Flashwright.INI").string() + ": is a folder, not a file"),
                    MessageIcon::Critical};
    EXPECT_EQ(folder.boxes, std::vector<Box>{named});
}

TEST(LoadStep, AnInstalledCopyFindsItsParameterFileInItsDataFolder)
{
    test::TempDir root;
    const auto bin = root / "bin";
    const auto data = root / "share/vantrel";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(data);
    const auto installed = [&] { return ParameterFile::inFolders({bin, data}); };

    const Loaded none = load("usbid=1;device=vantrel", installed());
    EXPECT_FALSE(none.settings);
    const Box absent{QString::fromStdString("Parameter file Flashwright.INI missing\r\nLooked for:\r\n"
                                            + (bin / "Flashwright.INI").string() + "\r\n"
                                            + (data / "Flashwright.INI").string()),
                     MessageIcon::Critical};
    EXPECT_EQ(none.boxes, std::vector<Box>{absent});

    test::writeAll(data / "Flashwright.INI", test::testParameterText());
    EXPECT_EQ(installed().path(), data / "Flashwright.INI");
    const Loaded shipped = load("usbid=1;device=vantrel", installed());
    ASSERT_TRUE(shipped.settings);
    EXPECT_EQ(shipped.settings->targetParts, "PIC18F4550,PIC18F2550");

    // One beside the program comes first, even one that cannot be read.
    test::writeAll(bin / "Flashwright.INI", "[VANTREL]\nTARGET=PIC18F2550\nCMDLEN=9\nCMDVAL=23\n");
    EXPECT_EQ(installed().path(), bin / "Flashwright.INI");
    std::filesystem::remove(bin / "Flashwright.INI");
    std::filesystem::create_directory(bin / "Flashwright.INI");
    const Loaded folder = load("usbid=1;device=vantrel", installed());
    EXPECT_FALSE(folder.settings);
    ASSERT_EQ(folder.boxes.size(), 1U);
    EXPECT_TRUE(folder.boxes[0].first.endsWith(QString::fromStdString((bin / "Flashwright.INI").string())
                                               + QStringLiteral(": is a folder, not a file")));
}

TEST(LoadStep, WorkFilesMustBeNamedAndApart)
{
    const test::ProgramFolder missing({}, {{"config = config.txt", ""}});
    const Loaded r1 = load("usbid=1;device=vantrel", missing.path());
    EXPECT_FALSE(r1.settings);
    ASSERT_EQ(r1.boxes.size(), 1U);
    EXPECT_TRUE(r1.boxes[0].first.endsWith("section [WORKFILES] has no value for key config"));
    // A run that converts nothing needs none of them.
    EXPECT_TRUE(load("usbid=1;device=vantrel;noprog", missing.path()).settings);

    const test::ProgramFolder same({}, {{"config = config.txt", "config = progmem.txt"}});
    const Loaded r2 = load("usbid=1;device=vantrel", same.path());
    EXPECT_FALSE(r2.settings);
    ASSERT_EQ(r2.boxes.size(), 1U);
    EXPECT_TRUE(r2.boxes[0].first.endsWith(
        "keys progmem and config of section [WORKFILES] name the same work file \"progmem.txt\""));

    const std::string longName(80, 'w');
    const test::ProgramFolder longOne({}, {{"eedata = eedata.txt", "eedata = " + longName}});
    const Loaded r3 = load("usbid=1;device=vantrel", longOne.path());
    ASSERT_TRUE(r3.settings);
    EXPECT_EQ(r3.settings->workFiles.eedata, longName);
}

TEST(LoadStep, NoArgumentsShowTheUsageText)
{
    const Loaded r = load("");
    EXPECT_FALSE(r.settings);
    const QString expected = QString::fromUtf8("Command line parameters: <opt1>;<opt2>;<opt3> ...\r\n"
                                               "    device=<dev>\r\n"
                                               "    prg=<hex file>\r\n"
                                               "    usbid=<cxn>\r\n"
                                               "    cmdlen=<len>\r\n"
                                               "    firmware=<ver>\r\n"
                                               "    prodcode=<prd>\r\n"
                                               "    noprog\t\tDo not program (config bits only)\r\n"
                                               "    idonly\t\tRead and display device ID\r\n"
                                               "    boot\t\tLoop trying to force bootload\r\n"
                                               "    old_mode\tUse top-of-EEPROM as run-mode byte\r\n"
                                               "    try_both\tUse both 0xFF and top-of-EEPROM (old_style)\r\n"
                                               "\t\tas run-mode byte\r\n"
                                               "\r\n"
                                               "    <dev>\t\tpellam/pellampile/fennic/duvrel/duvrelon/\r\n"
                                               "\t\tostrelmeter/pellam5-12/pellam12-24\r\n"
                                               "    <hex file>\t.HEX file to program. If not specified, and neither\r\n"
                                               "\t\tthe NOPROG or IDONLY options are present, you\r\n"
                                               "\t\twill be asked to locate it.\r\n"
                                               "    <cxn>\t\tUSB connection to use (typically 1)\r\n"
                                               "    <ver>\t\tversion n° of the firmware to be loaded (Duvrel only)\r\n"
                                               "    <prd>\t\tproductID:versionH.versionL (ex 19:2.114 for an\r\n"
                                               "\t\tFennic V2.114)\r\n"
                                               "    <len>\t\tlength of BOOTLOAD command for use with the\r\n"
                                               "\t\tIDONLY option, default is 9 (must be 8 for Fennic)");
    const std::vector<Box> usage{{expected, MessageIcon::None}};
    EXPECT_EQ(r.boxes, usage);
    // The usage text comes before the parameter file is looked for.
    test::TempDir empty;
    EXPECT_EQ(load("", empty.path()).boxes, r.boxes);
}

} // namespace
} // namespace flashwright
