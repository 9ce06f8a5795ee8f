#include "simulator/device/Simulator.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>

namespace vantrel::sim {

using platform::kInvalidHandle;
using platform::UsbHandle;

std::unique_ptr<Simulator> Simulator::create(TimeSource& time, const std::vector<DeviceSetup>& setups, Options options,
                                             std::string& error)
{
    std::unique_ptr<Simulator> sim(new Simulator(time));
    sim->store_ = StateStore(options.stateFolder);
    sim->trace_ = std::move(options.trace);
    sim->warn_ = std::move(options.warn);
    std::set<std::int32_t> ids;
    for (const auto& setup : setups) {
        if (setup.uniqueId == 0) {
            error = "device unique ID 0 is not allowed (0 means \"no device\")";
            return nullptr;
        }
        if (!ids.insert(setup.uniqueId).second) {
            error = "two devices have the unique ID " + std::to_string(setup.uniqueId);
            return nullptr;
        }
        auto device = Device::create(setup, time, sim->store_, options.behaviours, sim->warn_, error);
        if (!device)
            return nullptr;
        sim->slots_.push_back(Slot{std::move(device), true, std::nullopt, 0});
        for (FaultSpec fault : setup.faults) {
            fault.device = setup.uniqueId;
            sim->faults_.add(fault);
        }
    }
    return sim;
}

std::vector<Device*> Simulator::devices() const
{
    std::vector<Device*> list;
    for (const auto& s : slots_)
        list.push_back(s.device.get());
    return list;
}

Device* Simulator::device(std::int32_t uniqueId) const
{
    for (const auto& s : slots_)
        if (s.device->uniqueId() == uniqueId)
            return s.device.get();
    return nullptr;
}

Simulator::Slot* Simulator::slot(std::int32_t uniqueId)
{
    for (auto& s : slots_)
        if (s.device->uniqueId() == uniqueId)
            return &s;
    return nullptr;
}

std::vector<std::int32_t> Simulator::presentDevices()
{
    tick();
    std::vector<std::int32_t> ids;
    for (const auto& s : slots_)
        if (s.present)
            ids.push_back(s.device->uniqueId());
    return ids;
}

bool Simulator::present(std::int32_t uniqueId)
{
    tick();
    const Slot* s = slot(uniqueId);
    return s != nullptr && s->present;
}

bool Simulator::vanish(std::int32_t uniqueId, Millis away)
{
    Slot* s = slot(uniqueId);
    if (s == nullptr)
        return false;
    s->present = false;
    ++s->generation;
    s->returnsAt = away.count() > 0 ? std::optional(time_.now() + away) : std::nullopt;
    dropReplies(uniqueId);
    return true;
}

bool Simulator::appear(std::int32_t uniqueId)
{
    Slot* s = slot(uniqueId);
    if (s == nullptr)
        return false;
    s->present = true;
    s->returnsAt.reset();
    return true;
}

bool Simulator::powerCycle(std::int32_t uniqueId)
{
    Slot* s = slot(uniqueId);
    if (s == nullptr)
        return false;
    dropReplies(uniqueId);
    s->device->powerCycle();
    return true;
}

void Simulator::dropReplies(std::int32_t uniqueId)
{
    for (auto& [id, session] : sessions_)
        session.replies.erase(uniqueId);
}

void Simulator::traceFrame(Direction direction, std::int32_t uniqueId, std::span<const std::uint8_t> bytes) const
{
    if (trace_)
        trace_(traceLine(direction, uniqueId, bytes));
}

SessionId Simulator::openSession()
{
    const SessionId id = nextSession_++;
    sessions_[id];
    return id;
}

void Simulator::closeSession(SessionId session)
{
    const auto it = sessions_.find(session);
    if (it == sessions_.end())
        return;
    std::set<std::int32_t> used;
    for (const auto& [handle, info] : it->second.handles)
        used.insert(info.deviceId);
    sessions_.erase(it);
    for (std::int32_t id : used)
        if (Slot* target = slot(id))
            target->device->bootLoader().flush(*target->device);
}

UsbHandle Simulator::open(SessionId session, std::int32_t uniqueId)
{
    auto it = sessions_.find(session);
    const Slot* target = present(uniqueId) ? slot(uniqueId) : nullptr;
    if (it == sessions_.end() || target == nullptr)
        return kInvalidHandle;
    Session& s = it->second;
    const UsbHandle handle = s.nextHandle;
    s.nextHandle = s.nextHandle == std::numeric_limits<UsbHandle>::max() ? 1 : s.nextHandle + 1;
    s.handles[handle] = HandleInfo{uniqueId, target->generation};
    return handle;
}

Simulator::Slot* Simulator::usableSlot(Session& session, UsbHandle handle)
{
    tick();
    const auto h = session.handles.find(handle);
    if (h == session.handles.end())
        return nullptr;
    Slot* s = slot(h->second.deviceId);
    if (s == nullptr || !s->present || s->generation != h->second.generation)
        return nullptr;
    return s;
}

bool Simulator::write(SessionId session, UsbHandle handle, std::span<const std::uint8_t> bytes)
{
    auto it = sessions_.find(session);
    if (it == sessions_.end())
        return false;
    Slot* s = usableSlot(it->second, handle);
    if (s == nullptr)
        return false;
    const std::int32_t id = s->device->uniqueId();
    const FaultDecision fault = faults_.onWrite(id, bytes);
    if (fault.failWrite)
        return false;
    traceFrame(Direction::ToDevice, id, bytes);
    auto frames = s->device->receive(bytes);
    if (s->device->takeDropOffBus()) {
        vanish(id);
        return true;
    }
    if (fault.vanish) {
        vanish(id, *fault.vanish);
        return true;
    }
    if (fault.noReply)
        return true;
    auto& queue = it->second.replies[id];
    for (auto& frame : frames) {
        if (fault.badCrc && !frame.empty())
            frame.back() = static_cast<std::uint8_t>(frame.back() ^ 0xFFU);
        if (fault.keep) {
            // SIZE_MAX: a short fault without a count keeps all but the last byte.
            const std::size_t keep = *fault.keep == SIZE_MAX ? (frame.empty() ? 0 : frame.size() - 1) : *fault.keep;
            if (keep < frame.size())
                frame.resize(keep);
        }
        traceFrame(Direction::FromDevice, id, frame);
        queue.push_back(PendingReply{std::move(frame), time_.now() + fault.delay});
    }
    return true;
}

std::optional<Millis> Simulator::replyReadyAt(SessionId session, UsbHandle handle)
{
    auto it = sessions_.find(session);
    if (it == sessions_.end())
        return std::nullopt;
    Slot* s = usableSlot(it->second, handle);
    if (s == nullptr)
        return std::nullopt;
    const auto q = it->second.replies.find(s->device->uniqueId());
    if (q == it->second.replies.end() || q->second.empty())
        return std::nullopt;
    return q->second.front().readyAt;
}

std::size_t Simulator::read(SessionId session, UsbHandle handle, std::span<std::uint8_t> buffer)
{
    auto it = sessions_.find(session);
    if (it == sessions_.end() || buffer.empty())
        return 0;
    Slot* s = usableSlot(it->second, handle);
    if (s == nullptr)
        return 0;
    const auto q = it->second.replies.find(s->device->uniqueId());
    if (q == it->second.replies.end() || q->second.empty() || q->second.front().readyAt > time_.now())
        return 0;
    const Frame frame = std::move(q->second.front().bytes);
    q->second.pop_front();
    const std::size_t n = std::min(frame.size(), buffer.size());
    std::copy_n(frame.begin(), n, buffer.begin());
    return n;
}

void Simulator::cancel(SessionId, UsbHandle)
{
    // Reads complete at once here: there is never one to abandon.
}

void Simulator::close(SessionId session, UsbHandle handle)
{
    auto it = sessions_.find(session);
    if (it == sessions_.end())
        return;
    Session& s = it->second;
    const auto h = s.handles.find(handle);
    if (h == s.handles.end())
        return;
    const std::int32_t id = h->second.deviceId;
    s.handles.erase(h);
    const bool stillOpen =
        std::any_of(s.handles.begin(), s.handles.end(), [&](const auto& entry) { return entry.second.deviceId == id; });
    if (!stillOpen) {
        s.replies.erase(id);
        // The client is done with the device for now: what its last
        // operation changed is saved.
        if (Slot* target = slot(id))
            target->device->bootLoader().flush(*target->device);
    }
}

void Simulator::tick()
{
    const Millis now = time_.now();
    for (auto& s : slots_) {
        if (!s.present && s.returnsAt && now >= *s.returnsAt)
            appear(s.device->uniqueId());
        s.device->refresh();
    }
}

std::optional<Millis> Simulator::nextEvent() const
{
    std::optional<Millis> next;
    auto consider = [&](std::optional<Millis> t) {
        if (t && (!next || *t < *next))
            next = t;
    };
    for (const auto& s : slots_) {
        if (!s.present)
            consider(s.returnsAt);
        consider(s.device->restartEnds());
    }
    return next;
}

} // namespace vantrel::sim
