// The message codec between the simulator client and vantrel-devsim:
// every message survives a round trip, and malformed bytes are refused.

#include "platform/usb/SimWire.h"

#include <gtest/gtest.h>

namespace vantrel::platform::simwire {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(SimWire, EveryMessageSurvivesARoundTrip)
{
    // The values sit at edges where a codec could slip: negative IDs, the largest 32-bit ID, data
    // of no bytes. A new message type is covered only once it has an entry here.
    const std::vector<Body> bodies = {
        ListDevices{},
        DeviceList{{1, -2, 2147483647}},
        Open{-5},
        Opened{-1},
        Write{3, Bytes(16, 0xAB)},
        Written{true},
        Read{4, 11, 500},
        ReadData{{0xF0, 0x02}},
        ReadData{{}},
        Cancel{4},
        Close{4},
        Control{"fault no-reply,next=3"},
        ControlReply{false, "unknown command"},
        Refused{"why"},
    };
    // The fourteen bodies take 0xFFFFFFF0 to 0xFFFFFFFD, so the top bit of the sequence is set
    // throughout.
    std::uint32_t sequence = 0xFFFFFFF0U;
    for (const Body& body : bodies) {
        const Message message{sequence++, body};
        const auto decoded = decode(encode(message));
        ASSERT_TRUE(decoded.message) << decoded.error;
        EXPECT_EQ(*decoded.message, message);
    }
}

TEST(SimWire, LayoutIsFixedAndLittleEndian)
{
    // Version, type, four bytes of sequence, then the body. Each byte of both numbers differs, so
    // any swap shows.
    EXPECT_EQ(encode(Message{0x04030201, Open{0x0A0B0C0D}}),
              (Bytes{kWireVersion, 3, 0x01, 0x02, 0x03, 0x04, 0x0D, 0x0C, 0x0B, 0x0A}));
    // After the six-byte header come four bytes of handle, two of data length, then the data.
    EXPECT_EQ(encode(Message{1, Write{1, {0xF0}}}), (Bytes{kWireVersion, 5, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0xF0}));
}

TEST(SimWire, MalformedMessagesAreRefused)
{
    const Bytes good = encode(Message{7, Write{1, {1, 2, 3}}});
    struct Case {
        const char* name;
        Bytes bytes;
    };
    auto with = [&](std::size_t index, std::uint8_t value) {
        Bytes b = good;
        b[index] = value;
        return b;
    };
    Bytes longer = good;
    longer.push_back(0);
    Bytes shorter = good;
    shorter.pop_back();
    // Overwriting the last letter keeps the announced length right, leaving the NUL as the only
    // reason to refuse.
    Bytes nulText = encode(Message{1, Control{"ab"}});
    nulText.back() = 0;
    // 0x01, 0x04 is 0x0401 = 1025, and that many bytes do follow, so the refusal must come from
    // the bound and not from a length mismatch.
    Bytes tooMuchData = encode(Message{1, ReadData{}});
    tooMuchData[6] = 0x01;
    tooMuchData[7] = 0x04; // 1025 bytes announced
    tooMuchData.resize(tooMuchData.size() + 1025, 0);
    Bytes oversized(kMaxMessageSize + 1, 0);
    oversized[0] = kWireVersion;
    oversized[1] = static_cast<std::uint8_t>(Type::Control);

    // In good, byte 10 is the low byte of the data length. The last row's time-out is 0xEA61 =
    // 60001 ms.
    const Case cases[] = {
        {"empty", {}},
        {"header only partly", {kWireVersion, 5, 7}},
        {"other wire version", with(0, 2)},
        {"unknown type 0", with(1, 0)},
        {"unknown type 99", with(1, 99)},
        {"a byte too many", longer},
        {"a byte too few", shorter},
        {"length says more than there is", with(10, 200)},
        {"text with a NUL", nulText},
        {"data above its bound", tooMuchData},
        {"longer than any message", oversized},
        {"read of more than the bound", Bytes{kWireVersion, 7, 1, 0, 0, 0, 1, 0, 0, 0, 0x01, 0x04, 1, 0, 0, 0}},
        {"read time-out above the bound", Bytes{kWireVersion, 7, 1, 0, 0, 0, 1, 0, 0, 0, 11, 0, 0x61, 0xEA, 0, 0}},
    };
    for (const auto& c : cases) {
        // A row whose changed byte already had that value is still a valid message, so it is
        // passed over.
        if (c.bytes == good)
            continue;
        const auto d = decode(c.bytes);
        EXPECT_FALSE(d.message) << c.name;
        EXPECT_FALSE(d.error.empty()) << c.name;
    }
    Bytes flag = encode(Message{1, Written{true}});
    // The last byte is the flag; 2 is refused, not read as true.
    flag.back() = 2;
    EXPECT_FALSE(decode(flag).message);
    Bytes list = encode(Message{1, DeviceList{{1}}});
    list[6] = 2; // two IDs announced, one there
    EXPECT_FALSE(decode(list).message);
}

TEST(SimWire, EncodingKeepsBodiesWithinTheirBounds)
{
    // What encode() gives is always accepted: over-long bodies are cut.
    const auto write = decode(encode(Message{1, Write{1, Bytes(5000, 1)}}));
    ASSERT_TRUE(write.message);
    EXPECT_EQ(std::get<Write>(write.message->body).data.size(), kMaxData);
    // Both numbers fit their parameters but exceed the bounds, so encode() lowers each to its
    // limit.
    const auto read = decode(encode(Message{1, Read{1, 65535, 4000000000U}}));
    ASSERT_TRUE(read.message);
    EXPECT_EQ(std::get<Read>(read.message->body).maxLength, kMaxData);
    EXPECT_EQ(std::get<Read>(read.message->body).timeoutMs, kMaxTimeoutMs);
    const auto text = decode(encode(Message{1, ControlReply{true, std::string(10000, 'x')}}));
    ASSERT_TRUE(text.message);
    EXPECT_EQ(std::get<ControlReply>(text.message->body).text.size(), kMaxText);
    // A ControlReply with its text cut to kMaxText fills kMaxMessageSize exactly, so the two
    // constants must change together.
    EXPECT_EQ(encode(Message{1, ControlReply{true, std::string(10000, 'x')}}).size(), kMaxMessageSize);
}

TEST(SimWire, TheSequenceOfARefusedMessageCanStillBeRead)
{
    Bytes b = encode(Message{0x11223344, Open{1}});
    // The extra byte spoils the body only; the header with the sequence stays whole.
    b.push_back(0);
    EXPECT_FALSE(decode(b).message);
    EXPECT_EQ(peekSequence(b), 0x11223344U);
    // Two bytes end before the sequence begins. The next case has a full header, but its version
    // is unknown, so no sequence is given.
    EXPECT_FALSE(peekSequence(Bytes{kWireVersion, 3}));
    EXPECT_FALSE(peekSequence(Bytes{9, 3, 0, 0, 0, 0}));
}

} // namespace
} // namespace vantrel::platform::simwire
