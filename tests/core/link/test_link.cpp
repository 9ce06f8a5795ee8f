// The device link: frames byte for byte, the CRC and byte split, the retry
// matrix, the open and close discipline, refused requests, unusable
// handles, and the raw send and read of the old-firmware probe.

#include "core/dates/GestionDate.h"
#include "core/link/LinkBytes.h"
#include "core/protocol/DeviceProtocol.h"
#include "tests/core/link/LinkFixture.h"
#include "tests/support/PassThroughTranslator.h"
#include "tests/support/PermissionDeniedUsb.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The nine digits are the customary CRC check input, and 19255 is 0x4B37, the check value of the
// Modbus CRC-16. Results are signed 16-bit numbers: -3749 is 0xF15B, sent low byte first as the 5B
// F1 that ends the version frame.
TEST(LinkBytes, CrcAsTheProgramReportsIt)
{
    const Bytes digits{'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(core::calculeCRC(digits, digits.size()), 19255);
    const Bytes version{0xF0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x5B, 0xF1};
    EXPECT_EQ(core::calculeCRC(version, 14), -3749);
    // Data followed by its own CRC gives 0, which lets a whole frame be checked in one pass.
    EXPECT_EQ(core::calculeCRC(version, 16), 0);
    EXPECT_EQ(core::calculeCRC(version, 0), -1);     // 0xFFFF
    EXPECT_EQ(core::calculeCRC(digits, 100), 19255); // never past the buffer
}

TEST(LinkBytes, ByteSplitRoundsHalvesToEvenAndWrapsToSixteenBits)
{
    struct Case {
        double value;
        int high;
        int low;
    };
    // The value is rounded before it is split, so 255.5 becomes 256 and gives 1 and 0. Negatives
    // use two's complement: -1.5 rounds to -2, 0xFFFE, hence 255 and 254. 65536 keeps just its low
    // 16 bits, which are 0.
    const Case cases[] = {
        {-1, 255, 255}, {-256, 255, 0}, {300, 1, 44},     {65535, 255, 255}, {-32768, 128, 0},
        {2.5, 0, 2},    {3.5, 0, 4},    {255.5, 1, 0},    {-0.5, 0, 0},      {-1.5, 255, 254},
        {65536, 0, 0},  {0, 0, 0},      {-3749, 241, 91},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::poidsFort(c.value), c.high) << c.value;
        EXPECT_EQ(core::poidsFaible(c.value), c.low) << c.value;
    }
}

TEST(LinkBytes, PoidsFortEtFaible)
{
    EXPECT_EQ(core::poidsFort(-1), 255);
    EXPECT_EQ(core::poidsFaible(-1), 255);
    EXPECT_EQ(core::poidsFort(300), 1);
    EXPECT_EQ(core::poidsFaible(300), 44);
    EXPECT_EQ(core::poidsFort(256), 1);
    EXPECT_EQ(core::poidsFaible(256), 0);
}

class LinkTest : public LinkFixture {
protected:
    // n counts the payload only. The link reads n + 2 bytes, the CRC included, and reply has that
    // size whether the exchange succeeds or fails.
    bool exchange(const core::TrameRequete& request, std::size_t n, bool show = true)
    {
        return link.echangeUSB(state.usbID, request, 16, reply, n, QStringLiteral("Vantrel Absent"), show, QString());
    }

    core::TrameReponse reply;
};

TEST_F(LinkTest, RequestsGoOutByteForByteWithTheirCrc)
{
    struct Case {
        const char* name;
        core::TrameRequete request;
        const char* wire;
    };
    // Positions 14 and 15 belong to the link. They are overwritten before the byte range is
    // checked, or 999 would have the request refused as in
    // ValueOutsideAByteIsRefusedAndNothingIsSent.
    core::TrameRequete callerCrc = trame({protocol::CMD_VERSION});
    callerCrc[14] = 0x12; // replaced by the CRC, even out of byte range
    callerCrc[15] = 999;
    const Case cases[] = {
        {"version", trame({protocol::CMD_VERSION}), "F0 00 00 00 00 00 00 00 00 00 00 00 00 00 5B F1"},
        {"reset", trame({}), "00 00 00 00 00 00 00 00 00 00 00 00 00 00 AB 01"},
        {"EEPROM read of 24", trame({protocol::CMD_LIT_EEPROM, 0x18, 0x00}),
         "FE 18 00 00 00 00 00 00 00 00 00 00 00 00 75 E7"},
        {"EEPROM write (255, 255)", trame({protocol::CMD_ECRIT_EEPROM, 255, 255}),
         "FF FF FF 00 00 00 00 00 00 00 00 00 00 00 57 15"},
        {"caller's CRC bytes", callerCrc, "F0 00 00 00 00 00 00 00 00 00 00 00 00 00 5B F1"},
    };
    for (const auto& c : cases) {
        // Each case must see just its own frame. queueReply adds the CRC to the two bytes, so the
        // first attempt succeeds and there is one frame to compare.
        usb.clearRecords();
        usb.queueReply(Bytes(2, 0));
        (void)exchange(c.request, 2);
        EXPECT_THAT(usb.acceptedFramesHex(), ElementsAre(c.wire)) << c.name;
    }
}

TEST_F(LinkTest, ShortRequestIsPaddedWithZeros)
{
    // Two values for a length of 16: the missing ones count as 0, which gives the same frame as
    // the EEPROM read of 24 above. envoiTrameBrute, in contrast, refuses a list shorter than its
    // length.
    const std::vector<int> shortRequest{protocol::CMD_LIT_EEPROM, 0x18};
    usb.queueReply(Bytes(2, 0));
    EXPECT_TRUE(link.echangeUSB(1, shortRequest, 16, reply, 2, QString(), true, QString()));
    EXPECT_THAT(usb.acceptedFramesHex(), ElementsAre("FE 18 00 00 00 00 00 00 00 00 00 00 00 00 75 E7"));
}

// One scripted answer of the device per attempt.
enum class Answer { Good, Silence, BadCrc, Short, CrcPassingShort, FailedWrites };

// An exchange makes up to three attempts and ends at the first good reply. Result, flags and
// message follow from the last attempt alone: two silences and then a bad CRC report a CRC error,
// two bad CRCs and then a silence a time-out. A reply that is too short counts as a CRC error, not
// as a time-out.
TEST_F(LinkTest, RetryMatrix)
{
    struct Case {
        const char* name;
        std::vector<Answer> answers;
        // Whether the caller wants a message box; without one the flags still report the failure.
        bool show;
        bool result;
        bool timeOut;
        bool crcError;
        std::vector<QString> messages;
        int attempts;
    };
    const QString absentTimeOut = QStringLiteral("Vantrel Absent (Time Out)");
    const QString absentCrc = QStringLiteral("Vantrel Absent (CRC error)");
    const std::vector<Case> cases = {
        {"good at once", {Answer::Good}, true, true, false, false, {}, 1},
        {"three silences",
         {Answer::Silence, Answer::Silence, Answer::Silence},
         true,
         false,
         true,
         false,
         {absentTimeOut},
         3},
        {"three bad CRCs", {Answer::BadCrc, Answer::BadCrc, Answer::BadCrc}, true, false, false, true, {absentCrc}, 3},
        {"fail, fail, good", {Answer::Silence, Answer::BadCrc, Answer::Good}, true, true, false, false, {}, 3},
        {"show False", {Answer::Silence, Answer::Silence, Answer::Silence}, false, false, true, false, {}, 3},
        {"show False, bad CRCs", {Answer::BadCrc, Answer::BadCrc, Answer::BadCrc}, false, false, false, true, {}, 3},
        {"three short replies",
         {Answer::Short, Answer::Short, Answer::Short},
         true,
         false,
         false,
         true,
         {absentCrc},
         3},
        {"short reply whose zero padding passes the CRC",
         {Answer::CrcPassingShort, Answer::CrcPassingShort, Answer::CrcPassingShort},
         true,
         false,
         false,
         true,
         {absentCrc},
         3},
        {"short, then good", {Answer::Short, Answer::Good}, true, true, false, false, {}, 2},
        {"bad CRC last: the last attempt names the failure",
         {Answer::Silence, Answer::Silence, Answer::BadCrc},
         true,
         false,
         false,
         true,
         {absentCrc},
         3},
        {"silence last",
         {Answer::BadCrc, Answer::BadCrc, Answer::Silence},
         true,
         false,
         true,
         false,
         {absentTimeOut},
         3},
        {"every write fails",
         {Answer::FailedWrites, Answer::FailedWrites, Answer::FailedWrites},
         true,
         false,
         true,
         false,
         {absentTimeOut},
         3},
    };
    const Bytes payload{0x00, 2, 12, 71, 0, 1, 124, 1, 3}; // a version reply, n = 9
    const Bytes good = withCrc(payload);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUsb device;
        ScriptedPrompter boxes;
        core::ConnectionState flags;
        VirtualClock time;
        core::MultiUsb multi(device, flags, time, boxes);
        // Answers a box that no case scripted, so that an unexpected one shows up when the texts
        // are compared below.
        boxes.answerUnscripted(services::MessageResult::Ok);
        for (Answer a : c.answers) {
            // Short drops the last of the 11 bytes. CrcPassingShort sends 7 + 2 = 9: the CRC is 0
            // after them and further zero bytes leave it at 0, so nothing but the number of bytes
            // received can tell that the reply is incomplete.
            switch (a) {
            case Answer::Good: device.queueRawReply(good); break;
            case Answer::Silence: device.queueSilence(); break;
            case Answer::BadCrc: device.queueBadCrc(payload); break;
            case Answer::Short: device.queueRawReply(Bytes(good.begin(), good.end() - 1)); break;
            case Answer::CrcPassingShort:
                // Seven payload bytes and their CRC: with two zero bytes added
                // the CRC over eleven bytes is still 0.
                device.queueRawReply(withCrc(Bytes(payload.begin(), payload.begin() + 7)));
                break;
            // Uses up the write tries of one attempt. The case still expects three reads, so a
            // failed write does not skip the read, and the exchange ends as a time-out.
            case Answer::FailedWrites: device.failNextWrites(core::MultiUsb::kWriteAttempts); break;
            }
        }
        flags.timeOut = true; // left over from an earlier failure: every attempt clears it
        flags.crcError = true;
        core::TrameReponse out;
        const bool result = multi.echangeUSB(1, trame({protocol::CMD_VERSION}), 16, out, 9,
                                             QStringLiteral("Vantrel Absent"), c.show, QString());
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(flags.timeOut, c.timeOut);
        EXPECT_EQ(flags.crcError, c.crcError);
        EXPECT_EQ(boxes.texts(), c.messages);
        EXPECT_EQ(device.count("read"), c.attempts);
        // One handle for writing and one for reading in each attempt, all closed again even when
        // the exchange fails.
        EXPECT_EQ(device.count("open"), 2 * c.attempts);
        EXPECT_EQ(device.openHandles(), 0U);
        // A failed exchange hands back n + 2 = 11 zeros, so no part of a bad reply reaches the
        // caller.
        EXPECT_EQ(out, result ? good : Bytes(11, 0));
    }
}

TEST_F(LinkTest, FailureBoxCarriesTheDateAndTimeAndTheTitle)
{
    usb.queueSilence(3);
    prompter.expect(QStringLiteral("Vantrel Absent (Time Out)"));
    EXPECT_FALSE(exchange(trame({protocol::CMD_VERSION}), 9));
    ASSERT_EQ(prompter.count(), 1U);
    const auto& box = prompter.shown()[0];
    // The title is the date and time, a blank and the caller's title; an empty one leaves the
    // blank at the end. The text follows the locale of the region given to the link, not the
    // default locale.
    EXPECT_EQ(box.title, core::texteDateHeure(clock.now(), region.locale()) + u' ');
    EXPECT_TRUE(box.title.startsWith(QStringLiteral("15/01/2024 09:00:")));
    EXPECT_EQ(box.buttons, services::MessageButtons::Ok);
    EXPECT_EQ(box.icon, services::MessageIcon::None);

    usb.queueSilence(3);
    prompter.expect(QStringLiteral("X (Time Out)"));
    EXPECT_FALSE(link.echangeUSB(1, trame({protocol::CMD_VERSION}), 16, reply, 9, QStringLiteral("X"), true,
                                 QStringLiteral("Title")));
    EXPECT_TRUE(prompter.shown()[1].title.endsWith(QStringLiteral(" Title")));
}

TEST_F(LinkTest, EachAttemptOpensTwiceWritesReadsAndCloses)
{
    usb.queueReply(Bytes(2, 0x2A));
    ASSERT_TRUE(exchange(trame({protocol::CMD_LIT_VALEUR, 2}), 2));
    // Handle 1 writes and handle 2 reads. The read asks for 4 bytes, 2 of payload and 2 of CRC.
    // After a reply the read handle is cancelled before it is closed, and the write handle is
    // closed last.
    EXPECT_THAT(usb.events(),
                ElementsAre("open 1 -> 1", "open 1 -> 2", "write 1 FC 02 00 00 00 00 00 00 00 00 00 00 00 00 50 BF",
                            "read 2 4 -> 4", "cancel 2", "close 2", "close 1"));
    EXPECT_THAT(clock.sleeps(), ElementsAre(10ms, 10ms)); // before the write, before the read
    EXPECT_THAT(usb.readTimeouts(), ElementsAre(core::MultiUsb::kDefaultReadTimeout));
    // 0 stands for no handle, unlike kInvalidHandle, which a failed open leaves behind.
    EXPECT_EQ(link.handleEcriture(), 0);
    EXPECT_EQ(link.handleLecture(), 0);
    EXPECT_FALSE(state.busy());
}

TEST_F(LinkTest, NoReplyClosesBothHandlesAtOnce)
{
    usb.queueSilence(3);
    link.setReadTimeout(250ms);
    prompter.answerUnscripted(services::MessageResult::Ok);
    EXPECT_FALSE(exchange(trame({protocol::CMD_VERSION}), 9));
    const std::vector<std::string> attempt = {"read 2 11 -> 0", "close 2", "close 1"};
    const auto& ev = usb.events();
    ASSERT_EQ(ev.size(), 3U * 6U); // open, open, write, read, close, close; no cancel after silence
    // Skips the open, open and write of the first attempt and compares the rest: silence leads
    // straight to the two closes.
    EXPECT_EQ(std::vector<std::string>(ev.begin() + 3, ev.begin() + 6), attempt);
    EXPECT_EQ(usb.count("cancel"), 0);
    EXPECT_THAT(usb.readTimeouts(), ElementsAre(250ms, 250ms, 250ms));
    EXPECT_EQ(clock.totalSlept(), 60ms); // two pauses per attempt, none between attempts
}

TEST_F(LinkTest, ValueOutsideAByteIsRefusedAndNothingIsSent)
{
    // The message counts bytes from 0: the bad value is at index 2, after the command and the 1.
    for (int bad : {256, -1, 511}) {
        SCOPED_TRACE(bad);
        usb.clearRecords();
        prompter.expect(QStringLiteral("byte 2 would be %1").arg(bad));
        // Cleared so that the flag left by the previous value cannot pass for this one's.
        state.timeOut = false;
        EXPECT_FALSE(exchange(trame({protocol::CMD_ECRIT_EEPROM, 1, bad}), 2));
        EXPECT_TRUE(state.timeOut);
        EXPECT_FALSE(state.crcError);
        // The range is checked before the first open, and a refusal is not retried.
        EXPECT_THAT(usb.events(), IsEmpty());
        EXPECT_EQ(reply, Bytes(4, 0));
    }
    // No box when the caller asked for none; the flags still tell.
    state.timeOut = false;
    EXPECT_FALSE(exchange(trame({300}), 8, false));
    EXPECT_TRUE(state.timeOut);
    EXPECT_THAT(usb.events(), IsEmpty());
    // The raw and plain sends refuse alike.
    EXPECT_FALSE(link.envoiTrame(std::vector<int>{0xF0, 256}, 16));
    EXPECT_FALSE(link.envoiTrameBrute(std::vector<int>{0xF0, -3}, 2));
    EXPECT_EQ(usb.count("write"), 0);
}

TEST_F(LinkTest, HandleThatCouldNotBeOpenedIsNeverUsed)
{
    usb.queueReply(Bytes(2, 7));
    {
        // Only the second open of the first attempt fails.
        ScriptedUsb device;
        core::MultiUsb multi(device, state, clock, prompter);
        EXPECT_TRUE(multi.ouvreUSB(1));
        multi.fermeUSB();
        // One failed open leaves the write handle invalid and the read handle real. ouvreUSB
        // returns false, yet fermeUSB must still be called to release the handle that did open.
        device.failNextOpens(1);
        EXPECT_FALSE(multi.ouvreUSB(1));
        EXPECT_EQ(multi.handleEcriture(), platform::kInvalidHandle);
        EXPECT_GT(multi.handleLecture(), 0);
        multi.fermeUSB();
        EXPECT_EQ(multi.handleEcriture(), 0);
        EXPECT_EQ(device.openHandles(), 0U);
        EXPECT_EQ(device.misuses(), 0);
    }
    // The first attempt cannot open the device, the second can.
    usb.failNextOpens(2);
    // Two failures cover both opens of the first attempt, which then neither writes nor reads; the
    // second attempt opens normally and takes the reply queued at the top.
    ASSERT_TRUE(exchange(trame({protocol::CMD_LIT_VALEUR, 0}), 2));
    EXPECT_EQ(usb.count("write"), 1); // nothing was written in the attempt that could not open
    EXPECT_EQ(usb.count("read"), 1);
    EXPECT_EQ(usb.misuses(), 0);
    EXPECT_EQ(reply[1], 7);

    // A device that is not attached: three time-outs, no byte sent.
    state.usbID = 99;
    prompter.expect(QStringLiteral("(Time Out)"));
    usb.clearRecords();
    EXPECT_FALSE(exchange(trame({protocol::CMD_VERSION}), 9));
    EXPECT_TRUE(state.timeOut);
    // Three attempts of two opens each: a device that is not there is tried again like a silent
    // one.
    EXPECT_EQ(usb.count("open"), 6);
    EXPECT_EQ(usb.count("write"), 0);
    EXPECT_EQ(usb.misuses(), 0);
}

// A device that the system lists but that this user may not open: the
// exchange fails as a time-out, so every caller stops as before, but the
// user is told once what to do, not that the device is absent.
TEST_F(LinkTest, DeviceThatMayNotBeOpenedIsReportedOnceWithItsFix)
{
    ScriptedUsb devices({1, 2});
    PermissionDeniedUsb denying(devices);
    PassThroughTranslator translator;
    translator.add(QStringLiteral("Français"), QString::fromLatin1(core::MultiUsb::kAccessDenied),
                   QStringLiteral("Accès refusé."));
    QString language = QStringLiteral("English");
    core::MultiUsb multi(denying, state, clock, prompter, region);
    // language is captured by reference, so the assignment further down changes the texts without
    // another setTexts.
    multi.setTexts(services::Texts(translator, [&] { return language; }));
    devices.setResponder([](std::int32_t, const Bytes&) { return withCrc(Bytes(2, 0)); });
    const auto ask = [&](std::int32_t id, bool show = true) {
        return multi.echangeUSB(id, trame({protocol::CMD_LIT_VALEUR, 0}), 16, reply, 2,
                                QStringLiteral("Vantrel Absent"), show, QString());
    };
    denying.deny(2);

    // A read sequence: the first request tells, the next ones do not.
    prompter.expect(QStringLiteral("Vantrel cannot be opened: access denied.\nNo permission to open the USB device: "
                                   "install the udev rule"));
    // Four refused requests against one scripted box: the link notes which device it has already
    // told about.
    for (int request = 0; request < 4; ++request) {
        state.timeOut = false;
        EXPECT_FALSE(ask(2)) << request;
        EXPECT_TRUE(state.timeOut) << request;
        EXPECT_FALSE(state.crcError) << request;
        EXPECT_EQ(reply, Bytes(4, 0));
    }
    EXPECT_EQ(prompter.count(), 1U);
    // A refusal is retried like another failed open: 4 requests, 2 handles, kAttempts attempts
    // each.
    EXPECT_EQ(denying.refusals(), 4 * 2 * core::MultiUsb::kAttempts);
    EXPECT_EQ(devices.count("write"), 0);
    // The first 10 characters are the dd/MM/yyyy date; the time is left out because the clock may
    // have moved on since the box was shown.
    EXPECT_TRUE(prompter.shown()[0].title.startsWith(core::texteDateHeure(clock.now(), region.locale()).left(10)));

    // Another device is told apart, and answers.
    prompter.expect(QStringLiteral("access denied"));
    denying.deny(1);
    // The note is kept per device: the one for 2 does not silence the first refusal of 1.
    EXPECT_FALSE(ask(1));
    denying.deny(1, false);
    EXPECT_TRUE(ask(1));

    // A new scan tells again, in the current language.
    multi.forgetReportedDenials();
    language = QStringLiteral("Français");
    prompter.expect(QStringLiteral("Accès refusé.\nNo permission"));
    // The link's own line is translated; the line from the USB layer stays as it is. The second
    // ask has no box scripted, since the new note already holds.
    EXPECT_FALSE(ask(2));
    EXPECT_FALSE(ask(2));

    // Once the device could be opened, a new refusal is told again; without
    // a box asked for, nothing is told and nothing is noted.
    denying.deny(2, false);
    EXPECT_TRUE(ask(2));
    denying.deny(2);
    // If this refusal without a box were noted, the next one would stay silent and its scripted
    // box would remain pending.
    EXPECT_FALSE(ask(2, false));
    prompter.expect(QStringLiteral("Accès refusé."));
    EXPECT_FALSE(ask(2));
    EXPECT_EQ(prompter.count(), 4U);
    EXPECT_EQ(prompter.pending(), 0U);
}

TEST_F(LinkTest, RawSendAndReadOfTheOldVersionRequest)
{
    // Twelve bytes without a CRC: the raw send puts them on the wire as they are, unlike
    // echangeUSB, which completes the frame to 16.
    std::vector<int> old(12, 0);
    old[0] = 0xF0;
    usb.queueRawReply(Bytes{0, 2, 12, 65, 0, 9, 9}); // no CRC, not checked
    state.crcError = true;
    // Around raw calls the caller opens and closes the link itself: ouvreUSB first, and fermeUSB
    // once a reply has been read.
    ASSERT_TRUE(link.ouvreUSB(1));
    EXPECT_TRUE(link.envoiTrameBrute(old, 12));
    EXPECT_THAT(clock.sleeps(), IsEmpty()); // the probe pauses itself
    EXPECT_THAT(link.litTrameBrute(7), ElementsAre(0, 2, 12, 65, 0, 9, 9));
    EXPECT_FALSE(state.timeOut);
    EXPECT_TRUE(state.crcError); // untouched
    link.fermeUSB();
    EXPECT_THAT(usb.acceptedFramesHex(), ElementsAre("F0 00 00 00 00 00 00 00 00 00 00 00"));

    // A request shorter than its length is not sent.
    EXPECT_FALSE(link.envoiTrameBrute(std::vector<int>{0xF0}, 12));

    // Fewer bytes than asked: as read, the rest 0.
    ASSERT_TRUE(link.ouvreUSB(1));
    usb.queueRawReply(Bytes{1, 2, 3});
    EXPECT_TRUE(link.envoiTrameBrute(old, 12));
    EXPECT_THAT(link.litTrameBrute(7), ElementsAre(1, 2, 3, 0, 0, 0, 0));

    // No reply: time-out, both handles closed at once.
    usb.queueSilence();
    EXPECT_TRUE(link.envoiTrameBrute(old, 12));
    EXPECT_THAT(link.litTrameBrute(7), ElementsAre(0, 0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(state.timeOut);
    // The silent read has closed both handles itself, so the link is opened again below without a
    // fermeUSB.
    EXPECT_EQ(link.handleLecture(), 0);
    EXPECT_EQ(usb.openHandles(), 0U);

    // While timeOut is set nothing is read.
    ASSERT_TRUE(link.ouvreUSB(1));
    // ouvreUSB does not clear timeOut, which is still set from the silence above; until it is
    // cleared, both reads return zeros at once.
    usb.clearRecords();
    EXPECT_THAT(link.litTrameBrute(7), ElementsAre(0, 0, 0, 0, 0, 0, 0));
    // Four zeros for 2, since litTrame adds room for the CRC; litTrameBrute returns just the 7
    // bytes asked for.
    EXPECT_THAT(link.litTrame(2), ElementsAre(0, 0, 0, 0));
    EXPECT_EQ(usb.count("read"), 0);
}

TEST_F(LinkTest, BusyDuringTheExchangeAndItsMessageBox)
{
    // Looks at the state from inside message, that is, while the box is open. busyInBox starts as
    // false, so the test also fails if no box is shown.
    struct BusyPrompter final : services::Prompter {
        explicit BusyPrompter(core::ConnectionState& s) : state(s) { }
        services::MessageResult message(const QString&, const QString&, services::MessageButtons,
                                        services::MessageIcon) override
        {
            busyInBox = state.busy();
            return services::MessageResult::Ok;
        }
        core::ConnectionState& state;
        bool busyInBox = false;
    } boxes(state);
    core::MultiUsb multi(usb, state, clock, boxes);
    usb.queueSilence(3);
    EXPECT_FALSE(multi.echangeUSB(1, trame({protocol::CMD_VERSION}), 16, reply, 9, QStringLiteral("A"), true, {}));
    EXPECT_TRUE(boxes.busyInBox);
    EXPECT_FALSE(state.busy());
    {
        // Busy for as long as the scope object lives, with no exchange running; the state falls
        // back when the block ends.
        const core::BusyScope sequence(state);
        EXPECT_TRUE(state.busy());
    }
    EXPECT_FALSE(state.busy());
}

} // namespace
} // namespace vantrel::test
