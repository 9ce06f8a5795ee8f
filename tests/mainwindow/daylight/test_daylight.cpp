// Daylight saving between the main window's controls, the device and
// config.xml: the lists and their defaults, the rule byte both ways, the
// order of the device's bytes, and the checks that keep a value that the
// device or config.xml could not hold from being written at all.

#include "tests/mainwindow/MainLogicFixture.h"

#include <gmock/gmock.h>

namespace vantrel::mainwindow::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class DaylightTest : public MainLogicTest {
protected:
    [[nodiscard]] static int code(const MemoryListControl& list)
    {
        return list.selectedIndex() < 0 ? -1 : list.itemData(list.selectedIndex());
    }

    [[nodiscard]] std::vector<int> codes(std::size_t i)
    {
        return {code(mois[i]), code(semaine[i]), code(jour[i]), code(heure[i])};
    }

    [[nodiscard]] bool inputsEnabled() const
    {
        for (const auto& input : daylightInputs) {
            if (!input.isEnabled())
                return false;
        }
        return true;
    }

    QString conf(const char* attribute) { return store().litConf(QString::fromLatin1(attribute)).toString(); }
};

TEST_F(DaylightTest, ListsHoldTheDaysOfTheWeekTheHoursAndTheirDefaults)
{
    build();
    std::vector<int> days;
    for (int i = 0; i < jour[0].count(); ++i)
        days.push_back(jour[0].itemData(i));
    EXPECT_THAT(days, ElementsAre(1, 2, 3, 4, 5, 6, 7)); // not "none", "every day", "time window" nor "period"
    EXPECT_EQ(jour[0].itemText(0), "Monday");
    ASSERT_EQ(heure[1].count(), 24);
    EXPECT_EQ(heure[1].itemText(23), "23");
    EXPECT_EQ(heure[1].itemData(23), 23);
    // Summer: March, last week, Sunday, 2 h; winter: October, last week, Sunday, 3 h.
    EXPECT_THAT(codes(0), ElementsAre(3, 5, 7, 2));
    EXPECT_THAT(codes(1), ElementsAre(10, 5, 7, 3));
}

TEST_F(DaylightTest, DeviceRulesAreReadInTheirOrderAndDecodedIntoWeekAndDay)
{
    // Shift 60; summer April, week 4, day 7 (4 x 16 + 7 = 71), 1 h; winter
    // November, week 1, day 2, 4 h.
    build(26, {60, 71, 4, 1, 0x12, 11, 4});
    daylight->dayLightSaving(DaylightSaving::Mode::DeviceToControls);
    EXPECT_THAT(requestsSent(),
                ElementsAre("FE 26", "FE 28", "FE 31", "FE 29", "FE 32", "FE 27", "FE 30"));
    EXPECT_EQ(daylightAdjustment.text(), "60");
    EXPECT_EQ(enableDaylightSaving.value(), 1);
    EXPECT_TRUE(inputsEnabled());
    EXPECT_THAT(codes(0), ElementsAre(4, 4, 7, 1));
    EXPECT_THAT(codes(1), ElementsAre(11, 1, 2, 4));
}

TEST_F(DaylightTest, RuleOf255SwitchesOffAndAValueInNoListKeepsTheSelection)
{
    // The summer rule off; the summer month 13 exists in no list.
    build(26, {0, 255, 13, 5, 255, 9, 6});
    enableDaylightSaving.setValue(1);
    daylight->dayLightSaving(DaylightSaving::Mode::DeviceToControls);
    EXPECT_EQ(enableDaylightSaving.value(), 0);
    EXPECT_FALSE(daylightInputs[0].isEnabled());
    EXPECT_FALSE(daylightInputs[10].isEnabled());
    EXPECT_EQ(code(mois[0]), 3); // still the default
    EXPECT_EQ(code(mois[1]), 9);
    EXPECT_EQ(code(heure[0]), 5);
    EXPECT_EQ(code(heure[1]), 6);
}

TEST_F(DaylightTest, AFailedReadLeavesItsControlAsItWas)
{
    build(26, {60, 71, 4, 1, 0x12, 11, 4});
    daylightAdjustment.setText(QStringLiteral("30"));
    fault("no-reply,addr=26");
    fault("bad-crc,addr=27");
    prompter.expect(QStringLiteral("Vantrel Absent (Time Out)"));
    prompter.expect(QStringLiteral("Vantrel Absent (CRC error)"));
    daylight->dayLightSaving(DaylightSaving::Mode::DeviceToControls);
    EXPECT_EQ(daylightAdjustment.text(), "30");
    EXPECT_EQ(enableDaylightSaving.value(), 0);       // the failed rule read changes nothing
    EXPECT_THAT(codes(0), ElementsAre(4, 5, 7, 1));   // month and hour read; week and day left
    EXPECT_THAT(codes(1), ElementsAre(11, 1, 2, 4));
}

TEST_F(DaylightTest, ControlsGoToTheDeviceInItsOrderWith255WhenOff)
{
    build();
    daylightAdjustment.setText(QStringLiteral("60"));
    enableDaylightSaving.setValue(1);
    EXPECT_TRUE(daylight->dayLightSaving(DaylightSaving::Mode::ControlsToDevice));
    EXPECT_THAT(requestsSent(), ElementsAre("FF 26", "FF 28", "FF 31", "FF 29", "FF 32", "FF 27", "FF 30"));
    EXPECT_THAT(std::vector<int>(device().eeprom().begin() + 26, device().eeprom().begin() + 33),
                ElementsAre(60, 87, 3, 2, 87, 10, 3));

    enableDaylightSaving.setValue(0);
    EXPECT_TRUE(daylight->dayLightSaving(DaylightSaving::Mode::ControlsToDevice));
    EXPECT_EQ(device().eepromByte(27), 255);
    EXPECT_EQ(device().eepromByte(30), 255);
    EXPECT_EQ(device().eepromByte(28), 3); // the month and hour are still written
}

TEST_F(DaylightTest, AValueTheDeviceCannotHoldIsRefusedBeforeAnythingIsSent)
{
    struct Case {
        const char* name;
        QString shift;
        bool unselectWinterDay;
        const char* message;
    };
    const std::vector<Case> cases{
        {"a shift above a byte", QStringLiteral("300"), false, "adjustment is 300"},
        {"a shift that is no number", QStringLiteral("une heure"), false, "adjustment is une heure"},
        {"a fractional shift", QStringLiteral("2.5"), false, "adjustment is 2.5"},
        {"a negative shift", QStringLiteral("-1"), false, "adjustment is -1"},
        {"a list without a selection", QStringLiteral("60"), true, "winter day is not chosen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        const std::vector<std::uint8_t> before(device().eeprom().begin(), device().eeprom().begin() + 48);
        daylightAdjustment.setText(c.shift);
        enableDaylightSaving.setValue(1);
        if (c.unselectWinterDay)
            jour[1].setSelectedIndex(-1);
        prompter.expect(QString::fromUtf8(c.message));
        EXPECT_FALSE(daylight->dayLightSaving(DaylightSaving::Mode::ControlsToDevice));
        EXPECT_TRUE(requestsSent().empty());
        EXPECT_THAT(std::vector<std::uint8_t>(device().eeprom().begin(), device().eeprom().begin() + 48),
                    ElementsAreArray(before));
        // config.xml is refused alike, and left byte for byte.
        const QByteArray config = configBytes();
        prompter.expect(QString::fromUtf8(c.message));
        EXPECT_FALSE(daylight->dayLightSaving(DaylightSaving::Mode::ControlsToConfig));
        EXPECT_EQ(configBytes(), config);
    }
}

TEST_F(DaylightTest, ConfigXmlBothWaysAndTheRulesKeptWhileOff)
{
    build();
    // The shipped settings: on, 60, March and October, 87.
    daylight->dayLightSaving(DaylightSaving::Mode::ConfigToControls);
    EXPECT_EQ(enableDaylightSaving.value(), 1);
    EXPECT_EQ(daylightAdjustment.text(), "60");
    EXPECT_THAT(codes(0), ElementsAre(3, 5, 7, 2));

    semaine[0].setSelectedIndex(0); // week code 1
    jour[0].setSelectedIndex(2);    // Wednesday, code 3
    EXPECT_TRUE(daylight->dayLightSaving(DaylightSaving::Mode::ControlsToConfig));
    EXPECT_EQ(conf("OF_JOUR_ETE"), "19");
    EXPECT_EQ(conf("DAYLIGHT_SAVING"), "1");

    enableDaylightSaving.setValue(0);
    daylightAdjustment.setText(QStringLiteral("30"));
    EXPECT_TRUE(daylight->dayLightSaving(DaylightSaving::Mode::ControlsToConfig));
    EXPECT_EQ(conf("DAYLIGHT_SAVING"), "0");
    EXPECT_EQ(conf("OF_ETE_HIVER"), "30");
    EXPECT_EQ(conf("OF_JOUR_ETE"), "19"); // not rewritten while off
}

TEST_F(DaylightTest, AConfigWithoutTheSettingsReadsAsZeros)
{
    writeConfig(configBytes().replace(
        "DAYLIGHT_SAVING=\"1\" OF_ETE_HIVER=\"60\" OF_MOIS_ETE=\"3\" OF_MOIS_HIVER=\"10\" OF_HEURE_ETE=\"2\" "
        "OF_HEURE_HIVER=\"3\" OF_JOUR_ETE=\"87\" OF_JOUR_HIVER=\"87\"",
        ""));
    build();
    enableDaylightSaving.setValue(1);
    daylight->dayLightSaving(DaylightSaving::Mode::ConfigToControls);
    EXPECT_EQ(enableDaylightSaving.value(), 0);
    EXPECT_FALSE(inputsEnabled());
    EXPECT_EQ(daylightAdjustment.text(), "0");
    // Hours have a code 0; months, weeks and days do not and keep their defaults.
    EXPECT_THAT(codes(0), ElementsAre(3, 5, 7, 0));
    EXPECT_THAT(codes(1), ElementsAre(10, 5, 7, 0));
}

TEST_F(DaylightTest, ALanguageChangeChoosesTheSameCodesAgainInTheNewLists)
{
    // The French months lack June.
    writeConfig(configBytes().replace("<ITEM><TEXTE>Juin</TEXTE><POSITION>5</POSITION><CODE>6</CODE></ITEM>", ""));
    build(26, {45, 0x13, 4, 1, 0x26, 11, 4});
    daylight->dayLightSaving(DaylightSaving::Mode::DeviceToControls);
    mois[0].setSelectedIndex(5); // June, chosen by the user
    heure[1].setSelectedIndex(20);
    const QByteArray config = configBytes();
    trace.clear();

    langues.setSelectedIndex(1); // Français
    daylight->retraduitListes();
    EXPECT_THAT(codes(0), ElementsAre(3, 1, 3, 1)); // no June: the month is back at its default
    EXPECT_THAT(codes(1), ElementsAre(11, 2, 6, 20));
    EXPECT_EQ(mois[1].text(), "Novembre");
    EXPECT_EQ(jour[0].text(), "Mercredi");
    EXPECT_EQ(enableDaylightSaving.value(), 1);
    EXPECT_EQ(daylightAdjustment.text(), "45");
    EXPECT_TRUE(requestsSent().empty());
    EXPECT_EQ(configBytes(), config);
}

} // namespace
} // namespace vantrel::mainwindow::test
