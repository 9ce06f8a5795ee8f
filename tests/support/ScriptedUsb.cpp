#include "tests/support/ScriptedUsb.h"

#include <algorithm>

namespace vantrel::test {

ScriptedUsb::ScriptedUsb(std::vector<std::int32_t> devices) : devices_(std::move(devices)) {}

void ScriptedUsb::queueBadCrc(const Bytes& payload)
{
    Bytes frame = withCrc(payload);
    frame.back() = static_cast<std::uint8_t>(frame.back() ^ 0x5AU);
    queueRawReply(std::move(frame));
}

void ScriptedUsb::queueRawReply(Bytes frame) { script_.emplace_back(std::move(frame)); }

void ScriptedUsb::queueSilence(int count)
{
    for (int i = 0; i < count; ++i)
        script_.emplace_back(std::nullopt);
}

std::vector<Bytes> ScriptedUsb::acceptedFrames() const
{
    std::vector<Bytes> frames;
    for (const auto& w : writes_)
        if (w.ok)
            frames.push_back(w.bytes);
    return frames;
}

std::vector<std::string> ScriptedUsb::acceptedFramesHex() const
{
    std::vector<std::string> frames;
    for (const auto& f : acceptedFrames())
        frames.push_back(hexText(f));
    return frames;
}

int ScriptedUsb::count(const std::string& call) const
{
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const std::string& e) {
        return e.compare(0, call.size(), call) == 0 && (e.size() == call.size() || e[call.size()] == ' ');
    }));
}

std::size_t ScriptedUsb::openHandles() const { return open_.size(); }

void ScriptedUsb::clearRecords()
{
    writes_.clear();
    events_.clear();
    readTimeouts_.clear();
    misuses_ = 0;
}

int ScriptedUsb::deviceCount() { return static_cast<int>(devices_.size()); }

std::int32_t ScriptedUsb::deviceUniqueId(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= devices_.size())
        return 0;
    return devices_[static_cast<std::size_t>(index)];
}

platform::UsbHandle ScriptedUsb::openDevice(std::int32_t uniqueId)
{
    platform::UsbHandle handle = platform::kInvalidHandle;
    if (failOpens_ > 0) {
        --failOpens_;
    } else if (std::find(devices_.begin(), devices_.end(), uniqueId) != devices_.end()) {
        handle = nextHandle_++;
        open_[handle] = uniqueId;
    }
    events_.push_back("open " + std::to_string(uniqueId) + " -> " + std::to_string(handle));
    return handle;
}

bool ScriptedUsb::write(platform::UsbHandle handle, std::span<const std::uint8_t> bytes)
{
    const Bytes frame(bytes.begin(), bytes.end());
    events_.push_back("write " + std::to_string(handle) + " " + hexText(frame));
    const auto it = open_.find(handle);
    if (it == open_.end()) {
        ++misuses_;
        writes_.push_back({0, handle, frame, false});
        return false;
    }
    const std::int32_t device = it->second;
    if (failWrites_ > 0) {
        --failWrites_;
        writes_.push_back({device, handle, frame, false});
        return false;
    }
    writes_.push_back({device, handle, frame, true});

    std::optional<Bytes> reply;
    if (!script_.empty()) {
        reply = std::move(script_.front());
        script_.pop_front();
    } else if (responder_) {
        reply = responder_(device, frame);
    }
    if (reply && shortenNext_) {
        reply->resize(std::min(reply->size(), *shortenNext_));
        shortenNext_.reset();
    }
    if (reply)
        pending_[device] = std::move(*reply);
    else
        pending_.erase(device);
    if (readsResponder_) {
        for (Bytes& read : readsResponder_(frame))
            reads_.push_back(std::move(read));
    }
    return true;
}

std::size_t ScriptedUsb::read(platform::UsbHandle handle, std::span<std::uint8_t> buffer,
                              std::chrono::milliseconds timeout)
{
    readTimeouts_.push_back(timeout);
    std::size_t got = 0;
    const auto it = open_.find(handle);
    if (it == open_.end()) {
        ++misuses_;
    } else if (const auto reply = pending_.find(it->second); reply != pending_.end()) {
        got = std::min(buffer.size(), reply->second.size());
        std::copy_n(reply->second.begin(), got, buffer.begin());
        pending_.erase(reply);
    } else if (!reads_.empty()) {
        Bytes& next = reads_.front();
        got = std::min(buffer.size(), next.size());
        std::copy_n(next.begin(), got, buffer.begin());
        if (got < next.size())
            next.erase(next.begin(), next.begin() + static_cast<std::ptrdiff_t>(got));
        else
            reads_.pop_front();
    }
    events_.push_back("read " + std::to_string(handle) + " " + std::to_string(buffer.size()) + " -> "
                      + std::to_string(got));
    return got;
}

void ScriptedUsb::cancel(platform::UsbHandle handle) { events_.push_back("cancel " + std::to_string(handle)); }

void ScriptedUsb::close(platform::UsbHandle handle)
{
    events_.push_back("close " + std::to_string(handle));
    const auto it = open_.find(handle);
    if (it == open_.end())
        return;
    const std::int32_t device = it->second;
    open_.erase(it);
    const bool stillOpen = std::any_of(open_.begin(), open_.end(), [&](const auto& h) { return h.second == device; });
    if (!stillOpen)
        pending_.erase(device);
}

} // namespace vantrel::test
