#include "platform/usb/SimWire.h"

#include <algorithm>
#include <type_traits>

namespace vantrel::platform::simwire {

namespace {

class Writer {
public:
    void u8(std::uint8_t v) { bytes.push_back(v); }
    void u16(std::uint16_t v)
    {
        u8(static_cast<std::uint8_t>(v & 0xFFU));
        u8(static_cast<std::uint8_t>(v >> 8U));
    }
    void u32(std::uint32_t v)
    {
        for (unsigned i = 0; i < 4; ++i)
            u8(static_cast<std::uint8_t>(v >> (8U * i)));
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void data(std::span<const std::uint8_t> d, std::size_t max)
    {
        const std::size_t n = std::min(d.size(), max);
        u16(static_cast<std::uint16_t>(n));
        bytes.insert(bytes.end(), d.begin(), d.begin() + static_cast<std::ptrdiff_t>(n));
    }
    void text(const std::string& t)
    {
        data(std::span(reinterpret_cast<const std::uint8_t*>(t.data()), t.size()), kMaxText);
    }
    std::vector<std::uint8_t> bytes;
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> b) : bytes_(b) {}
    bool u8(std::uint8_t& v)
    {
        if (pos_ + 1 > bytes_.size())
            return false;
        v = bytes_[pos_++];
        return true;
    }
    bool u16(std::uint16_t& v)
    {
        if (pos_ + 2 > bytes_.size())
            return false;
        v = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8U));
        pos_ += 2;
        return true;
    }
    bool u32(std::uint32_t& v)
    {
        if (pos_ + 4 > bytes_.size())
            return false;
        v = 0;
        for (unsigned i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(bytes_[pos_ + i]) << (8U * i);
        pos_ += 4;
        return true;
    }
    bool i32(std::int32_t& v)
    {
        std::uint32_t u = 0;
        if (!u32(u))
            return false;
        v = static_cast<std::int32_t>(u);
        return true;
    }
    bool flag(bool& v)
    {
        std::uint8_t b = 0;
        if (!u8(b) || b > 1)
            return false;
        v = b == 1;
        return true;
    }
    bool data(std::vector<std::uint8_t>& d, std::size_t max)
    {
        std::uint16_t n = 0;
        if (!u16(n) || n > max || pos_ + n > bytes_.size())
            return false;
        d.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_), bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
        pos_ += n;
        return true;
    }
    bool text(std::string& t)
    {
        std::vector<std::uint8_t> d;
        if (!data(d, kMaxText) || std::find(d.begin(), d.end(), 0) != d.end())
            return false;
        t.assign(d.begin(), d.end());
        return true;
    }
    [[nodiscard]] bool atEnd() const { return pos_ == bytes_.size(); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

template <typename T> constexpr Type typeOf();
template <> constexpr Type typeOf<ListDevices>() { return Type::ListDevices; }
template <> constexpr Type typeOf<DeviceList>() { return Type::DeviceList; }
template <> constexpr Type typeOf<Open>() { return Type::Open; }
template <> constexpr Type typeOf<Opened>() { return Type::Opened; }
template <> constexpr Type typeOf<Write>() { return Type::Write; }
template <> constexpr Type typeOf<Written>() { return Type::Written; }
template <> constexpr Type typeOf<Read>() { return Type::Read; }
template <> constexpr Type typeOf<ReadData>() { return Type::ReadData; }
template <> constexpr Type typeOf<Cancel>() { return Type::Cancel; }
template <> constexpr Type typeOf<Close>() { return Type::Close; }
template <> constexpr Type typeOf<Control>() { return Type::Control; }
template <> constexpr Type typeOf<ControlReply>() { return Type::ControlReply; }
template <> constexpr Type typeOf<Refused>() { return Type::Refused; }

void put(Writer&, const ListDevices&) {}
void put(Writer& w, const DeviceList& m)
{
    const std::size_t n = std::min(m.ids.size(), kMaxDevices);
    w.u16(static_cast<std::uint16_t>(n));
    for (std::size_t i = 0; i < n; ++i)
        w.i32(m.ids[i]);
}
void put(Writer& w, const Open& m) { w.i32(m.uniqueId); }
void put(Writer& w, const Opened& m) { w.i32(m.handle); }
void put(Writer& w, const Write& m)
{
    w.i32(m.handle);
    w.data(m.data, kMaxData);
}
void put(Writer& w, const Written& m) { w.u8(m.ok ? 1 : 0); }
void put(Writer& w, const Read& m)
{
    w.i32(m.handle);
    w.u16(static_cast<std::uint16_t>(std::min<std::size_t>(m.maxLength, kMaxData)));
    w.u32(std::min(m.timeoutMs, kMaxTimeoutMs));
}
void put(Writer& w, const ReadData& m) { w.data(m.data, kMaxData); }
void put(Writer& w, const Cancel& m) { w.i32(m.handle); }
void put(Writer& w, const Close& m) { w.i32(m.handle); }
void put(Writer& w, const Control& m) { w.text(m.text); }
void put(Writer& w, const ControlReply& m)
{
    w.u8(m.ok ? 1 : 0);
    w.text(m.text);
}
void put(Writer& w, const Refused& m) { w.text(m.reason); }

bool get(Reader&, ListDevices&) { return true; }
bool get(Reader& r, DeviceList& m)
{
    std::uint16_t n = 0;
    if (!r.u16(n) || n > kMaxDevices)
        return false;
    m.ids.resize(n);
    for (auto& id : m.ids)
        if (!r.i32(id))
            return false;
    return true;
}
bool get(Reader& r, Open& m) { return r.i32(m.uniqueId); }
bool get(Reader& r, Opened& m) { return r.i32(m.handle); }
bool get(Reader& r, Write& m) { return r.i32(m.handle) && r.data(m.data, kMaxData); }
bool get(Reader& r, Written& m) { return r.flag(m.ok); }
bool get(Reader& r, Read& m)
{
    return r.i32(m.handle) && r.u16(m.maxLength) && m.maxLength <= kMaxData && r.u32(m.timeoutMs) &&
           m.timeoutMs <= kMaxTimeoutMs;
}
bool get(Reader& r, ReadData& m) { return r.data(m.data, kMaxData); }
bool get(Reader& r, Cancel& m) { return r.i32(m.handle); }
bool get(Reader& r, Close& m) { return r.i32(m.handle); }
bool get(Reader& r, Control& m) { return r.text(m.text); }
bool get(Reader& r, ControlReply& m) { return r.flag(m.ok) && r.text(m.text); }
bool get(Reader& r, Refused& m) { return r.text(m.reason); }

template <typename T> Decoded decodeBody(Reader& r, std::uint32_t sequence)
{
    T body;
    if (!get(r, body) || !r.atEnd())
        return {std::nullopt, "malformed message: its body does not match its type " +
                                  std::to_string(static_cast<int>(typeOf<T>()))};
    return {Message{sequence, Body(std::move(body))}, {}};
}

} // namespace

std::vector<std::uint8_t> encode(const Message& message)
{
    Writer w;
    w.u8(kWireVersion);
    std::visit(
        [&](const auto& body) {
            w.u8(static_cast<std::uint8_t>(typeOf<std::decay_t<decltype(body)>>()));
            w.u32(message.sequence);
            put(w, body);
        },
        message.body);
    return std::move(w.bytes);
}

std::optional<std::uint32_t> peekSequence(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kHeaderSize || bytes[0] != kWireVersion)
        return std::nullopt;
    Reader r(bytes.subspan(2, 4));
    std::uint32_t sequence = 0;
    r.u32(sequence);
    return sequence;
}

Decoded decode(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kHeaderSize)
        return {std::nullopt, "malformed message: " + std::to_string(bytes.size()) + " bytes, shorter than its header"};
    if (bytes.size() > kMaxMessageSize)
        return {std::nullopt, "malformed message: " + std::to_string(bytes.size()) + " bytes, longer than any message"};
    if (bytes[0] != kWireVersion)
        return {std::nullopt, "message of wire version " + std::to_string(bytes[0]) + ", expected " +
                                  std::to_string(kWireVersion)};
    const auto sequence = peekSequence(bytes).value_or(0);
    Reader r(bytes.subspan(kHeaderSize));
    switch (static_cast<Type>(bytes[1])) {
    case Type::ListDevices: return decodeBody<ListDevices>(r, sequence);
    case Type::DeviceList: return decodeBody<DeviceList>(r, sequence);
    case Type::Open: return decodeBody<Open>(r, sequence);
    case Type::Opened: return decodeBody<Opened>(r, sequence);
    case Type::Write: return decodeBody<Write>(r, sequence);
    case Type::Written: return decodeBody<Written>(r, sequence);
    case Type::Read: return decodeBody<Read>(r, sequence);
    case Type::ReadData: return decodeBody<ReadData>(r, sequence);
    case Type::Cancel: return decodeBody<Cancel>(r, sequence);
    case Type::Close: return decodeBody<Close>(r, sequence);
    case Type::Control: return decodeBody<Control>(r, sequence);
    case Type::ControlReply: return decodeBody<ControlReply>(r, sequence);
    case Type::Refused: return decodeBody<Refused>(r, sequence);
    }
    return {std::nullopt, "malformed message: unknown type " + std::to_string(bytes[1])};
}

} // namespace vantrel::platform::simwire
