// The full read of the device's settings into the main window's controls:
// the requests in their order, how every value is shown, the first phase
// that passes over a failing step and the second that runs only after an
// answered first phase, and a failure injected at each exchange in turn:
// no value of a failed exchange is ever shown as the device's, and nothing
// of it is saved.

#include "tests/mainwindow/MainLogicFixture.h"

#include "core/protocol/DeviceProtocol.h"

#include <QLocale>

#include <gmock/gmock.h>

#include <map>
#include <set>

namespace vantrel::mainwindow::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A device whose every setting differs from 0: serial number 90601234,
// ILS byte 7, counters 3 4 5 6 8, daylight saving (60, March, 2 h, 87,
// October, 3 h, 87), the delay 300, the threshold 761 (7.2 V), the
// programming date 1 000 000 000, a clock correction of 1000, and one
// stored condition.
std::vector<std::uint8_t> fullImage()
{
    std::vector<std::uint8_t> bytes(64, 0);
    auto put = [&bytes](std::size_t at, std::initializer_list<std::uint8_t> values) {
        std::copy(values.begin(), values.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    };
    put(9, {0x2C, 0x01});
    put(16, {0x12, 0x77, 0x66, 0x05}); // 90601234
    put(20, {0x00, 0xCA, 0x9A, 0x3B}); // 1000000000
    put(26, {60, 87, 3, 2, 87, 10, 3});
    put(33, {0xE8, 0x03, 0x00, 0x00});                            // 1000
    put(39, {7, 3, 4, 5, 6, 8, 0xF9, 0x02});                      // ILS, counters, threshold 761
    put(48, {3, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0x2C, 0x01, 0xFF}); // output 3 to state 1, delay 300
    return bytes;
}

class SettingsReadTest : public MainLogicTest {
protected:
    void buildFull()
    {
        build(0, fullImage());
        ASSERT_TRUE(simulator->control("set 1 ils 9").ok);
        ASSERT_TRUE(simulator->control("set 1 output 1").ok);
        core::TrameReponse reply; // the device's fast clock on
        ASSERT_TRUE(requests->echange(trameHorlogeRapide(AccesHorlogeRapide::Ecriture, true), reply));
        trace.clear();
    }

    // Every control as text, to compare what a read left in them.
    std::map<std::string, QString> shown()
    {
        std::map<std::string, QString> s{{"ValeurNumeroSerie", valeurNumeroSerie.text()},
                                         {"NumeroSerie", numeroSerie.text()},
                                         {"Ils", ils.text()},
                                         {"Version", version.text()},
                                         {"FrameMaintenance", frameMaintenance.text()},
                                         {"Batterie", batterieTexte.text()},
                                         {"ProgressBar3", QString::number(progressBar3.value())},
                                         {"CheckClockSpeed", QString::number(checkClockSpeed.value())},
                                         {"ValeurManualAction", valeurManualAction.text()},
                                         {"MinBat", minBat.text()},
                                         {"ValeurSortieLogique", QString::number(valeurSortieLogique.selectedIndex())},
                                         {"DateProgrammation", dateProgrammation.text()},
                                         {"txtCurrentTime", txtCurrentTime.text()},
                                         {"DaylightAdjustment", daylightAdjustment.text()},
                                         {"EnableDaylightSaving", QString::number(enableDaylightSaving.value())},
                                         {"BatterieVisible",
                                          batterie[0].isVisible() ? QStringLiteral("1") : QStringLiteral("0")}};
        for (std::size_t i = 0; i < 3; ++i)
            s["ValeurHorloge" + std::to_string(i)] = valeurHorloge[i].text();
        for (std::size_t i = 0; i < 5; ++i)
            s["ctn_text" + std::to_string(i)] = ctnText[i].text();
        for (std::size_t i = 0; i < 2; ++i)
            s["Mois" + std::to_string(i)] = QString::number(mois[i].selectedIndex());
        return s;
    }

    // Values that no device of this test sends, so that a control still
    // showing one was left alone.
    void sentinels()
    {
        for (MemoryTextControl* t :
             {&valeurNumeroSerie, &numeroSerie, &ils, &version, &frameMaintenance, &batterieTexte, &minBat,
              &dateProgrammation, &txtCurrentTime, &daylightAdjustment, &valeurHorloge[0], &valeurHorloge[1],
              &valeurHorloge[2], &ctnText[0], &ctnText[1], &ctnText[2], &ctnText[3], &ctnText[4]})
            t->setText(QStringLiteral("S"));
        valeurManualAction.setText(QStringLiteral("1234"));
        valeurSortieLogique.setSelectedIndex(-1);
        for (auto& b : batterie)
            b.setVisible(false);
    }
};

TEST_F(SettingsReadTest, AFullReadAsksForEverySettingInItsOrderAndShowsIt)
{
    buildFull();
    for (auto& b : batterie)
        b.setVisible(false);
    read->litParametres();

    std::vector<std::string> expected{"FE 16", "FE 17", "FE 18", "FE 19", "FE 39", "F0",    "FE 33", "FE 34", "FE 35",
                                      "FE 36", "F3",    "F3", // the state changes the box, which writes it back
                                      "FE 40", "FE 41", "FE 42", "FE 43", "FE 44", "FE 26", "FE 28", "FE 31", "FE 29",
                                      "FE 32", "FE 27", "FE 30", "FE 9",  "FE 10", "FE 45", "FE 46", "FC",    "FC"};
    // The stored program: the header's fields that are read, then the 0xFF after it.
    for (int a : {48, 49, 50, 51, 52, 59, 60, 61})
        expected.push_back("FE " + std::to_string(a));
    for (const char* s : {"FE 20", "FE 21", "FE 22", "FE 23", "F0", "FE 20", "FE 21", "FE 22", "FE 23", "F1"})
        expected.emplace_back(s);
    EXPECT_THAT(requestsSent(), ElementsAreArray(expected));

    EXPECT_EQ(valeurNumeroSerie.text(), "90601234");
    EXPECT_EQ(numeroSerie.text(), "90601234");
    EXPECT_TRUE(batterie[2].isVisible());
    EXPECT_EQ(ils.text(), "9"); // the live value replaces the stored byte
    EXPECT_EQ(version.text(), "(12) 2.71");
    EXPECT_EQ(checkClockSpeed.value(), 1);
    EXPECT_THAT((std::vector<QString>{ctnText[0].text(), ctnText[1].text(), ctnText[2].text(), ctnText[3].text(),
                                      ctnText[4].text()}),
                ElementsAre("3", "4", "5", "6", "8"));
    EXPECT_EQ(daylightAdjustment.text(), "60");
    EXPECT_EQ(valeurManualAction.text(), "300");
    EXPECT_EQ(minBat.text(), "7.2");
    EXPECT_EQ(valeurSortieLogique.selectedIndex(), 1);
    EXPECT_EQ(valeurHorloge[0].text(), "1000");
    EXPECT_FALSE(dateProgrammation.text().isEmpty());
    EXPECT_EQ(deviceClock->secondesProgrammation(), 1000000000.0);
    EXPECT_NE(txtCurrentTime.text(), "--");
    EXPECT_EQ(nomSortie.text(), "Electro Vanne Bist. 1");
    EXPECT_TRUE(lire.isEnabled());
    // The stored program went into config.xml.
    const programming::Conditions stored = configProgram();
    ASSERT_EQ(stored.count(), 1);
    EXPECT_EQ(stored.item(1)->sortie, 3);
    EXPECT_EQ(stored.item(1)->temporisation, 300);
    EXPECT_EQ(cursor.shown, 1);
    EXPECT_EQ(cursor.depth, 0);
    EXPECT_FALSE(state.busy());
}

TEST_F(SettingsReadTest, ValuesAsTheFieldsShowThem)
{
    region.setLocale(QLocale(QLocale::French, QLocale::France));
    struct Case {
        const char* name;
        std::vector<std::pair<std::uint16_t, std::vector<std::uint8_t>>> bytes;
        const char* serial;
        bool battery;
        const char* delay;
        const char* threshold;
        const char* counters;
    };
    const std::vector<Case> cases{
        {"below the battery serial",
         {{16, {0x27, 0x76, 0x66, 0x05}}, {9, {0x10, 0x27}}, {45, {0, 0}}, {40, {0, 7, 255, 1, 2}}},
         "90600999",
         false,
         "10000",
         ",",
         "0 7 255 1 2"},
        {"from the battery serial",
         {{16, {0x28, 0x76, 0x66, 0x05}}, {9, {0xFF, 0xFF}}, {45, {0x22, 0x04}}},
         "90601000",
         true,
         "65535",
         "10,",
         ""},
        {"the most negative serial",
         {{16, {0x00, 0x00, 0x00, 0x80}}, {9, {0x01, 0x00}}, {45, {0xF9, 0x02}}},
         "-2147483648",
         false,
         "2",
         "7,2",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> image(64, 0);
        for (const auto& [at, values] : c.bytes)
            std::copy(values.begin(), values.end(), image.begin() + at);
        image[48] = 0xFF;
        build(0, image);
        for (auto& b : batterie)
            b.setVisible(!c.battery);
        read->litParametres();
        EXPECT_EQ(valeurNumeroSerie.text(), c.serial);
        EXPECT_EQ(batterie[4].isVisible(), c.battery);
        EXPECT_EQ(valeurManualAction.text(), c.delay);
        EXPECT_EQ(minBat.text(), QString::fromUtf8(c.threshold));
        if (*c.counters != '\0') {
            EXPECT_EQ(QStringList({ctnText[0].text(), ctnText[1].text(), ctnText[2].text(), ctnText[3].text(),
                                   ctnText[4].text()})
                          .join(u' '),
                      c.counters);
        }
    }
}

TEST_F(SettingsReadTest, ATimeOutInTheSerialNumberShowsNothingOfItAndTheReadGoesOn)
{
    buildFull();
    sentinels();
    fault("no-reply,addr=17");
    prompter.expect(QStringLiteral("Vantrel Absent (Time Out)"));
    read->litParametres();
    const auto sent = requestsSent();
    EXPECT_THAT(std::vector<std::string>(sent.begin(), sent.begin() + 5),
                ElementsAre("FE 16", "FE 17", "FE 17", "FE 17", "F0")); // no EE_ILS read
    EXPECT_EQ(valeurNumeroSerie.text(), "S");
    EXPECT_EQ(numeroSerie.text(), "S");
    EXPECT_FALSE(batterie[0].isVisible());
    EXPECT_EQ(version.text(), "(12) 2.71");
    EXPECT_EQ(minBat.text(), "7.2");
    EXPECT_TRUE(lire.isEnabled()); // the second phase ran
}

TEST_F(SettingsReadTest, ATimeOutAtTheEndOfTheFirstPhaseSkipsTheSecond)
{
    buildFull();
    sentinels();
    lire.setEnabled(false);
    fault("no-reply,addr=46");
    prompter.expect(QStringLiteral("Vantrel Absent (Time Out)"));
    read->litParametres();
    const auto sent = requestsSent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), "FE 46");
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "FC"), 0);
    EXPECT_EQ(valeurSortieLogique.selectedIndex(), -1);
    EXPECT_EQ(dateProgrammation.text(), "S");
    EXPECT_EQ(nomSortie.text(), "Electro Vanne Bist. 1"); // the output texts are still set
    EXPECT_FALSE(lire.isEnabled());
    EXPECT_EQ(configProgram().count(), 0); // the stored program was not read
}

TEST_F(SettingsReadTest, AFastClockThatCannotBeReadLeavesTheBoxAndSendsNothingBack)
{
    buildFull();
    checkClockSpeed.setValue(1);
    trace.clear();
    fault("no-reply,cmd=0xF3");
    prompter.expect(QStringLiteral("Vantrel Absent (Time Out)"));
    read->litParametres();
    EXPECT_EQ(checkClockSpeed.value(), 1);
    const auto sent = requestsSent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "F3"), 3); // the read's three attempts, no write
}

TEST_F(SettingsReadTest, NoValueOfAFailedExchangeIsShownAndNothingOfItIsSaved)
{
    // What a read of the whole device shows when every exchange is answered.
    buildFull();
    sentinels();
    read->litParametres();
    const auto good = shown();

    struct Case {
        const char* fault;
        std::vector<const char*> kept; // controls that must keep what they showed
    };
    const std::vector<Case> cases{
        {"addr=16", {"ValeurNumeroSerie", "NumeroSerie", "BatterieVisible"}},
        {"addr=19", {"ValeurNumeroSerie", "NumeroSerie", "BatterieVisible"}},
        {"cmd=0xF0", {"Version", "FrameMaintenance", "Batterie", "ProgressBar3"}},
        {"addr=35", {"ValeurHorloge0", "ValeurHorloge1", "ValeurHorloge2"}},
        {"cmd=0xF3", {"CheckClockSpeed"}},
        {"addr=42", {"ctn_text2"}},
        {"addr=26", {"DaylightAdjustment"}},
        {"addr=27", {"EnableDaylightSaving"}},
        {"addr=28", {"Mois0"}},
        {"addr=10", {"ValeurManualAction"}},
        {"addr=45", {"MinBat"}},
        {"cmd=0xFC", {"ValeurSortieLogique"}},
        {"addr=50", {}},
        {"addr=22", {"DateProgrammation"}},
        {"cmd=0xF1", {"txtCurrentTime"}},
    };
    for (const char* kind : {"no-reply", "bad-crc"}) {
        for (const Case& c : cases) {
            const std::string spec = std::string(kind) + "," + c.fault;
            SCOPED_TRACE(spec);
            buildFull();
            writeConfig(configBytes()); // config.xml as the test left it
            const QByteArray config = configBytes();
            sentinels();
            const auto before = shown();
            fault(spec);
            prompter.answerUnscripted(services::MessageResult::Ok);
            read->litParametres();
            const auto after = shown();
            for (const auto& [name, text] : after) {
                // Each control shows what the device sent, or what it showed;
                // the device clock and the figures worked out from it move on
                // with the time that the failed attempts took.
                if (name == "txtCurrentTime" || name == "ValeurHorloge1" || name == "ValeurHorloge2")
                    continue;
                EXPECT_TRUE(text == good.at(name) || text == before.at(name) || (name == "Ils" && text == "7"))
                    << name << " shows " << text.toStdString();
            }
            for (const char* name : c.kept)
                EXPECT_EQ(after.at(name), before.at(name)) << name;
            const bool programUnread = std::string(c.fault) == "addr=50"
                || (std::string(kind) == "no-reply" && std::string(c.fault) == "addr=45");
            if (programUnread) {
                EXPECT_EQ(configBytes(), config) << "the stored program was saved from a failed read";
            }
            EXPECT_GT(prompter.count(), 0U);
            prompter.clearShown();
            prompter.answerUnscripted(std::nullopt);
        }
    }
}

TEST(SeuilText, ThePatternOfTheThresholdField)
{
    const QLocale c = QLocale::c();
    EXPECT_EQ(texteSeuil(761 / 105.76, c), "7.2");
    EXPECT_EQ(texteSeuil(1058 / 105.76, c), "10.");
    EXPECT_EQ(texteSeuil(0, c), ".");
    EXPECT_EQ(texteSeuil(12.345, c), "12.35");
    EXPECT_EQ(texteSeuil(-1 / 105.76, c), "-.01");
    EXPECT_EQ(texteSeuil(0.001, c), ".");
    EXPECT_EQ(texteSeuil(761 / 105.76, QLocale(QLocale::German, QLocale::Germany)), "7,2");
}

} // namespace
} // namespace vantrel::mainwindow::test
