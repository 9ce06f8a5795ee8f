// The version request and what the main window shows of it; the product
// names.

#include "core/version/NomProduit.h"
#include "core/version/Version.h"
#include "tests/core/SimulatedDevices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vantrel::test {
namespace {

using core::ReponseVersion;

ReponseVersion reponse(std::array<std::uint8_t, 9> octets) { return ReponseVersion{octets}; }

struct VersionCase {
    const char* name;
    std::array<std::uint8_t, 9> octets;
    const char* version;
    const char* frame;
    int compte;
    const char* batteriePoint; // in a locale whose decimal separator is the point
    const char* batterieVirgule;
};

class VersionDisplay : public ::testing::TestWithParam<VersionCase> { };

TEST_P(VersionDisplay, ShowsTheReplyInTheFourControls)
{
    const VersionCase& c = GetParam();
    const core::AffichageVersion point
        = core::afficheVersion(reponse(c.octets), QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(point.version, QString::fromUtf8(c.version));
    EXPECT_EQ(point.frameMaintenance, QString::fromUtf8(c.frame));
    EXPECT_EQ(point.compteBatterie, c.compte);
    EXPECT_EQ(point.batterie, QString::fromUtf8(c.batteriePoint));

    const core::AffichageVersion virgule
        = core::afficheVersion(reponse(c.octets), QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(virgule.batterie, QString::fromUtf8(c.batterieVirgule));
    EXPECT_EQ(virgule.version, point.version); // version numbers keep their point
}

INSTANTIATE_TEST_SUITE_P(
    Replies, VersionDisplay,
    ::testing::Values(
        VersionCase{"TwoDigitMinor",
                    {0, 2, 12, 71, 9, 1, 61, 1, 3},
                    "(12) 2.71",
                    "Maintenance (Bootloader V103)",
                    317,
                    "3.0",
                    "3,0"},
        VersionCase{"OneDigitMinor",
                    {0, 2, 12, 5, 0, 3, 255, 0, 0},
                    "(12) 2.05",
                    "Maintenance (Bootloader V00)",
                    1023,
                    "9.7",
                    "9,7"},
        VersionCase{"MinorTenLeavesTheDigitOut",
                    {0, 2, 12, 10, 7, 0, 0, 2, 14},
                    "(12) 2.10",
                    "Maintenance (Bootloader V2014)",
                    0,
                    "0.0",
                    "0,0"},
        VersionCase{"OtherProduct",
                    {0, 1, 19, 114, 0, 0, 200, 12, 0},
                    "(19) 1.114",
                    "Maintenance (Bootloader V1200)",
                    200,
                    "1.9",
                    "1,9"},
        // A count above the bar's range is still shown as a voltage.
        VersionCase{"CountAboveTheBar",
                    {0, 3, 12, 0, 1, 255, 255, 0, 0},
                    "(12) 3.10",
                    "Maintenance (Bootloader V00)",
                    65535,
                    "619.7",
                    "619,7"},
        VersionCase{"FailedExchangeZeros", {}, "(0) 0.00", "Maintenance (Bootloader V00)", 0, "0.0", "0,0"}),
    [](const ::testing::TestParamInfo<VersionCase>& row) { return std::string(row.param.name); });

TEST(NomProduit, NamesEveryCodeOfTheTable)
{
    const std::vector<std::tuple<int, std::uint16_t, const char*>> cases{
        {12, 0, "Vantrel"},
        {6, 0, "Vantrel"},
        {7, 0, "Vantrel PB"},
        {1, 0, "Fennic"},
        {1, 1, "K508RS"},
        {19, 0, "Fennic 33"},
        {19, 1, "K508RSF"},
        {20, 7, "K508RSF"},
        {2, 1, "Pellam L1"},
        {13, 0, "OstrelMeter"},
        {14, 0, ""},
        {16, 0, "Pellam12-24"},
        {18, 0, "Harnet"},
        {23, 0, "Borna-Duo"},
        {17, 0, "Generic Sennet"},
        {0, 0, "Generic Sennet"},
        {21, 0, "Generic Sennet"},
        {22, 0, "Generic Sennet"},
        {24, 0, "Generic Sennet"},
        {255, 1, "Generic Sennet"},
    };
    for (const auto& [code, variant, name] : cases)
        EXPECT_EQ(core::nomProduit(code, variant), QString::fromUtf8(name))
            << "code " << code << " variant " << variant;
}

class LitVersionTest : public SimulatedDevicesTest { };

TEST_F(LitVersionTest, ReadsTheChosenDevice)
{
    sim::DeviceSetup other = device(9);
    other.firmware = sim::FirmwareVersion{3, 5, 0};
    other.battery = 317;
    other.bootLoader = std::array<std::uint8_t, 2>{2, 4};
    attach({device(1), other});
    state.usbID = 9;

    const core::LectureVersion lecture = core::litVersion(*requests, region.locale());
    EXPECT_TRUE(lecture.ok);
    EXPECT_EQ(lecture.affichage.version, "(12) 3.05");
    EXPECT_EQ(lecture.affichage.frameMaintenance, "Maintenance (Bootloader V204)");
    EXPECT_EQ(lecture.affichage.compteBatterie, 317);
    EXPECT_EQ(lecture.affichage.batterie, "3.0");
    EXPECT_THAT(bus->takeRequests(), ::testing::ElementsAre("> 9 F0 00 00 00 00 00 00 00 00 00 00 00 00 00 5B F1"));
}

TEST_F(LitVersionTest, FailedExchangeShowsItsMessageAndZeros)
{
    sim::DeviceSetup silent = device(1);
    silent.silent = true;
    attach({silent});
    prompter.expect("Vantrel Absent (Time Out)");
    core::LectureVersion lecture = core::litVersion(*requests, region.locale());
    EXPECT_FALSE(lecture.ok);
    EXPECT_TRUE(state.timeOut);
    EXPECT_EQ(lecture.affichage.version, "(0) 0.00");
    EXPECT_EQ(lecture.affichage.frameMaintenance, "Maintenance (Bootloader V00)");
    EXPECT_EQ(lecture.affichage.batterie, "0.0");

    bus->control("set 1 silent 0");
    bus->fault("bad-crc,every=1");
    prompter.expect("Vantrel Absent (CRC error)");
    lecture = core::litVersion(*requests, region.locale());
    EXPECT_FALSE(lecture.ok);
    EXPECT_FALSE(state.timeOut);
    EXPECT_TRUE(state.crcError);
    EXPECT_EQ(lecture.affichage.version, "(0) 0.00");
}

} // namespace
} // namespace vantrel::test
