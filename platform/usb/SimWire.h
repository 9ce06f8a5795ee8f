#pragma once

// The messages between the simulator client (the USB device library of the
// programs when VANTREL_USB=sim:<socket>) and the device simulator
// vantrel-devsim, over a Unix-domain SOCK_SEQPACKET socket: one message per
// packet. Both sides use this codec and nothing else.
//
// Cancel and Close are not answered: the client goes on at once, and the
// simulator handles them before the client's next request.
//
// Every message starts with a 6-byte header: the wire version, the message
// type and a 32-bit sequence number (little-endian) that the answer
// repeats. The body of each type has a fixed layout, integers
// little-endian; a message whose size, version, type, flag or length field
// does not match exactly is refused as a whole.
//
//   ListDevices   -                          -> DeviceList  u16 n, n x i32 unique ID
//   Open          i32 unique ID              -> Opened      i32 handle (-1: cannot be opened)
//   Write         i32 handle, u16 n, n bytes -> Written     u8 ok (0 or 1)
//   Read          i32 handle, u16 max,       -> ReadData    u16 n, n bytes (n <= max; 0: no reply)
//                 u32 time-out in ms
//   Cancel        i32 handle                 (no answer)
//   Close         i32 handle                 (no answer)
//   Control       u16 n, n bytes of text     -> ControlReply u8 ok, u16 n, n bytes of text
//   (any)                                    -> Refused     u16 n, n bytes of text: why

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace vantrel::platform::simwire {

inline constexpr std::uint8_t kWireVersion = 1;
inline constexpr std::size_t kHeaderSize = 6;
inline constexpr std::size_t kMaxData = 1024;      // bytes of one write or read
inline constexpr std::size_t kMaxDevices = 256;    // unique IDs in one list
inline constexpr std::size_t kMaxText = 4096;      // control texts
inline constexpr std::uint32_t kMaxTimeoutMs = 60000;
// The largest message of any type (a ControlReply with the longest text).
inline constexpr std::size_t kMaxMessageSize = kHeaderSize + 1 + 2 + kMaxText;

enum class Type : std::uint8_t {
    ListDevices = 1,
    DeviceList = 2,
    Open = 3,
    Opened = 4,
    Write = 5,
    Written = 6,
    Read = 7,
    ReadData = 8,
    Cancel = 9,
    Close = 10,
    Control = 12,
    ControlReply = 13,
    Refused = 14,
};

struct ListDevices {
    friend bool operator==(const ListDevices&, const ListDevices&) = default;
};
struct DeviceList {
    std::vector<std::int32_t> ids;
    friend bool operator==(const DeviceList&, const DeviceList&) = default;
};
struct Open {
    std::int32_t uniqueId = 0;
    friend bool operator==(const Open&, const Open&) = default;
};
struct Opened {
    std::int32_t handle = -1;
    friend bool operator==(const Opened&, const Opened&) = default;
};
struct Write {
    std::int32_t handle = 0;
    std::vector<std::uint8_t> data;
    friend bool operator==(const Write&, const Write&) = default;
};
struct Written {
    bool ok = false;
    friend bool operator==(const Written&, const Written&) = default;
};
struct Read {
    std::int32_t handle = 0;
    std::uint16_t maxLength = 0;
    std::uint32_t timeoutMs = 0;
    friend bool operator==(const Read&, const Read&) = default;
};
struct ReadData {
    std::vector<std::uint8_t> data;
    friend bool operator==(const ReadData&, const ReadData&) = default;
};
struct Cancel {
    std::int32_t handle = 0;
    friend bool operator==(const Cancel&, const Cancel&) = default;
};
struct Close {
    std::int32_t handle = 0;
    friend bool operator==(const Close&, const Close&) = default;
};
struct Control {
    std::string text;
    friend bool operator==(const Control&, const Control&) = default;
};
struct ControlReply {
    bool ok = false;
    std::string text;
    friend bool operator==(const ControlReply&, const ControlReply&) = default;
};
struct Refused {
    std::string reason;
    friend bool operator==(const Refused&, const Refused&) = default;
};

using Body = std::variant<ListDevices, DeviceList, Open, Opened, Write, Written, Read, ReadData, Cancel, Close, Control, ControlReply, Refused>;

struct Message {
    std::uint32_t sequence = 0;
    Body body;
    friend bool operator==(const Message&, const Message&) = default;
};

// The bytes of message. A body over its bounds (more than kMaxData bytes,
// kMaxDevices IDs or kMaxText characters) is cut to them, so the result is
// always a message that decode() accepts.
[[nodiscard]] std::vector<std::uint8_t> encode(const Message& message);

struct Decoded {
    std::optional<Message> message;
    std::string error; // why the bytes were refused
};

// The message in bytes, or why it is refused.
[[nodiscard]] Decoded decode(std::span<const std::uint8_t> bytes);

// The sequence number of bytes when they hold at least a header of this
// wire version, so that a refusal can name the message it refuses.
[[nodiscard]] std::optional<std::uint32_t> peekSequence(std::span<const std::uint8_t> bytes);

} // namespace vantrel::platform::simwire
