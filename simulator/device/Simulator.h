#pragma once

// The simulated devices behind one USB interface, shared by the clients
// that talk to them (the in-process library for unit tests, the socket
// server of vantrel-devsim).
//
// Each client is a session with its own handles. A device's replies go to
// the session whose write caused them, and wait there until read; closing
// the session's last handle on a device drops the replies it did not read,
// so a late reply never lands in a later exchange.
//
// Faults (FaultInjector) sit between the sessions and the devices: they can
// fail a write, drop, damage, shorten or delay a reply, or make the device
// vanish. A vanished device is not listed, cannot be opened, and the
// handles opened on it before stay dead even after it comes back.

#include "platform/usb/UsbDeviceLibrary.h"
#include "simulator/device/Device.h"
#include "simulator/device/FaultInjector.h"
#include "simulator/device/Trace.h"

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::sim {

using SessionId = std::uint32_t;

class Simulator {
public:
    struct Options {
        std::filesystem::path stateFolder; // empty: nothing is saved
        Behaviours behaviours;
        WarningSink warn; // state that could not be saved, and the like
        TraceSink trace;
    };

    // The devices of setups, in that order (unique IDs must differ), over
    // their saved state. nullptr with error set when a device's saved state
    // cannot be used or two devices share an ID.
    static std::unique_ptr<Simulator> create(TimeSource& time, const std::vector<DeviceSetup>& setups, Options options,
                                             std::string& error);

    [[nodiscard]] TimeSource& time() const { return time_; }

    // Devices, attached or not, in their order.
    [[nodiscard]] std::vector<Device*> devices() const;
    [[nodiscard]] Device* device(std::int32_t uniqueId) const;
    // Unique IDs of the attached devices, in order.
    [[nodiscard]] std::vector<std::int32_t> presentDevices();
    [[nodiscard]] bool present(std::int32_t uniqueId);

    // The device leaves the bus, for away (0: until appear()).
    bool vanish(std::int32_t uniqueId, Millis away = Millis(0));
    bool appear(std::int32_t uniqueId);
    // Power off and on: the device restarts (and counts a power-on reset).
    bool powerCycle(std::int32_t uniqueId);

    [[nodiscard]] FaultInjector& faults() { return faults_; }
    void setTrace(TraceSink trace) { trace_ = std::move(trace); }

    // The USB side.
    [[nodiscard]] SessionId openSession();
    void closeSession(SessionId session);
    [[nodiscard]] platform::UsbHandle open(SessionId session, std::int32_t uniqueId);
    [[nodiscard]] bool write(SessionId session, platform::UsbHandle handle, std::span<const std::uint8_t> bytes);
    // When the first reply waiting for handle's device becomes readable;
    // nullopt when none waits (or the handle is not usable).
    [[nodiscard]] std::optional<Millis> replyReadyAt(SessionId session, platform::UsbHandle handle);
    // Takes the first reply that is readable now, up to buffer.size() bytes
    // of it (the rest of a longer reply is lost); 0 when none is.
    [[nodiscard]] std::size_t read(SessionId session, platform::UsbHandle handle, std::span<std::uint8_t> buffer);
    void cancel(SessionId session, platform::UsbHandle handle);
    void close(SessionId session, platform::UsbHandle handle);

    // Time-driven changes: restarts that end, vanished devices that come
    // back. nextEvent() says when the next one is due.
    void tick();
    [[nodiscard]] std::optional<Millis> nextEvent() const;

    // One control command (see controlHelp()); what it answers.
    struct ControlResult {
        bool ok = false;
        std::string text;
    };
    ControlResult control(std::string_view line);
    static std::string controlHelp();

private:
    struct Slot {
        std::unique_ptr<Device> device;
        bool present = true;
        std::optional<Millis> returnsAt;
        std::uint32_t generation = 0; // changes when the device vanishes
    };
    struct HandleInfo {
        std::int32_t deviceId;
        std::uint32_t generation;
    };
    struct PendingReply {
        Frame bytes;
        Millis readyAt;
    };
    struct Session {
        std::map<platform::UsbHandle, HandleInfo> handles;
        std::map<std::int32_t, std::deque<PendingReply>> replies;
        platform::UsbHandle nextHandle = 1;
    };

    explicit Simulator(TimeSource& time) : time_(time) {}
    Slot* slot(std::int32_t uniqueId);
    Slot* usableSlot(Session& session, platform::UsbHandle handle);
    void dropReplies(std::int32_t uniqueId);
    void traceFrame(Direction direction, std::int32_t uniqueId, std::span<const std::uint8_t> bytes) const;

    TimeSource& time_;
    StateStore store_;
    std::vector<Slot> slots_;
    std::map<SessionId, Session> sessions_;
    SessionId nextSession_ = 1;
    FaultInjector faults_;
    TraceSink trace_;
    WarningSink warn_;
};

} // namespace vantrel::sim
