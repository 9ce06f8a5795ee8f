// The write side of the main window against a simulated device: the write
// of everything frame by frame, the wait after the reset and its progress
// bar, a fault at each exchange in turn (never a success message, what
// failed named, no reset after a transfer cut short), and each single
// write with the checks that keep a value its field cannot hold from being
// written.

#include "tests/mainwindow/MainLogicFixture.h"

#include <gmock/gmock.h>

namespace vantrel::mainwindow::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Fixture for a window with a program of one condition, daylight-saving rules and a delay to send.
// Messages are scripted through the prompter before the step that brings them up. requestsSent is
// expected to give only the requests since its previous call, which lets one test check several
// clicks in turn.
class SettingsWriteTest : public MainLogicTest {
protected:
    void SetUp() override
    {
        MainLogicTest::SetUp();
        build();
        continu.setValue(1); // polling on (after a first read): the write stops it
        daylightAdjustment.setText(QStringLiteral("60"));
        enableDaylightSaving.setValue(1);
        valeurManualAction.setText(QStringLiteral("300"));
        programming::Condition lundi;
        lundi.nom = QStringLiteral("Monday");
        lundi.sortie = 3;
        lundi.valeur = 1;
        lundi.temporisation = 300;
        lundi.jour = 1;
        lundi.heure = 6;
        lundi.minute = 30;
        program.add(lundi, 0);
        // Whatever the preparation put in the trace must not count among the requests of the
        // write.
        trace.clear();
    }

    // The ticks of the timer test until the wait has ended (at most ten).
    std::vector<int> waitSteps()
    {
        // The first value is read before any tick and one more follows each tick, so a wait of
        // five ticks gives six values, 0 to 5. The bound keeps a wait that never ends from hanging
        // the test.
        std::vector<int> steps{progressBar2.value()};
        for (int i = 0; i < 10 && write->enAttente(); ++i) {
            EXPECT_EQ(test.interval(), 1000);
            test.tick();
            steps.push_back(progressBar2.value());
        }
        return steps;
    }

    // One control still disabled is enough for false.
    bool allEnabled() const
    {
        for (const auto& control : attenteControls) {
            if (!control.isEnabled())
                return false;
        }
        return true;
    }
};

TEST_F(SettingsWriteTest, EcrireSendsEverythingThenResetsAndWaitsFiveSeconds)
{
    prompter.expect(QStringLiteral("Les anciennes valeurs seront écrasées"));
    write->ecrireClick();
    // ElementsAre fixes the order as well as the content, so an extra, missing or swapped request
    // fails. The reset comes last, after every setting has gone out.
    EXPECT_THAT(requestsSent(),
                ElementsAre("F0", "01", "02", "03", "1F", // the version, then the program
                            "FF 26", "FF 28", "FF 31", "FF 29", "FF 32", "FF 27", "FF 30", // daylight saving
                            "FF 9", "FF 10", "FF 20", "FF 21", "FF 22", "FF 23",          // delay, date
                            "00"));                                                       // the reset
    // Polling has to be off by now, or its requests would mix with the write and reach a device
    // that is resetting.
    EXPECT_EQ(continu.value(), 0);
    EXPECT_FALSE(timerEntree.isEnabled());
    EXPECT_TRUE(write->enAttente());
    EXPECT_TRUE(progressBar2.isVisible());
    // Two controls are sampled here; allEnabled goes through the whole list once the wait is over.
    EXPECT_FALSE(attenteControls[0].isEnabled());
    EXPECT_FALSE(attenteControls[15].isEnabled());

    // Scripted only now because this message belongs to the end of the wait, which waitSteps
    // brings about by ticking.
    prompter.expect(QStringLiteral("Programmation terminée"));
    EXPECT_THAT(waitSteps(), ElementsAre(0, 1, 2, 3, 4, 5));
    EXPECT_FALSE(progressBar2.isVisible());
    EXPECT_FALSE(test.isEnabled());
    // The two messages are the question before the write and the one at its end. The size is
    // asserted because the next line indexes the second.
    ASSERT_EQ(messages.controlsEnabledAtMessage.size(), 2U);
    EXPECT_FALSE(messages.controlsEnabledAtMessage[1]) << "enabled before the message was closed";
    EXPECT_TRUE(allEnabled());
    ASSERT_FALSE(prompter.shown().empty());
    EXPECT_EQ(prompter.shown().back().icon, services::MessageIcon::Exclamation);

    // What the device keeps: the program, the rules, the delay.
    EXPECT_EQ(device().eepromByte(9), 0x2C);
    // The delay of 300 is 0x012C: address 9 holds the low byte 0x2C and address 10 the high byte
    // 0x01.
    EXPECT_EQ(device().eepromByte(10), 0x01);
    EXPECT_EQ(device().eepromByte(27), 87);
    EXPECT_EQ(device().eepromByte(48), 3);
    // The adjustment typed in SetUp is also kept in the store, as text.
    EXPECT_EQ(store().litConf(QStringLiteral("OF_ETE_HIVER")).toString(), "60");
}

// Runs the write for each pair of fault kind and place, eighteen runs. A fault in the version or
// the program ends the write without a reset. A fault in the settings that follow is named, but
// the reset and the wait still take place.
TEST_F(SettingsWriteTest, AFaultAtEachExchangeNeverEndsInSuccessAndSaysWhatFailed)
{
    struct Case {
        const char* fault;
        const char* message; // the write's own message; empty: the link's alone
        bool reset;          // the device is reset and waited for
    };
    // Addresses 26 and 30 are the first and last of the daylight-saving writes, so both ends of
    // that group are covered. Address 10 is the second byte of the delay, and 22 lies among the
    // date bytes 20 to 23.
    const std::vector<Case> cases{
        {"cmd=0xF0", "", false},
        {"cmd=0x01", "The program was not sent whole", false},
        {"cmd=0x02", "The program was not sent whole", false},
        {"cmd=0x03", "The program was not sent whole", false},
        {"cmd=0x1F", "The program was not sent whole", false},
        {"addr=26", "the daylight-saving settings failed", true},
        {"addr=30", "the daylight-saving settings failed", true},
        {"addr=10", "the manual-action delay failed", true},
        {"addr=22", "the programming date failed", true},
    };
    for (const char* kind : {"no-reply", "bad-crc"}) {
        for (const Case& c : cases) {
            const std::string spec = std::string(kind) + "," + c.fault;
            SCOPED_TRACE(spec);
            // Each case starts from a new build, with the delay typed again and the trace emptied
            // before the fault is set.
            build();
            valeurManualAction.setText(QStringLiteral("300"));
            trace.clear();
            fault(spec);
            // The messages differ from case to case, so a standing answer replaces the script and
            // the texts are examined afterwards.
            prompter.answerUnscripted(services::MessageResult::Ok);
            write->ecrireClick();
            const auto sent = requestsSent();
            EXPECT_EQ(std::count(sent.begin(), sent.end(), "00") == 1, c.reset);
            EXPECT_EQ(write->enAttente(), c.reset);
            // Runs the wait to its end, so that a message of success would have been shown before
            // the texts are read. Where no wait began, this makes no tick.
            waitSteps();
            const auto texts = prompter.texts();
            for (const QString& text : texts)
                EXPECT_FALSE(text.contains(QStringLiteral("Programmation terminée"))) << text.toStdString();
            if (*c.message != '\0') {
                EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                        [&](const QString& t) { return t.contains(QString::fromLatin1(c.message)); }))
                    << "no message says what failed";
            }
            EXPECT_TRUE(allEnabled());
            prompter.clearShown();
            prompter.answerUnscripted(std::nullopt);
        }
    }
}

TEST_F(SettingsWriteTest, ACancelledTransferWritesNothingElse)
{
    prompter.expect(QStringLiteral("Les anciennes valeurs seront écrasées"), services::MessageResult::Cancel);
    // Disabled beforehand, so that finding it enabled afterwards shows that the cancelled write
    // enables it.
    ecrire.setEnabled(false);
    write->ecrireClick();
    // Only the version request goes out; the program and all that follows it depend on the answer
    // to the question.
    EXPECT_THAT(requestsSent(), ElementsAre("F0"));
    // Polling was on in SetUp and is not taken up again after a cancel.
    EXPECT_EQ(continu.value(), 0);
    EXPECT_TRUE(ecrire.isEnabled());
    EXPECT_FALSE(write->enAttente());
    EXPECT_FALSE(progressBar2.isVisible() && progressBar2.value() > 0);
}

TEST_F(SettingsWriteTest, DaylightSavingThatTheDeviceCannotHoldStopsTheWriteBeforeItStarts)
{
    daylightAdjustment.setText(QStringLiteral("400"));
    // Only the refusal is scripted, not the question about overwriting: the check comes before
    // both that question and the first request.
    prompter.expect(QStringLiteral("adjustment is 400"));
    write->ecrireClick();
    EXPECT_TRUE(requestsSent().empty());
    prompter.expect(QStringLiteral("adjustment is 400"));
    write->setTimeClick();
    EXPECT_TRUE(requestsSent().empty());
}

TEST_F(SettingsWriteTest, SetTimeWritesTheClockTheRulesAndTheDelay)
{
    // The largest delay that two bytes can hold, 0xFFFF, so both bytes read 0xFF below.
    valeurManualAction.setText(QStringLiteral("65535"));
    prompter.expect(QStringLiteral("Date and Time Set"));
    write->setTimeClick();
    EXPECT_THAT(requestsSent(), ElementsAre("01", "FF 26", "FF 28", "FF 31", "FF 29", "FF 32", "FF 27", "FF 30",
                                            "FF 9", "FF 10"));
    EXPECT_EQ(device().eepromByte(9), 0xFF);
    EXPECT_EQ(device().eepromByte(10), 0xFF);

    // With the clock request unanswered two messages are due, the link's own and the one that
    // names the part that failed.
    fault("no-reply,cmd=0x01");
    prompter.expect(QStringLiteral("Vantrel Absent (Time Out)"));
    prompter.expect(QStringLiteral("the clock failed"));
    write->setTimeClick();
}

TEST_F(SettingsWriteTest, TheDelayIsGuardedThenSplitLowByteFirst)
{
    struct Case {
        const char* text;
        std::uint8_t low, high;
    };
    // The delay is held between 2 and 65535: 1 becomes 2 and 70000 becomes 0xFFFF. A half goes to
    // the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
    for (const Case& c : {Case{"300", 0x2C, 0x01}, Case{"2", 0x02, 0x00}, Case{"1", 0x02, 0x00},
                          Case{"70000", 0xFF, 0xFF}, Case{"2.5", 0x02, 0x00}, Case{"3.5", 0x04, 0x00}}) {
        SCOPED_TRACE(c.text);
        valeurManualAction.onChange = {}; // as typed, before the field's guard ran
        valeurManualAction.setText(QString::fromLatin1(c.text));
        EXPECT_TRUE(write->ecritDelai());
        EXPECT_EQ(device().eepromByte(9), c.low);
        EXPECT_EQ(device().eepromByte(10), c.high);
    }
}

TEST_F(SettingsWriteTest, SerialNumbersAndTheirRefusals)
{
    struct Case {
        const char* text;
        std::vector<std::uint8_t> bytes; // empty: nothing written
        const char* message;
    };
    // The number is a signed 32-bit value stored low byte first: 2147483647 is 0x7FFFFFFF, so 0x7F
    // comes last. One more has its own message, while a number below the range and text that is no
    // number share the other.
    const std::vector<Case> cases{
        {"2147483647", {0xFF, 0xFF, 0xFF, 0x7F}, ""},
        {"-1", {0xFF, 0xFF, 0xFF, 0xFF}, ""},
        {"12.5", {12, 0, 0, 0}, ""},
        {"13.5", {14, 0, 0, 0}, ""},
        {"2147483648", {}, "Le n° de série est trop grand (> 32 bits)"},
        {"-2147483649", {}, "Le n° de série n'est pas valide"},
        {"", {}, "Le n° de série n'est pas valide"},
        {"abc", {}, "Le n° de série n'est pas valide"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        valeurNumeroSerie.setText(QString::fromLatin1(c.text));
        if (*c.message != '\0')
            prompter.expect(QString::fromUtf8(c.message));
        // A refusal must leave these four bytes as they were. The cases share one device, so the
        // first refusal finds 14, 0, 0, 0 from the case of 13.5.
        const std::vector<std::uint8_t> before(device().eeprom().begin() + 16, device().eeprom().begin() + 20);
        write->programmerClick();
        const auto sent = requestsSent();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back(), "00"); // the reset, in every case
        // Four byte writes and the reset make five requests; after a refusal the reset stands
        // alone.
        EXPECT_EQ(sent.size(), c.bytes.empty() ? 1U : 5U);
        EXPECT_THAT(std::vector<std::uint8_t>(device().eeprom().begin() + 16, device().eeprom().begin() + 20),
                    ElementsAreArray(c.bytes.empty() ? before : c.bytes));
        if (*c.message != '\0') {
            ASSERT_FALSE(prompter.shown().empty());
            EXPECT_EQ(prompter.shown().back().icon, services::MessageIcon::None);
        }
        clock.advance(std::chrono::seconds(5)); // the device is back from its reset
    }
}

TEST_F(SettingsWriteTest, TheBatteryThresholdAndItsRefusals)
{
    minBat.setText(QStringLiteral("7.2"));
    write->ecritSeuilBatterie();
    EXPECT_THAT(requestsSent(), ElementsAre("FF 45", "FF 46"));
    // By the scale that turns 400 V into 42304, 105.76 for a volt, 7.2 V gives 761, which is
    // 0x02F9 with its low byte at address 45.
    EXPECT_EQ(device().eepromByte(45), 0xF9);
    EXPECT_EQ(device().eepromByte(46), 0x02);

    for (const char* text : {"sept", "400"}) { // 400 V gives 42304, beyond the signed word the read shows
        SCOPED_TRACE(text);
        minBat.setText(QString::fromLatin1(text));
        // The focus count runs on from one refusal to the next, so it is taken before each and
        // must rise by exactly one.
        const int focus = minBat.focusCount();
        prompter.expect(QStringLiteral("erreur de saisie"));
        write->ecritSeuilBatterie();
        EXPECT_TRUE(requestsSent().empty());
        EXPECT_TRUE(minBat.allSelected());
        EXPECT_EQ(minBat.focusCount(), focus + 1);
    }
}

TEST_F(SettingsWriteTest, CountersShowZeroOnlyOnceTheirWriteSucceeded)
{
    for (std::size_t i = 0; i < 5; ++i)
        ctnText[i].setText(QStringLiteral("9"));
    // Address 42 belongs to the third counter: it alone keeps its 9, and the writes after it still
    // go out, up to address 44 and the closing FB.
    fault("no-reply,addr=42");
    prompter.expect(QStringLiteral("Vantrel Absent (Time Out)"));
    write->razCtnClick();
    const auto sent = requestsSent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), "FB");
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "FF 44"), 1);
    // The outer parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_THAT((std::vector<QString>{ctnText[0].text(), ctnText[1].text(), ctnText[2].text(), ctnText[3].text(),
                                      ctnText[4].text()}),
                ElementsAre("0", "0", "9", "0", "0"));
}

} // namespace
} // namespace vantrel::mainwindow::test
