#pragma once

// What the device choice and the firmware-update launch do to the main
// window, and the screen's busy pointer: small interfaces, so that the
// logic holds no widget and tests record what it did.

#include <cstdint>

namespace vantrel::core {

// The main window's controls that follow the device choice.
enum class DeviceControl {
    Lire,        // reads everything from the device
    Ecrire,      // writes everything to the device
    SetTime,     // sets the device clock
    MnuPLC,      // opens the program editor
    NmuBootLoad, // starts a firmware update
};

class DeviceControls {
public:
    virtual ~DeviceControls() = default;

    virtual void setControlEnabled(DeviceControl control, bool enabled) = 0;

    // Unticks Continu, which stops the live polling of the device.
    virtual void stopLivePolling() = 0;
};

// The screen's mouse pointer during a long device operation. While it
// shows busy, the windows are painted but take no input.
class WaitCursor {
public:
    virtual ~WaitCursor() = default;
    virtual void showBusy() = 0;
    // Gives back the pointer that showBusy() replaced.
    virtual void restore() = 0;
};

// Restores the pointer when it goes out of scope.
class BusyPointer {
public:
    explicit BusyPointer(WaitCursor& cursor) : cursor_(cursor) { cursor_.showBusy(); }
    ~BusyPointer() { cursor_.restore(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    WaitCursor& cursor_;
};

// The start of a firmware update for one device (the launch of the
// firmware loader).
class FirmwareUpdateStarter {
public:
    virtual ~FirmwareUpdateStarter() = default;

    // ask: ask the user to confirm first. device: the unique ID of the
    // device to update.
    virtual void updateFirmware(bool ask, std::int32_t device) = 0;
};

} // namespace vantrel::core
