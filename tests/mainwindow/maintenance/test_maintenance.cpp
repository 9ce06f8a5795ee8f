// The maintenance commands: the frames of the manual action and of the
// program-stop flag, and the clock calibration's correction as a table.

#include "tests/mainwindow/MainLogicFixture.h"

#include "core/requests/General.h"

#include <gmock/gmock.h>

namespace vantrel::mainwindow::test {
namespace {

using ::testing::ElementsAre;

class MaintenanceTest : public MainLogicTest {
protected:
    void SetUp() override
    {
        MainLogicTest::SetUp();
        build();
    }

    // The request bytes 0 to 13 of the last frame sent.
    std::string lastFrame()
    {
        const std::string line = trace.at(trace.size() - 2); // the request, then its reply
        trace.clear();
        return line.substr(4, 14 * 3 - 1);
    }
};

TEST_F(MaintenanceTest, ManualActionAndProgramStopFrames)
{
    const std::string zeros = " 00 00 00 00 00 00 00 00 00 00";
    valeurSortieLogique.setSelectedIndex(1);
    maintenance->activerClick();
    EXPECT_EQ(lastFrame(), "04 03 01 00" + zeros);
    EXPECT_TRUE(test.isEnabled());
    EXPECT_EQ(test.interval(), 80);

    valeurSortieLogique.setSelectedIndex(0);
    arretProgramme.setValue(1); // its click sends the flag alone
    EXPECT_EQ(lastFrame(), "04 FF FF 01" + zeros);
    maintenance->activerClick();
    EXPECT_EQ(lastFrame(), "04 03 00 01" + zeros);
    arretProgramme.setValue(0);
    EXPECT_EQ(lastFrame(), "04 FF FF 00" + zeros);

    // No state chosen: nothing to send.
    valeurSortieLogique.setSelectedIndex(-1);
    prompter.expect(QStringLiteral("Choose the state of the output"));
    maintenance->activerClick();
    EXPECT_TRUE(trace.empty());
}

TEST_F(MaintenanceTest, CalibrationStoresTheCorrectionOfTheClockFigure)
{
    struct Case {
        const char* v;
        std::int32_t stored;
    };
    for (const Case& c : {Case{"16", 1}, Case{"20", 2}, Case{"24", 3}, Case{"30", 15}, Case{"31", 31}, Case{"8", 0},
                          Case{"32", 0}, Case{"64", -2}, Case{"33", -33}, Case{"31.9680", 999}}) {
        SCOPED_TRACE(c.v);
        valeurHorloge[2].setText(QString::fromLatin1(c.v));
        maintenance->commandCalibrationCLKClick();
        EXPECT_THAT(requestsSent(), ElementsAre("FF 33", "FF 34", "FF 35", "FF 36"));
        const auto bytes = core::longEnOctets(c.stored);
        EXPECT_THAT((std::vector<std::uint8_t>{device().eepromByte(33), device().eepromByte(34),
                                               device().eepromByte(35), device().eepromByte(36)}),
                    ElementsAre(bytes[0], bytes[1], bytes[2], bytes[3]));
    }
}

TEST_F(MaintenanceTest, CalibrationSendsNothingForZeroAndRefusesWhatItCannotStore)
{
    valeurHorloge[2].setText(QStringLiteral("0"));
    maintenance->commandCalibrationCLKClick();
    valeurHorloge[2].setText(QStringLiteral(".0000"));
    maintenance->commandCalibrationCLKClick();
    EXPECT_TRUE(requestsSent().empty());

    valeurHorloge[2].setText(QStringLiteral("abc")); // would write 0 over the stored correction
    prompter.expect(QStringLiteral("erreur de saisie"));
    maintenance->commandCalibrationCLKClick();
    valeurHorloge[2].setText(QStringLiteral("31.9999999999")); // beyond 32 bits
    prompter.expect(QStringLiteral("cannot keep"));
    maintenance->commandCalibrationCLKClick();
    EXPECT_TRUE(requestsSent().empty());
}

} // namespace
} // namespace vantrel::mainwindow::test
