#pragma once

// A USB device library with one device that runs the simulated boot
// loader's core directly, its EEPROM writes recorded in order.

#include "core/protocol/EepromMap.h"
#include "platform/usb/UsbDeviceLibrary.h"
#include "simulator/bootloader/BootLoaderCore.h"

#include <deque>
#include <set>

namespace flashwright::test {

class CoreUsb : public vantrel::platform::UsbDeviceLibrary {
public:
    struct EepromWrite {
        std::size_t address;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> eeprom = std::vector<std::uint8_t>(vantrel::protocol::kEepromSize, 0xFF);
    std::vector<EepromWrite> eepromWrites;
    std::vector<std::vector<std::uint8_t>> frames;  // every write, in order
    bool connected = true;

    vantrel::sim::BootLoaderCore core{vantrel::sim::kPic18F4550,
                                      {[this](std::size_t a, std::span<const std::uint8_t> b) {
                                           eepromWrites.push_back({a, {b.begin(), b.end()}});
                                           std::copy(b.begin(), b.end(), eeprom.begin() + static_cast<std::ptrdiff_t>(a));
                                       },
                                       vantrel::protocol::kEepromSize, nullptr, nullptr}};

    int deviceCount() override { return connected ? 1 : 0; }
    std::int32_t deviceUniqueId(int index) override { return connected && index == 0 ? 1 : 0; }
    vantrel::platform::UsbHandle openDevice(std::int32_t id) override
    {
        if (!connected || id != 1)
            return vantrel::platform::kInvalidHandle;
        open_.insert(next_);
        return next_++;
    }
    bool write(vantrel::platform::UsbHandle h, std::span<const std::uint8_t> bytes) override
    {
        if (!connected || !open_.contains(h))
            return false;
        frames.emplace_back(bytes.begin(), bytes.end());
        auto outcome = core.handle(bytes);
        if (outcome.disconnect) {
            connected = false;
            open_.clear();
        } else if (outcome.reply) {
            pending_.push_back(std::move(*outcome.reply));
        }
        return true;
    }
    std::size_t read(vantrel::platform::UsbHandle h, std::span<std::uint8_t> buffer, std::chrono::milliseconds) override
    {
        if (!open_.contains(h) || pending_.empty())
            return 0;
        auto r = std::move(pending_.front());
        pending_.pop_front();
        const std::size_t n = std::min(r.size(), buffer.size());
        std::copy_n(r.begin(), n, buffer.begin());
        return n;
    }
    void cancel(vantrel::platform::UsbHandle) override {}
    void close(vantrel::platform::UsbHandle h) override { open_.erase(h); }

private:
    std::set<vantrel::platform::UsbHandle> open_;
    std::deque<std::vector<std::uint8_t>> pending_;
    vantrel::platform::UsbHandle next_ = 1;
};

} // namespace flashwright::test
