#pragma once

// A scripted USB device library: it records every write and answers reads
// from a queue of replies (or from a responder that sees each write), and
// can fail the next write or lose a device.

#include "platform/usb/UsbDeviceLibrary.h"

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace flashwright::test {

using Bytes = std::vector<std::uint8_t>;

class ScriptedUsb : public vantrel::platform::UsbDeviceLibrary {
public:
    std::set<std::int32_t> devices{1};
    std::vector<Bytes> writes;
    std::deque<Bytes> replies;                       // one per read
    std::function<std::vector<Bytes>(const Bytes&)> responder;  // replies queued after each write
    int failWrites = 0;                              // the next n writes fail
    std::vector<std::chrono::milliseconds> readTimeouts;
    int opens = 0, closes = 0;

    int deviceCount() override { return static_cast<int>(devices.size()); }
    std::int32_t deviceUniqueId(int index) override
    {
        auto it = devices.begin();
        for (int i = 0; i < index && it != devices.end(); ++i)
            ++it;
        return it == devices.end() ? 0 : *it;
    }
    vantrel::platform::UsbHandle openDevice(std::int32_t uniqueId) override
    {
        if (!devices.contains(uniqueId))
            return vantrel::platform::kInvalidHandle;
        ++opens;
        open_[next_] = uniqueId;
        return next_++;
    }
    bool write(vantrel::platform::UsbHandle h, std::span<const std::uint8_t> bytes) override
    {
        if (!open_.contains(h))
            return false;
        writes.emplace_back(bytes.begin(), bytes.end());
        if (failWrites > 0) {
            --failWrites;
            return false;
        }
        if (responder)
            for (auto& r : responder(writes.back()))
                replies.push_back(std::move(r));
        return true;
    }
    std::size_t read(vantrel::platform::UsbHandle h, std::span<std::uint8_t> buffer,
                     std::chrono::milliseconds timeout) override
    {
        readTimeouts.push_back(timeout);
        if (!open_.contains(h) || replies.empty())
            return 0;
        Bytes r = std::move(replies.front());
        replies.pop_front();
        const std::size_t n = std::min(r.size(), buffer.size());
        std::copy_n(r.begin(), n, buffer.begin());
        if (n < r.size())
            replies.emplace_front(r.begin() + static_cast<std::ptrdiff_t>(n), r.end());
        return n;
    }
    void cancel(vantrel::platform::UsbHandle) override {}
    void close(vantrel::platform::UsbHandle h) override
    {
        if (open_.erase(h) > 0)
            ++closes;
    }

private:
    std::map<vantrel::platform::UsbHandle, std::int32_t> open_;
    vantrel::platform::UsbHandle next_ = 100;
};

} // namespace flashwright::test
