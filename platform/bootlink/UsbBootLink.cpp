#include "platform/bootlink/UsbBootLink.h"

#include <algorithm>
#include <limits>

namespace vantrel::platform {

std::string bootLinkErrorText(int code)
{
    switch (code) {
    case kBootNoDevice: return "the device cannot be opened";
    case kBootBadHandle: return "the connection is not open";
    case kBootBadArgument: return "a length that the buffers do not hold";
    case kBootWriteFailed: return "the request could not be sent";
    case kBootNoReply: return "no reply from the boot loader";
    case kBootBadCrc: return "the reply failed its CRC";
    case kBootStaleSequence: return "the reply answers another request";
    case kBootBadReply: return "the reply is not a boot-loader frame";
    case bootRefusal(BootReplyStatus::UnknownCommand): return "the boot loader does not know the command";
    case bootRefusal(BootReplyStatus::BadArgument): return "the boot loader refused the address or length";
    case bootRefusal(BootReplyStatus::Protected): return "the address is in the protected boot block";
    case bootRefusal(BootReplyStatus::WriteFailed): return "the written bytes do not read back";
    case bootRefusal(BootReplyStatus::EraseFailed): return "the erase failed";
    case bootRefusal(BootReplyStatus::ConfigFailed): return "the configuration byte could not be written";
    default: break;
    }
    if (code < kBootRefused)
        return "the boot loader refused the request (status " + std::to_string(kBootRefused - code) + ")";
    return code < 0 ? "boot-loader link failure " + std::to_string(code) : "no failure";
}

UsbBootLink::UsbBootLink(UsbDeviceLibrary& usb, SteadyMs now) : usb_(usb), now_(std::move(now))
{
    if (!now_)
        now_ = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now().time_since_epoch());
        };
}

UsbBootLink::~UsbBootLink()
{
    for (auto& [handle, c] : connections_)
        usb_.close(c.usb);
}

UsbBootLink::Connection* UsbBootLink::find(std::int32_t handle)
{
    const auto it = connections_.find(handle);
    return it == connections_.end() ? nullptr : &it->second;
}

std::int32_t UsbBootLink::openPIC(std::int32_t uniqueId, std::int32_t /*flags*/, std::int32_t timeoutMs)
{
    const UsbHandle usb = usb_.openDevice(uniqueId);
    if (usb == kInvalidHandle)
        return kBootNoDevice;
    // Handles count up from 1 and skip those in use, so a handle is never
    // 0 or negative and a closed one is not handed out again soon.
    auto advance = [](std::int32_t h) { return h <= 0 || h == std::numeric_limits<std::int32_t>::max() ? 1 : h + 1; };
    while (nextHandle_ <= 0 || connections_.contains(nextHandle_))
        nextHandle_ = advance(nextHandle_);
    const std::int32_t handle = nextHandle_;
    nextHandle_ = advance(handle);
    Connection c;
    c.usb = usb;
    if (timeoutMs > 0)
        c.timeout = std::chrono::milliseconds(timeoutMs);
    connections_.emplace(handle, c);
    return handle;
}

void UsbBootLink::closePIC(std::int32_t handle)
{
    const auto it = connections_.find(handle);
    if (it == connections_.end())
        return;
    usb_.cancel(it->second.usb);
    usb_.close(it->second.usb);
    connections_.erase(it);
}

std::int16_t UsbBootLink::sendRawData(std::int32_t handle, std::span<const std::uint8_t> data, std::uint8_t length)
{
    Connection* c = find(handle);
    if (c == nullptr)
        return kBootBadHandle;
    if (length > data.size())
        return kBootBadArgument;
    if (!usb_.write(c->usb, data.first(length)))
        return kBootWriteFailed;
    return length;
}

std::int16_t UsbBootLink::readRawData(std::int32_t handle, std::span<std::uint8_t> buffer, std::uint8_t& length)
{
    Connection* c = find(handle);
    if (c == nullptr)
        return kBootBadHandle;
    const std::size_t wanted = std::min<std::size_t>(length == 0 ? 255 : length, buffer.size());
    if (wanted == 0)
        return kBootBadArgument;
    const std::size_t n = usb_.read(c->usb, buffer.first(wanted), c->timeout);
    length = static_cast<std::uint8_t>(n);
    return static_cast<std::int16_t>(n);
}

std::int16_t UsbBootLink::exchange(Connection& c, BootFrameCommand command, std::span<const std::uint8_t> payload,
                                   std::chrono::milliseconds wait, std::vector<std::uint8_t>& replyPayload)
{
    std::int16_t r = kBootNoReply;
    bool stale = false;
    for (int i = 0; i < kAttempts; ++i) {
        r = attempt(c, command, payload, wait, replyPayload);
        // Only a request that got no reply of its own is sent again: a
        // refusal or a damaged reply is the boot loader's answer.
        if (r != kBootNoReply && r != kBootStaleSequence)
            return r;
        stale = stale || r == kBootStaleSequence;
    }
    return stale ? kBootStaleSequence : r;
}

std::int16_t UsbBootLink::attempt(Connection& c, BootFrameCommand command, std::span<const std::uint8_t> payload,
                                  std::chrono::milliseconds wait, std::vector<std::uint8_t>& replyPayload)
{
    const std::uint8_t sequence = sequence_++;
    if (!usb_.write(c.usb, encodeBootRequest(sequence, command, payload)))
        return kBootWriteFailed;

    const std::chrono::milliseconds deadline = now_() + wait;
    buffer_.resize(kBootMaxFrame);
    std::size_t got = 0;
    bool stale = false; // a late reply to an earlier request was dropped
    for (;;) {
        // Whole frames at the start of what came: late replies are dropped.
        while (got > 0) {
            const DecodedBootFrame reply = decodeBootReply(std::span<const std::uint8_t>(buffer_).first(got));
            if (reply.error == BootFrameError::Incomplete)
                break;
            if (reply.error == BootFrameError::BadCrc)
                return kBootBadCrc;
            if (reply.error != BootFrameError::None)
                return kBootBadReply; // not a reply frame (a wrong start byte, a length beyond any frame)
            if (reply.sequence != sequence) {
                stale = true;
                std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(reply.size),
                          buffer_.begin() + static_cast<std::ptrdiff_t>(got), buffer_.begin());
                got -= reply.size;
                continue;
            }
            if (reply.command != static_cast<std::uint8_t>(command))
                return kBootBadReply;
            if (reply.status != static_cast<std::uint8_t>(BootReplyStatus::Ok))
                return bootRefusal(static_cast<BootReplyStatus>(reply.status));
            replyPayload.assign(reply.payload.begin(), reply.payload.end());
            return 0;
        }
        const std::chrono::milliseconds left = deadline - now_();
        if (left.count() <= 0 || got == buffer_.size())
            break;
        const std::size_t n = usb_.read(c.usb, std::span(buffer_).subspan(got), left);
        if (n == 0)
            break;
        got += n;
    }
    return stale ? kBootStaleSequence : kBootNoReply;
}

std::int16_t UsbBootLink::sendGetPacket(std::int32_t handle, std::span<std::uint8_t> packet, std::uint8_t sendLength,
                                        std::uint8_t maxReply, std::uint8_t waitFactor)
{
    Connection* c = find(handle);
    if (c == nullptr)
        return kBootBadHandle;
    if (sendLength == 0 || sendLength > packet.size())
        return kBootBadArgument;
    std::vector<std::uint8_t> reply;
    const auto wait = c->timeout * std::max<int>(waitFactor, 1);
    if (const std::int16_t r = exchange(*c, BootFrameCommand::Packet, packet.first(sendLength), wait, reply); r < 0)
        return r;
    const std::size_t n = std::min({reply.size(), packet.size(), std::size_t{maxReply}});
    std::copy_n(reply.begin(), n, packet.begin());
    return static_cast<std::int16_t>(n);
}

std::int16_t UsbBootLink::blockExchange(std::int32_t handle, BootFrameCommand command, const BootRecord& record,
                                        std::span<const std::uint8_t> data, std::size_t room, std::size_t expectedReply)
{
    Connection* c = find(handle);
    if (c == nullptr)
        return kBootBadHandle;
    if (record.dataLength > room)
        return kBootBadArgument;
    const BootRecordBytes header = encodeBootRecord(record);
    std::vector<std::uint8_t> payload(header.begin(), header.end());
    payload.insert(payload.end(), data.begin(), data.end());
    if (const std::int16_t r = exchange(*c, command, payload, c->timeout, reply_); r < 0)
        return r;
    if (reply_.size() != expectedReply)
        return kBootBadReply;
    return record.dataLength;
}

std::int16_t UsbBootLink::readPIC(std::int32_t handle, const BootRecord& record, std::span<std::uint8_t> data)
{
    const std::int16_t r = blockExchange(handle, BootFrameCommand::Read, record, {}, data.size(), record.dataLength);
    if (r >= 0)
        std::copy(reply_.begin(), reply_.end(), data.begin());
    return r;
}

std::int16_t UsbBootLink::writePIC(std::int32_t handle, const BootRecord& record, std::span<const std::uint8_t> data)
{
    return blockExchange(handle, BootFrameCommand::Write, record,
                         data.first(std::min<std::size_t>(record.dataLength, data.size())), data.size(), 0);
}

} // namespace vantrel::platform
