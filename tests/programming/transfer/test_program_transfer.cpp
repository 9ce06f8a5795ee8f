// The transfer of the output program: the request bytes per day mode, the
// default state kept under the first language, the checks that refuse a
// program before anything is sent (a value that does not fit its byte, a
// program that does not fit the device), and the first failed exchange
// that stops it.

#include "programming/transfer/ProgramTransfer.h"

#include "core/clock/DeviceClock.h"
#include "core/config/MemoryListControl.h"
#include "tests/core/config/ConfigTestSupport.h"
#include "tests/programming/ProgramTestSupport.h"
#include "tests/support/PassThroughTranslator.h"
#include "tests/support/ScriptedUsb.h"
#include "tests/support/VirtualClock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace vantrel::programming {
namespace {

using core::config::MemoryListControl;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using vantrel::test::Bytes;
using vantrel::test::hexText;

// The first 14 bytes of a request: what the program chose, without the CRC.
std::string head(const Bytes& frame) { return hexText(std::span(frame).first(14)); }

// The clock request that opens each successful transfer. It stays constant because the time comes
// from a VirtualClock: day 15 is 0F and year 2024 is 18, its last two digits. FF is the flag
// ProgramTransfer hands to the clock callback.
const char* const kMahHead = "01 01 09 00 00 0F 01 18 FF 00 00 00 00 00"; // Monday 15/01/2024 09:00:00, flag 255

// A condition that passes the checks for the day code given. Fields not set here keep the defaults
// of Condition, so a test states just what it changes. Output 3 and state 1 become the second and
// fourth bytes of the condition request, "03 03 00 01".
Condition condition(std::int16_t jour)
{
    Condition c;
    c.nom = QStringLiteral("Electro Vanne Bist. 1-1");
    c.sortie = 3;
    c.valeur = 1;
    c.jour = jour;
    return c;
}

// Runs a real ProgramTransfer over a real link and request layer; the USB port, the clock, the
// translator and the prompter's answers are scripted. Members are built in declaration order and
// hold references to earlier ones, so usb, state and clock must stay above link, link above
// requests, and all of them above transfer.
class TransferTest : public core::config::testing::StoreFixture {
protected:
    // Leaves the tests with an accepting device and a deliberate trap: the first language stores
    // the default state 1, the selected one stores 0.
    void SetUp() override
    {
        StoreFixture::SetUp();
        // Output 0 has D 1 under English and D 0 under Français. A transfer that read the selected
        // language would send "02 00 00" instead of "02 00 01", so the start request shows which
        // list was used.
        writeConfig(R"(<?xml version="1.0" encoding="UTF-8"?>
<Configuration>
  <LISTES>
    <LANGUE NOM="English"><ListeSorties><ITEM><T>Valve</T><P>0</P><C>0</C><D>1</D></ITEM></ListeSorties></LANGUE>
    <LANGUE NOM="Français"><ListeSorties><ITEM><T>Vanne</T><P>0</P><C>0</C><D>0</D></ITEM></ListeSorties></LANGUE>
  </LISTES>
  <CONDITIONS/>
</Configuration>
)");
        langues.addItem(0, QStringLiteral("English"), 0);
        langues.addItem(1, QStringLiteral("Français"), 0);
        // The second language is the selected one, which is why the confirmation and the time-out
        // messages are expected in French.
        langues.setSelectedIndex(1);
        // A valid reply to whatever is asked: the command byte of the request, seven zeros and a
        // correct CRC. Tests of failures replace this responder.
        usb.setResponder([](std::int32_t, const Bytes& request) -> std::optional<Bytes> {
            return vantrel::test::withCrc(Bytes{request[0], 0, 0, 0, 0, 0, 0, 0});
        });
    }

    // For programs that pass the checks: it queues the confirmation, answered with the current
    // value of confirmation. A refused program never reaches that question, so refusal tests call
    // transfer.envoiConditions directly and queue the refusal message instead.
    ResultatEnvoi send(const Conditions& program)
    {
        prompter.expect(QStringLiteral("Les anciennes valeurs seront écrasées"), confirmation);
        return transfer.envoiConditions(program);
    }

    // The accepted frames in sending order, cut to the 14 bytes before the CRC. A repeated attempt
    // appears as a frame of its own.
    std::vector<std::string> sentHeads() const
    {
        std::vector<std::string> heads;
        for (const Bytes& frame : usb.acceptedFrames())
            heads.push_back(head(frame));
        return heads;
    }

    vantrel::test::ScriptedUsb usb;
    core::ConnectionState state;
    vantrel::test::VirtualClock clock;
    vantrel::test::PassThroughTranslator translator;
    MemoryListControl langues;
    // The user's answer to the overwrite question; send() reads it at each call, so a test can
    // change it between two transfers.
    services::MessageResult confirmation = services::MessageResult::Ok;
    // Counts the calls of the last callback given to transfer. It goes up by one when the user
    // cancels or the program is refused, and stays put after a complete transfer.
    int ecrireEnabled = 0;
    core::MultiUsb link{usb, state, clock, prompter};
    // The language is passed as a function because langues is still empty when this member is
    // built; SetUp fills it afterwards.
    core::DeviceRequests requests{link, services::Texts(translator, [this] { return langues.text(); }), clock};
    core::DeviceClock deviceClock{requests, clock};
    std::vector<std::uint8_t> flags; // of every MAH
    ProgramStore programs{store()};
    // The clock callback notes the flag and then sends the real request, so the clock frame shows
    // up among the frames in usb just as in the program.
    ProgramTransfer transfer{requests,
                             [this](std::uint8_t flag) {
                                 flags.push_back(flag);
                                 (void)deviceClock.mah(flag);
                             },
                             programs, prompter, services::Texts(translator, [this] { return langues.text(); }),
                             langues, [this] { ++ecrireEnabled; }};
};

// Pins the exact bytes for each kind of day code. No time part takes one request, a day or a
// period two, a time window three.
TEST_F(TransferTest, RequestsPerDayMode)
{
    struct Case {
        const char* name;
        Condition c;
        std::vector<std::string> requests; // after the clock and the start
    };
    // Hour 300 does not fit a byte, yet with day code 0 no time request exists to carry it, so the
    // program must still go through. The same hour under day code 11 is refused in a later test.
    Condition none = condition(0);
    none.heure = 300; // not sent, so not checked
    // The delay travels high byte first: 300 is 01 2C, in the ninth and tenth bytes, followed by
    // the day code 05. Minute 45 becomes 2D in the time request.
    Condition day = condition(5);
    day.heure = 7;
    day.minute = 45;
    day.temporisation = 300;
    // Start and end go in two requests, 1F 09 and 1F 0A, each beginning with its own day code. The
    // delay 32000 is 7D 00, near the top of the signed 16-bit range.
    Condition window = condition(11);
    window.heure = 8;
    window.plageFinJour = 11;
    window.plageFinHeure = 12;
    window.plageFinMinute = 30;
    window.plageFinSeconde = 5;
    window.temporisation = 32000;
    // A period puts its fields in another order: plageFinMinute (0F), plageFinHeure (03), then
    // hour, minute and second (08 1E 07). The delay -1 goes out as FF FF, so negative delays are
    // not refused.
    Condition cycle = condition(12);
    cycle.heure = 8;
    cycle.minute = 30;
    cycle.seconde = 7;
    cycle.plageFinHeure = 3;
    cycle.plageFinMinute = 15;
    cycle.temporisation = -1;
    // With format 1 the value is not a state: the state byte is 0 and 2.5 is not refused. With the
    // format left at its default, the same 2.5 is refused.
    Condition value = condition(0);
    value.format = 1;
    value.valeur = 2.5; // not a state: not sent
    const Case cases[] = {
        {"no time part", none, {"03 03 00 01 00 00 00 00 00 00 00 00 00 00"}},
        {"a day",
         day,
         {"03 03 00 01 00 00 00 00 01 2C 05 00 00 00", "1F 09 05 07 2D 00 00 00 00 00 00 00 00 00"}},
        {"a time window",
         window,
         {"03 03 00 01 00 00 00 00 7D 00 0B 00 00 00", "1F 09 0B 08 00 00 00 00 00 00 00 00 00 00",
          "1F 0A 0B 0C 1E 05 00 00 00 00 00 00 00 00"}},
        {"a period",
         cycle,
         {"03 03 00 01 00 00 00 00 FF FF 0C 00 00 00", "1F 0B 0F 03 08 1E 07 00 00 00 00 00 00 00"}},
        {"a value that is no state", value, {"03 03 00 00 00 00 00 00 00 00 00 00 00 00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the frames of the previous case, so that the whole list can be compared, with
        // nothing extra before or after.
        usb.clearRecords();
        Conditions program;
        program.add(c.c);
        ASSERT_EQ(send(program), ResultatEnvoi::Envoye);
        std::vector<std::string> expected{kMahHead, "02 00 01 00 00 00 00 00 00 00 00 00 00 00"};
        expected.insert(expected.end(), c.requests.begin(), c.requests.end());
        EXPECT_THAT(sentHeads(), ElementsAreArray(expected));
    }
    EXPECT_THAT(flags, ::testing::Each(255));
    EXPECT_EQ(ecrireEnabled, 0);
}

// Windows are used because each takes three requests: a number that counted requests instead of
// conditions would show. Past the clock and the start, condition k, counted from 0, begins at 2 +
// 3k, so the third is at 8 and the sixth at 17.
TEST_F(TransferTest, ConditionsAreNumberedFromZeroInProgramOrder)
{
    Conditions program;
    for (int i = 0; i < 6; ++i)
        program.add(condition(JOUR_PLAGE));
    ASSERT_EQ(send(program), ResultatEnvoi::Envoye);
    const auto heads = sentHeads();
    ASSERT_EQ(heads.size(), 20U) << "six windows take 20 exchanges";
    EXPECT_EQ(heads[2 + 3 * 2].substr(0, 8), "03 03 02") << "the third condition carries 2";
    EXPECT_EQ(heads[2 + 3 * 5].substr(0, 8), "03 03 05");
}

// An empty program is valid: both opening requests go out, no condition follows, and the link is
// no longer busy afterwards.
TEST_F(TransferTest, AnEmptyProgramSendsTheClockAndTheStart)
{
    ASSERT_EQ(send(Conditions()), ResultatEnvoi::Envoye);
    EXPECT_THAT(sentHeads(), ElementsAre(kMahHead, "02 00 01 00 00 00 00 00 00 00 00 00 00 00"))
        << "the default state is Open under English, the first language, while Français is shown";
    EXPECT_FALSE(state.busy());
}

// Two ways to stop without a write. The second also fixes the order of checks: the user is asked
// first, and only then does the recorded time-out end the transfer as NonConnecte.
TEST_F(TransferTest, CancelOrAFailedLastExchangeSendNothing)
{
    confirmation = services::MessageResult::Cancel;
    Conditions program;
    program.add(condition(0));
    EXPECT_EQ(send(program), ResultatEnvoi::Annule);
    EXPECT_EQ(ecrireEnabled, 1);
    EXPECT_TRUE(usb.writes().empty());

    confirmation = services::MessageResult::Ok;
    state.timeOut = true;
    EXPECT_EQ(send(program), ResultatEnvoi::NonConnecte);
    EXPECT_TRUE(usb.writes().empty());
    EXPECT_EQ(prompter.count(), 2U) << "no message beyond the confirmation";
}

// One bad field anywhere refuses the whole program, so the device never holds part of it.
TEST_F(TransferTest, AProgramThatCannotBeEncodedIsRefusedWholeBeforeAnythingIsSent)
{
    struct Case {
        const char* name;
        std::function<void(Conditions&)> make;
        const char* message;
    };
    // Puts the faulty condition behind a good one, so the message has to name number 2 and a check
    // of the first condition alone would fail. Day code 11 is the base because its start and end
    // times are both sent, hence both checked.
    const auto second = [](std::function<void(Condition&)> change) {
        return [change](Conditions& program) {
            program.add(condition(0));
            Condition c = condition(11);
            c.nom = QStringLiteral("Electro Vanne Bist. 1-2");
            change(c);
            program.add(c);
        };
    };
    // 0.5 and 1.4 are there because a conversion to an integer would quietly turn them into valid
    // states. In the last case plageFinMinute is reported as a start day, since that is what it
    // carries under day code 12.
    const Case cases[] = {
        {"added and never filled in", second([](Condition& c) {
             c.valeur = 4;
             c.jour = 0;
         }),
         "condition 2 (Electro Vanne Bist. 1-2) has state 4, and it must be 0 (Close) or 1 (Open)"},
        {"state 2.5", second([](Condition& c) { c.valeur = 2.5; }), "has state 2.5"},
        {"half a state", second([](Condition& c) { c.valeur = 0.5; }), "has state 0.5"},
        {"nearly open", second([](Condition& c) { c.valeur = 1.4; }), "has state 1.4"},
        {"state -1", second([](Condition& c) { c.valeur = -1; }), "has state -1"},
        {"output -1", second([](Condition& c) { c.sortie = -1; }), "has output -1, and it must lie in 0 to 255"},
        {"hour 300", second([](Condition& c) { c.heure = 300; }), "has hour 300"},
        {"end second -5", second([](Condition& c) { c.plageFinSeconde = -5; }), "has end second -5"},
        {"day code 256", second([](Condition& c) { c.jour = 256; }), "has day code 256"},
        {"start day of a period", second([](Condition& c) {
             c.jour = 12;
             c.plageFinMinute = 1000;
         }),
         "has start day 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.expect(QString::fromUtf8(c.message));
        Conditions program;
        c.make(program);
        EXPECT_EQ(transfer.envoiConditions(program), ResultatEnvoi::Refuse);
        EXPECT_THAT(prompter.shown().back().text.toStdString(), HasSubstr("Nothing was sent to the device."));
    }
    EXPECT_TRUE(usb.writes().empty());
    // Each refusal calls the callback exactly once, and nothing else in this test calls it.
    EXPECT_EQ(ecrireEnabled, static_cast<int>(std::size(cases)));
}

// The size check counts bytes, not conditions, and reports how many leading conditions fit.
TEST_F(TransferTest, AProgramThatDoesNotFitTheDeviceIsRefusedWithHowManyOfItsConditionsFit)
{
    // Records from EEPROM 48 to 254, the closing 0xFF included: 207 bytes.
    // A condition takes 13 without a time part, 23 for a day or a period,
    // 31 for a time window.
    const auto program = [](std::initializer_list<std::pair<int, std::int16_t>> runs) {
        // Builds a program from runs of (count, day code): {{5, 8}, {7, 0}} is five days followed
        // by seven conditions without a time part.
        Conditions out;
        for (const auto& [count, jour] : runs)
            for (int i = 0; i < count; ++i)
                out.add(condition(jour));
        return out;
    };
    struct Case {
        const char* name;
        Conditions program;
        const char* message; // nullptr: sent
    };
    // Sixteen conditions are one too many and the second also has state 4. The expected message is
    // about the length, so the size is checked before the states.
    Conditions badState = program({{16, 0}});
    badState.item(2)->valeur = 4;
    // The closing byte leaves 206 bytes for conditions. Five days and seven without a time part
    // take 5 x 23 + 7 x 13 = 206, an exact fit. Sixteen without a time part need 208, so 15 fit;
    // nine days need 207, so 8 fit; six windows and a period need 186 + 23 = 209, so 6 fit.
    const Case cases[] = {
        {"five days and seven without a time part fill it to the last byte", program({{5, 8}, {7, 0}}), nullptr},
        {"fifteen without a time part", program({{15, 0}}), nullptr},
        {"six windows and one without a time part", program({{6, 11}, {1, 0}}), nullptr},
        {"one more without a time part", program({{5, 8}, {8, 0}}),
         "it has 13 conditions, and the device has room for only the first 12 of them."},
        {"sixteen without a time part", program({{16, 0}}),
         "it has 16 conditions, and the device has room for only the first 15 of them."},
        {"45 days", program({{45, 3}}), "it has 45 conditions, and the device has room for only the first 8 of them."},
        {"six windows and a period", program({{6, 11}, {1, 12}}),
         "it has 7 conditions, and the device has room for only the first 6 of them."},
        {"more than a condition number can count", program({{kMaxConditions + 1, 0}}),
         "it has 257 conditions, and the device has room for only the first 15 of them."},
        {"too long, and a state that is none", std::move(badState),
         "it has 16 conditions, and the device has room for only the first 15 of them."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        usb.clearRecords();
        // Taken per case because cases that are sent leave the counter alone, so it does not
        // follow the case number.
        const int enabled = ecrireEnabled;
        if (c.message == nullptr) {
            ASSERT_EQ(send(c.program), ResultatEnvoi::Envoye);
            const auto heads = sentHeads();
            // Only condition requests start with 03; the clock starts with 01, the start with 02
            // and the time requests with 1F.
            const auto conditionRequests = std::count_if(heads.begin(), heads.end(),
                                                         [](const std::string& h) { return h.rfind("03 ", 0) == 0; });
            EXPECT_EQ(conditionRequests, c.program.count());
            continue;
        }
        prompter.expect(QStringLiteral("The program cannot be sent: ") + QString::fromUtf8(c.message));
        EXPECT_EQ(transfer.envoiConditions(c.program), ResultatEnvoi::Refuse);
        EXPECT_THAT(prompter.shown().back().text.toStdString(), HasSubstr("Nothing was sent to the device."));
        EXPECT_TRUE(usb.writes().empty()) << "no clock request, no start request";
        EXPECT_EQ(ecrireEnabled, enabled + 1);
    }
}

// A missing state counts as Close and a whole number other than 0 as Open, but a fraction or a
// text is refused rather than guessed.
TEST_F(TransferTest, TheDefaultStateIsSentAsCloseOrOpenAndOneThatCannotBeKnownIsRefused)
{
    // Replaces config.xml with a single language holding the given item. The transfer must read it
    // anew each time, since the same transfer object serves all the cases.
    const auto withState = [this](const char* item) {
        writeConfig(QByteArray(R"(<Configuration><LISTES><LANGUE NOM="English"><ListeSorties>)") + item
                    + "</ListeSorties></LANGUE></LISTES></Configuration>");
    };
    struct Case {
        const char* name;
        const char* item;
        const char* start; // the start request, or nothing when refused
        const char* message;
    };
    const Case cases[] = {
        {"Open", "<ITEM><T>Valve</T><P>0</P><C>0</C><D>1</D></ITEM>", "02 00 01", nullptr},
        {"5, Open as the device reads it", "<ITEM><T>Valve</T><P>0</P><C>0</C><D>5</D></ITEM>", "02 00 01", nullptr},
        {"no state stored", "<ITEM><T>Valve</T><P>0</P><C>0</C></ITEM>", "02 00 00", nullptr},
        {"no item for output 0", "<ITEM><T>Valve</T><P>1</P><C>0</C><D>1</D></ITEM>", "02 00 00", nullptr},
        {"a fraction", "<ITEM><T>Valve</T><P>0</P><C>0</C><D>0.5</D></ITEM>", nullptr,
         "the default state of the output is 0.5, and it must be 0 (Close) or 1 (Open)"},
        {"a text", "<ITEM><T>Valve</T><P>0</P><C>0</C><D>open</D></ITEM>", nullptr,
         "the default state of the output is open, and it must be 0 (Close) or 1 (Open)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        usb.clearRecords();
        withState(c.item);
        if (c.start != nullptr) {
            ASSERT_EQ(send(Conditions()), ResultatEnvoi::Envoye);
            // Frame 0 is the clock, so the start request is at 1, and its third byte is the
            // default state.
            EXPECT_EQ(sentHeads().at(1).substr(0, 8), c.start);
        } else {
            prompter.expect(QString::fromUtf8(c.message));
            EXPECT_EQ(transfer.envoiConditions(Conditions()), ResultatEnvoi::Refuse);
            EXPECT_TRUE(usb.writes().empty());
        }
    }

    // A config.xml that does not load: the state is unknown, never Close.
    writeConfig("<Configuration><LISTES>");
    // Two messages are due: first the one about the file that fails to load, then the refusal that
    // follows from it.
    prompter.expect(QStringLiteral("config.xml"));
    prompter.expect(QStringLiteral("the default state of the output could not be read from config.xml"));
    const int enabled = ecrireEnabled;
    EXPECT_EQ(transfer.envoiConditions(Conditions()), ResultatEnvoi::Refuse);
    EXPECT_EQ(ecrireEnabled, enabled + 1);
    usb.clearRecords();
    EXPECT_TRUE(usb.writes().empty());
}

// Checks which request is the last one sent, how often it is tried and which message the user
// gets, both for silence and for damaged replies.
TEST_F(TransferTest, TheFirstFailedExchangeStopsTheTransfer)
{
    struct Case {
        const char* name;
        bool badCrc;   // the reply keeps failing its CRC, else no reply at all
        int failingAt; // the request (counted from 0, clock first) that fails
        const char* message;
    };
    const Case cases[] = {
        {"the clock is not answered", false, 0, "Vantrel Absent (Time Out)"},
        {"the start keeps failing its CRC", true, 1, "Vantrel Absent (CRC error)"},
        {"HORAIRE_DEBUT of the second condition times out", false, 5, "Vantrel Absent (Time Out)"},
        {"HORAIRE_FIN of the second condition fails its CRC", true, 6, "Vantrel Absent (CRC error)"},
    };
    // Two windows make eight requests, numbered 0 to 7: the clock, the start, then three for each
    // condition.
    Conditions program;
    program.add(condition(11));
    program.add(condition(11));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        usb.clearRecords();
        // A fresh state, because a time-out left by the previous case would end this transfer as
        // NonConnecte before its first request.
        state = core::ConnectionState();
        int seen = 0;
        std::vector<Bytes> distinct;
        // The responder refers to variables of this pass of the loop, so it has to be set again
        // for each case.
        usb.setResponder([&](std::int32_t, const Bytes& request) -> std::optional<Bytes> {
            // A retry repeats the same bytes, so comparing with the last request counts it once.
            // This works because neighbouring requests of this program differ.
            if (distinct.empty() || distinct.back() != request) {
                distinct.push_back(request);
                ++seen;
            }
            if (seen - 1 != c.failingAt)
                return vantrel::test::withCrc(Bytes{request[0], 0, 0, 0, 0, 0, 0, 0});
            if (!c.badCrc)
                return std::nullopt;
            Bytes bad = vantrel::test::withCrc(Bytes{request[0], 0, 0, 0, 0, 0, 0, 0});
            // Flipping one bit of the last byte spoils the CRC and leaves the rest of the reply
            // intact.
            bad.back() ^= 0x01;
            return bad;
        });
        // Both messages are queued here, in the order they appear; send() would add the
        // confirmation after the failure message.
        prompter.expect(QStringLiteral("Les anciennes valeurs seront écrasées"));
        prompter.expect(QString::fromUtf8(c.message));
        EXPECT_EQ(transfer.envoiConditions(program), ResultatEnvoi::EchecExchange);
        EXPECT_EQ(static_cast<int>(distinct.size()), c.failingAt + 1) << "nothing is sent after the failed request";
        // Each request before the failing one is sent once and the failing one three times: with
        // failingAt 5 that makes 5 + 3 = 8 frames.
        EXPECT_EQ(usb.acceptedFrames().size(), static_cast<std::size_t>(c.failingAt + 3)) << "three attempts";
    }
}

} // namespace
} // namespace vantrel::programming
