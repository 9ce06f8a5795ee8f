// The boot-loader link over a scripted USB library: frames byte for byte,
// replies that must fail, handles, and raw data.

#include "platform/bootlink/UsbBootLink.h"
#include "tests/support/ScriptedUsb.h"

#include <gtest/gtest.h>

namespace flashwright {
namespace {

using namespace vantrel::platform;
using namespace std::chrono_literals;
using vantrel::test::Bytes;
using vantrel::test::ScriptedUsb;

// The erase packet for 0x000800 as its request frame goes out (sequence 0),
// and the boot loader's echo of it; CRCs from an independent CRC-16/MODBUS.
const Bytes kEraseRequest{0xB7, 0x00, 0x50, 0x05, 0x00, 0x03, 0x01, 0x00, 0x08, 0x00, 0xD4, 0xCA};
// A reply has one byte more than a request: after the start byte 0x7B, the sequence number and the
// command comes a status, here 0, and only then the length, low byte first. The payload therefore
// starts at index 6.
const Bytes kEraseReply{0x7B, 0x00, 0x50, 0x00, 0x05, 0x00, 0x03, 0x01, 0x00, 0x08, 0x00, 0x62, 0x3E};

// Builds a reply with the encoder of the link's own library, whereas the two frames above are
// written out and do not depend on it.
Bytes reply(std::uint8_t seq, BootFrameCommand cmd, std::vector<std::uint8_t> payload,
            BootReplyStatus status = BootReplyStatus::Ok)
{
    return encodeBootReply(seq, static_cast<std::uint8_t>(cmd), status, payload);
}

// Fixture with one open connection. The order of the members matters: link refers to usb, and the
// initializer of handle already calls link, so neither may be moved below its user.
class BootLinkTest : public ::testing::Test {
protected:
    ScriptedUsb usb;
    UsbBootLink link{usb};
    std::int32_t handle = link.openPIC(1, 0, 150);

    // Fills the packet anew on each call, so one packet can serve several exchanges. The result is
    // the number of payload bytes received, or a negative code on failure.
    std::int16_t erase(BootPacket& packet)
    {
        packet = {3, 1, 0x00, 0x08, 0x00};
        return link.sendGetPacket(handle, packet, 5, 255, 5);
    }
};

TEST_F(BootLinkTest, PacketExchangeFramesByteForByte)
{
    usb.queueRead(kEraseReply);
    BootPacket packet{};
    EXPECT_EQ(erase(packet), 5);
    ASSERT_EQ(usb.writes().size(), 1U);
    EXPECT_EQ(usb.writes()[0].bytes, kEraseRequest);
    EXPECT_EQ(packet, (BootPacket{3, 1, 0x00, 0x08, 0x00}));
    ASSERT_EQ(usb.readTimeouts().size(), 1U);
    EXPECT_EQ(usb.readTimeouts()[0], std::chrono::milliseconds(750)); // 150 ms x wait factor 5
}

TEST_F(BootLinkTest, RepliesThatMustFailNeverReachThePacket)
{
    // Index 7 is the second payload byte, so the frame keeps a sound header and length and only
    // its CRC no longer fits.
    auto badCrc = kEraseReply;
    badCrc[7] ^= 0x01;
    auto wrongStart = kEraseReply;
    wrongStart[0] = 0xB7;
    struct Case {
        const char* name;
        std::vector<Bytes> replies;
        std::int16_t code;
    };
    // The sequence number 0xFF is the one before 0 when a byte wraps round, so that reply looks
    // like a late one. A reply cut short counts as no reply, because its missing bytes never come.
    const std::vector<Case> cases = {
        {"a bad CRC", {badCrc}, kBootBadCrc},
        {"only a reply to another request",
         {reply(0xFF, BootFrameCommand::Packet, {3, 1, 0, 8, 0})},
         kBootStaleSequence},
        {"the reply to another frame command", {reply(0, BootFrameCommand::Read, {3, 1, 0, 8, 0})}, kBootBadReply},
        {"a request echoed back", {kEraseRequest}, kBootBadReply},
        {"a wrong start byte", {wrongStart}, kBootBadReply},
        {"no reply", {}, kBootNoReply},
        {"a reply cut short", {Bytes(kEraseReply.begin(), kEraseReply.end() - 3)}, kBootNoReply},
        {"a refusal",
         {reply(0, BootFrameCommand::Packet, {}, BootReplyStatus::Protected)},
         bootRefusal(BootReplyStatus::Protected)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new link for each case starts again at sequence 0, the number that the replies above
        // carry.
        ScriptedUsb u;
        UsbBootLink l(u);
        const auto h = l.openPIC(1, 0, 150);
        for (const auto& r : c.replies)
            u.queueRead(r);
        // The sixth byte lies beyond the five that are sent; 0xAA there shows any write past them,
        // and the first five show whether a failed reply was copied in.
        BootPacket packet{3, 1, 0x00, 0x08, 0x00, 0xAA};
        const auto code = l.sendGetPacket(h, packet, 5, 255, 5);
        EXPECT_EQ(code, c.code) << bootLinkErrorText(code);
        EXPECT_EQ(packet, (BootPacket{3, 1, 0x00, 0x08, 0x00, 0xAA}));
    }
}

TEST_F(BootLinkTest, RequestWithoutItsReplyIsSentOnceMore)
{
    // No reply, then a late reply to the first request and the reply to
    // the second: the late one is dropped by its sequence number.
    int written = 0;
    usb.setReadsResponder([&](const Bytes& w) {
        if (++written == 1)
            return std::vector<Bytes>{};
        // The 0xEE in the late reply would show up in the packet if that reply were taken for the
        // answer.
        return std::vector<Bytes>{reply(0, BootFrameCommand::Packet, {3, 1, 0, 8, 0xEE}),
                                  reply(w[1], BootFrameCommand::Packet, {3, 1, 0, 8, 0})};
    });
    BootPacket packet{};
    EXPECT_EQ(erase(packet), 5);
    EXPECT_EQ(packet, (BootPacket{3, 1, 0x00, 0x08, 0x00}));
    ASSERT_EQ(usb.writes().size(), 2U);
    EXPECT_EQ(usb.writes()[1].bytes[1], 1) << "sent again under the next sequence number";
    // The next exchange is not disturbed.
    usb.setReadsResponder([](const Bytes& w) {
        return std::vector<Bytes>{reply(w[1], BootFrameCommand::Packet, {3, 1})};
    });
    EXPECT_EQ(erase(packet), 2);
    EXPECT_EQ(usb.writes().size(), 3U);

    // A refusal or a damaged reply is an answer: not sent again.
    for (const Bytes& answer : {reply(3, BootFrameCommand::Packet, {}, BootReplyStatus::EraseFailed), [] {
                                    Bytes r = reply(3, BootFrameCommand::Packet, {3, 1});
                                    r.back() ^= 1;
                                    return r;
                                }()}) {
        // Sequence numbers 0 to 2 are used up by now, so the refusal has to carry 3 to count as
        // the answer. Clearing the records lets the size below count the writes of one answer
        // alone.
        usb.clearRecords();
        usb.setReadsResponder([&](const Bytes&) { return std::vector<Bytes>{answer}; });
        EXPECT_LT(erase(packet), 0);
        EXPECT_EQ(usb.writes().size(), 1U);
    }
}

TEST(BootLink, EachExchangeHasOneDeadlineForItsWholeReply)
{
    // Every read takes 100 ms of the link's clock: the second piece of a
    // reply is waited for only as long as the exchange has left.
    ScriptedUsb usb;
    // The clock is worked out from the number of reads so far: 0 ms before the first and 100 ms
    // after it. With a wait factor of 1 the deadline is 150 ms, which leaves 50 ms for the second
    // read.
    UsbBootLink link(usb, [&] { return std::chrono::milliseconds(100 * static_cast<int>(usb.readTimeouts().size())); });
    const auto h = link.openPIC(1, 0, 150);
    usb.queueRead(Bytes(kEraseReply.begin(), kEraseReply.begin() + 4));
    usb.queueRead(Bytes(kEraseReply.begin() + 4, kEraseReply.end()));
    BootPacket packet{3, 1, 0x00, 0x08, 0x00};
    EXPECT_EQ(link.sendGetPacket(h, packet, 5, 255, 1), 5);
    EXPECT_EQ(usb.readTimeouts(), (std::vector<std::chrono::milliseconds>{150ms, 50ms}));
}

TEST_F(BootLinkTest, ReplyArrivingInPiecesIsReassembled)
{
    // The first piece ends before the length field at index 4, so the link cannot yet know how
    // long the reply will be and has to keep reading.
    usb.queueRead(Bytes(kEraseReply.begin(), kEraseReply.begin() + 4));
    usb.queueRead(Bytes(kEraseReply.begin() + 4, kEraseReply.end()));
    BootPacket packet{};
    EXPECT_EQ(erase(packet), 5);
}

// The sequence number belongs to the link and not to the handle. If it went back to 0 on opening,
// a late reply from the earlier connection could pass for a new one.
TEST_F(BootLinkTest, SequenceNumbersAdvanceAcrossConnections)
{
    usb.setReadsResponder([](const Bytes& w) {
        return std::vector<Bytes>{reply(w[1], BootFrameCommand::Packet, {3, 1, 0, 8, 0})};
    });
    BootPacket packet{};
    EXPECT_EQ(erase(packet), 5);
    link.closePIC(handle);
    handle = link.openPIC(1, 0, 150);
    EXPECT_EQ(erase(packet), 5);
    ASSERT_EQ(usb.writes().size(), 2U);
    EXPECT_EQ(usb.writes()[0].bytes[1], 0);
    EXPECT_EQ(usb.writes()[1].bytes[1], 1);
}

TEST_F(BootLinkTest, ReplyLongerThanThePacketIsCutToItsRoom)
{
    // Thirteen payload bytes come in and eleven are reported, the number that went into the
    // packet.
    usb.queueRead(reply(0, BootFrameCommand::Packet, {6, 1, 2, 0, 0x30, 0x1F, 9, 9, 9, 9, 9, 9, 9}));
    BootPacket packet{6, 1, 2, 0, 0x30};
    EXPECT_EQ(link.sendGetPacket(handle, packet, 5, 255, 1), 11);
    EXPECT_EQ(packet[5], 0x1F);
}

TEST_F(BootLinkTest, BlockReadAndWrite)
{
    usb.setReadsResponder([](const Bytes& w) {
        const auto cmd = static_cast<BootFrameCommand>(w[2]);
        // Echoes the sequence and command of each request, with two data bytes for a read and an
        // empty payload for a write.
        return std::vector<Bytes>{reply(w[1], cmd, cmd == BootFrameCommand::Read ? Bytes{0x05, 0x12} : Bytes{})};
    });
    std::array<std::uint8_t, 2> id{};
    EXPECT_EQ(link.readPIC(handle, BootRecord{1, 2, 0x3FFFFE, 1, 1}, id), 2);
    EXPECT_EQ(id, (std::array<std::uint8_t, 2>{0x05, 0x12}));
    // The record takes twelve bytes, hence the length 0x0C: its first two fields, two zeros, the
    // address in four bytes from the low one up, the last two fields and two zeros. The two CRC
    // bytes are taken from the frame itself and so are not checked here.
    EXPECT_EQ(usb.writes()[0].bytes,
              (Bytes{0xB7, 0x00, 0x52, 0x0C, 0x00, 1, 2, 0, 0, 0xFE, 0xFF, 0x3F, 0x00, 1, 1, 0, 0,
                     usb.writes()[0].bytes[17], usb.writes()[0].bytes[18]}));

    std::array<std::uint8_t, 16> row{};
    row.fill(0x55);
    EXPECT_EQ(link.writePIC(handle, BootRecord{2, 16, 0x7FF0, 32, 1}, row), 16);
    // Five bytes of header, twelve of record, sixteen of data and two of CRC, 35 in all.
    ASSERT_EQ(usb.writes()[1].bytes.size(), 5U + 12U + 16U + 2U);
    EXPECT_EQ(Bytes(usb.writes()[1].bytes.begin() + 5, usb.writes()[1].bytes.begin() + 17),
              (Bytes{2, 16, 0, 0, 0xF0, 0x7F, 0, 0, 32, 1, 0, 0}));

    // One byte of room is less than the 2 and the 16 bytes that the records announce.
    std::array<std::uint8_t, 1> small{};
    EXPECT_EQ(link.readPIC(handle, BootRecord{1, 2, 0, 1, 1}, small), kBootBadArgument);
    EXPECT_EQ(link.writePIC(handle, BootRecord{2, 16, 0, 1, 1}, small), kBootBadArgument);
}

TEST_F(BootLinkTest, ReadOfTheWrongLengthIsABadReply)
{
    usb.queueRead(reply(0, BootFrameCommand::Read, {0x05}));
    // The filling shows that a reply of one byte, where two were asked for, is not copied even in
    // part.
    std::array<std::uint8_t, 2> id{0xAA, 0xAA};
    EXPECT_EQ(link.readPIC(handle, BootRecord{1, 2, 0x3FFFFE, 1, 1}, id), kBootBadReply);
    EXPECT_EQ(id[0], 0xAA);
}

// A handle has to be above zero because 0 is itself refused as a bad handle. Closing one handle
// makes it unknown, and closing a number that was never given out must not reach the USB library,
// which is why just one close is counted.
TEST_F(BootLinkTest, HandlesAreNeverZeroAndUnknownOnesFail)
{
    EXPECT_GT(handle, 0);
    const auto second = link.openPIC(1, 0, 250);
    EXPECT_GT(second, 0);
    EXPECT_NE(second, handle);
    EXPECT_EQ(link.openPIC(7, 0, 150), kBootNoDevice);
    link.closePIC(second);
    BootPacket packet{};
    EXPECT_EQ(link.sendGetPacket(second, packet, 5, 255, 1), kBootBadHandle);
    EXPECT_EQ(link.sendGetPacket(0, packet, 5, 255, 1), kBootBadHandle);
    link.closePIC(12345); // ignored
    EXPECT_EQ(usb.count("close"), 1);
}

TEST_F(BootLinkTest, FailedWriteIsReported)
{
    // Only one write is made to fail. Were it repeated like a request without a reply, the second
    // would go out and the result would be kBootNoReply instead.
    usb.failNextWrites(1);
    BootPacket packet{};
    EXPECT_EQ(erase(packet), kBootWriteFailed);
}

TEST_F(BootLinkTest, RawDataGoesOutUnframed)
{
    const std::array<std::uint8_t, 51> command{23, 0x42, 0x4C, 0x44, 2, 71, 0, 42};
    // Nine bytes are asked for, so the eight listed go out with one of the array's zeros behind
    // them. A span of four bytes cannot supply nine and is refused.
    EXPECT_EQ(link.sendRawData(handle, command, 9), 9);
    EXPECT_EQ(usb.writes()[0].bytes, (Bytes{23, 0x42, 0x4C, 0x44, 2, 71, 0, 42, 0}));
    EXPECT_EQ(link.sendRawData(handle, std::span(command).first(4), 9), kBootBadArgument);

    std::array<std::uint8_t, 257> buffer{};
    // The length goes both ways: the number of bytes wanted on the way in, the number received on
    // the way out.
    std::uint8_t length = 8;
    EXPECT_EQ(link.readRawData(handle, buffer, length), 0); // nothing came
    EXPECT_EQ(length, 0);
    usb.queueRead(Bytes{0, 2, 12, 4, 1, 2, 5, 0, 0, 0});
    length = 8;
    EXPECT_EQ(link.readRawData(handle, buffer, length), 8);
    EXPECT_EQ(length, 8);
    // Ten bytes were queued and eight wanted, so whatever is left must not run into the next read.
    usb.clearQueuedReads();
    usb.queueRead(Bytes(300, 7));
    length = 0; // as much as comes, up to 255
    EXPECT_EQ(link.readRawData(handle, buffer, length), 255);
    EXPECT_EQ(usb.readTimeouts().back(), std::chrono::milliseconds(150));
}

} // namespace
} // namespace flashwright
