#pragma once

// A USB device library for tests, driven by a script: it lists the devices
// it is given, hands out handles, records every call, and answers each
// request that it accepts with the next scripted reply (a frame, silence, a
// frame with a bad CRC, a shortened one), or through a responder function
// once the script is used up. Writes, opens and replies can be made to fail.
//
//   ScriptedUsb usb;                      // one device, unique ID 1
//   usb.queueReply({0x00, 0x2A});         // payload; the CRC is added
//   usb.queueSilence(2);                  // the next two requests: nothing
//   usb.failNextWrites(1);
//
// A reply belongs to the write that caused it: a failed write gets none,
// and closing the device's last handle drops a reply that was not read.
//
// Reads can also be queued apart from the writes, as a boot loader's
// replies come, in pieces or without a request: each read takes the next
// queued bytes, as many as fit, and leaves the rest for the next read
// (after a reply that belongs to a write, which goes first). They stay
// queued when the device is closed.
//
//   usb.queueRead(firstPiece);            // the next read hands it out
//   usb.setReadsResponder([](const Bytes& request) { return std::vector<Bytes>{reply(request)}; });

#include "platform/usb/UsbDeviceLibrary.h"
#include "tests/support/Frames.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::test {

class ScriptedUsb final : public platform::UsbDeviceLibrary {
public:
    // A reply computed from the request (nullopt: no reply).
    using Responder = std::function<std::optional<Bytes>(std::int32_t device, const Bytes& request)>;
    // The reads that a request queues, in order (none: nothing to read).
    using ReadsResponder = std::function<std::vector<Bytes>(const Bytes& request)>;

    struct Write {
        std::int32_t device;
        platform::UsbHandle handle;
        Bytes bytes;
        bool ok;
    };

    explicit ScriptedUsb(std::vector<std::int32_t> devices = {1});

    void setDevices(std::vector<std::int32_t> devices) { devices_ = std::move(devices); }

    // The script, one entry per accepted write, in order.
    void queueReply(std::initializer_list<std::uint8_t> payload) { queueRawReply(withCrc(payload)); }
    void queueReply(const Bytes& payload) { queueRawReply(withCrc(payload)); }
    void queueBadCrc(const Bytes& payload);
    void queueRawReply(Bytes frame);
    void queueSilence(int count = 1);
    // The next reply that goes out keeps only its first keep bytes.
    void shortenNextReply(std::size_t keep) { shortenNext_ = keep; }
    void failNextWrites(int count) { failWrites_ += count; }
    void failNextOpens(int count) { failOpens_ += count; }
    void setResponder(Responder responder) { responder_ = std::move(responder); }
    [[nodiscard]] std::size_t scriptLeft() const { return script_.size(); }

    // Reads apart from the writes: queued, and queued by every write that
    // goes through.
    void queueRead(Bytes bytes) { reads_.push_back(std::move(bytes)); }
    void clearQueuedReads() { reads_.clear(); }
    void setReadsResponder(ReadsResponder responder) { readsResponder_ = std::move(responder); }

    // What was done.
    [[nodiscard]] const std::vector<Write>& writes() const { return writes_; }
    [[nodiscard]] std::vector<Bytes> acceptedFrames() const; // the writes that went through
    [[nodiscard]] std::vector<std::string> acceptedFramesHex() const;
    // One line per call: "open 1 -> 3", "write 3 F0 00 ...", "read 4 11 -> 11",
    // "cancel 4", "close 4".
    [[nodiscard]] const std::vector<std::string>& events() const { return events_; }
    [[nodiscard]] int count(const std::string& call) const; // events starting with call
    [[nodiscard]] std::size_t openHandles() const;
    // Writes and reads on a handle that is not open (invalid, closed, unknown).
    [[nodiscard]] int misuses() const { return misuses_; }
    [[nodiscard]] const std::vector<std::chrono::milliseconds>& readTimeouts() const { return readTimeouts_; }
    void clearRecords();

    [[nodiscard]] int deviceCount() override;
    [[nodiscard]] std::int32_t deviceUniqueId(int index) override;
    [[nodiscard]] platform::UsbHandle openDevice(std::int32_t uniqueId) override;
    [[nodiscard]] bool write(platform::UsbHandle handle, std::span<const std::uint8_t> bytes) override;
    [[nodiscard]] std::size_t read(platform::UsbHandle handle, std::span<std::uint8_t> buffer,
                                   std::chrono::milliseconds timeout) override;
    void cancel(platform::UsbHandle handle) override;
    void close(platform::UsbHandle handle) override;

private:
    std::vector<std::int32_t> devices_;
    std::deque<std::optional<Bytes>> script_;
    std::optional<std::size_t> shortenNext_;
    int failWrites_ = 0;
    int failOpens_ = 0;
    Responder responder_;

    std::map<platform::UsbHandle, std::int32_t> open_; // handle -> device
    platform::UsbHandle nextHandle_ = 1;
    std::map<std::int32_t, Bytes> pending_; // device -> reply not yet read
    std::deque<Bytes> reads_;               // queued apart from the writes
    ReadsResponder readsResponder_;

    std::vector<Write> writes_;
    std::vector<std::string> events_;
    std::vector<std::chrono::milliseconds> readTimeouts_;
    int misuses_ = 0;
};

} // namespace vantrel::test
