#pragma once

// The connection state that the link, the device-choice dialog and the
// windows share: one object, owned by the main window.

#include <cstdint>

namespace vantrel::core {

class ConnectionState {
public:
    // The last exchange got no reply (or its request could not be sent).
    bool timeOut = false;
    // The last reply came back but failed its CRC check (or was short).
    bool crcError = false;
    // Unique ID of the device to talk to.
    std::int32_t usbID = 1;
    // A usable device was chosen.
    bool bUsbConnected = false;

    // True while an exchange, its message box, or a sequence of requests
    // that holds a BusyScope is under way. Timers that talk to the device
    // skip their tick while it is set: message boxes spin an event loop in
    // which timers fire, and exchanges must not nest.
    [[nodiscard]] bool busy() const { return busyDepth_ > 0; }

private:
    friend class BusyScope;
    int busyDepth_ = 0;
};

// Marks the connection busy for its lifetime; scopes nest.
class BusyScope {
public:
    explicit BusyScope(ConnectionState& state) : state_(state) { ++state_.busyDepth_; }
    ~BusyScope() { --state_.busyDepth_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    ConnectionState& state_;
};

} // namespace vantrel::core
