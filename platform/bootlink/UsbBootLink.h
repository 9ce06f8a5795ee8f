#pragma once

// The boot-loader link over the USB device library: one USB handle per
// connection, one framed request and one reply per exchange, each reply
// checked for its start byte, CRC, sequence number and command before any
// of its bytes is used.
//
// Each exchange has one deadline for its whole reply, however many reads
// it takes. A reply that carries another sequence number answers an
// earlier request whose exchange timed out: it is dropped and the wait
// goes on. A request that got no reply of its own by the deadline is sent
// once more under a new sequence number (every boot-loader request does
// the same when done twice: PROTOCOL.md).

#include "platform/bootlink/BootLink.h"
#include "platform/usb/UsbDeviceLibrary.h"

#include <chrono>
#include <functional>
#include <map>
#include <vector>

namespace vantrel::platform {

class UsbBootLink final : public BootLink {
public:
    // A steady clock in milliseconds, for the deadlines of the exchanges.
    using SteadyMs = std::function<std::chrono::milliseconds()>;

    // now: the clock of the deadlines; the system's steady clock by default.
    explicit UsbBootLink(UsbDeviceLibrary& usb, SteadyMs now = {});
    ~UsbBootLink() override;
    UsbBootLink(const UsbBootLink&) = delete;
    UsbBootLink& operator=(const UsbBootLink&) = delete;

    [[nodiscard]] std::int32_t openPIC(std::int32_t uniqueId, std::int32_t flags, std::int32_t timeoutMs) override;
    void closePIC(std::int32_t handle) override;
    [[nodiscard]] std::int16_t sendRawData(std::int32_t handle, std::span<const std::uint8_t> data,
                                           std::uint8_t length) override;
    [[nodiscard]] std::int16_t readRawData(std::int32_t handle, std::span<std::uint8_t> buffer,
                                           std::uint8_t& length) override;
    [[nodiscard]] std::int16_t sendGetPacket(std::int32_t handle, std::span<std::uint8_t> packet,
                                             std::uint8_t sendLength, std::uint8_t maxReply,
                                             std::uint8_t waitFactor) override;
    [[nodiscard]] std::int16_t readPIC(std::int32_t handle, const BootRecord& record,
                                       std::span<std::uint8_t> data) override;
    [[nodiscard]] std::int16_t writePIC(std::int32_t handle, const BootRecord& record,
                                        std::span<const std::uint8_t> data) override;

    // Reply wait used when openPIC is given a timeout of 0 or less.
    static constexpr std::chrono::milliseconds kDefaultTimeout{150};
    // How often a request that got no reply of its own is sent in all.
    static constexpr int kAttempts = 2;

private:
    struct Connection {
        UsbHandle usb = kInvalidHandle;
        std::chrono::milliseconds timeout{kDefaultTimeout};
    };

    Connection* find(std::int32_t handle);
    // One framed request and its reply, sent again once when no reply of
    // its own came within wait; the reply's payload lands in replyPayload.
    // Returns 0 or a negative code.
    std::int16_t exchange(Connection& c, BootFrameCommand command, std::span<const std::uint8_t> payload,
                          std::chrono::milliseconds wait, std::vector<std::uint8_t>& replyPayload);
    // One attempt: the request under a new sequence number, then its reply
    // until the deadline.
    std::int16_t attempt(Connection& c, BootFrameCommand command, std::span<const std::uint8_t> payload,
                         std::chrono::milliseconds wait, std::vector<std::uint8_t>& replyPayload);

    // A block read or write: the record, then data; refuses a record whose
    // data length exceeds room, and a reply payload of another size than
    // expectedReply (left in reply_).
    std::int16_t blockExchange(std::int32_t handle, BootFrameCommand command, const BootRecord& record,
                               std::span<const std::uint8_t> data, std::size_t room, std::size_t expectedReply);

    UsbDeviceLibrary& usb_;
    SteadyMs now_;
    std::vector<std::uint8_t> reply_;
    std::vector<std::uint8_t> buffer_;
    std::map<std::int32_t, Connection> connections_;
    std::int32_t nextHandle_ = 1;
    // Shared by every connection, so that a late reply to an earlier
    // connection's request cannot pass for the answer to a new one.
    std::uint8_t sequence_ = 0;
};

} // namespace vantrel::platform
