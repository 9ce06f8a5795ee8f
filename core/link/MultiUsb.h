#pragma once

// The device link, the only road between the program and the device.
//
// An exchange opens the device twice (one handle to write, one to read),
// writes one 16-byte request whose bytes 14 and 15 are its CRC-16/MODBUS,
// reads the reply of n payload bytes and its CRC, checks it and closes the
// device again, up to three attempts. The outcome of the last attempt stays
// in ConnectionState::timeOut (no reply) and crcError (a reply that failed
// its check); a failed exchange gives an all-zero reply and, when the caller
// asks for it, one message box.
//
// A device that the system lists but that this user may not open fails
// like a device that does not answer (timeOut set), but its box says that
// access was denied and gives the USB library's text that names the fix,
// once per device: later exchanges with it show nothing until it was
// opened again or a new scan of the devices began.
//
// Every pause goes through the Clock and every message box through the
// Prompter, so the link runs on virtual time in tests. Everything runs on
// the user-interface thread, one exchange at a time.

#include "core/link/ConnectionState.h"
#include "platform/usb/UsbDeviceLibrary.h"
#include "core/services/Clock.h"
#include "core/services/Prompter.h"
#include "core/services/RegionalSettings.h"
#include "core/services/Translator.h"

#include <QString>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <vector>

namespace vantrel::core {

// A request as callers build it: byte 0 the command code, bytes 1 to 13 its
// parameters; bytes 14 and 15 are replaced by the CRC. Every element must
// lie in 0 to 255: the link refuses a request that holds another value.
using TrameRequete = std::array<int, 16>;

// The reply bytes of a request, payload then CRC; all zero after a failure.
using TrameReponse = std::vector<std::uint8_t>;

class MultiUsb {
public:
    static constexpr int kAttempts = 3;
    static constexpr int kWriteAttempts = 3;
    static constexpr std::chrono::milliseconds kPause{10};
    // How long a read waits for the device's reply.
    static constexpr std::chrono::milliseconds kDefaultReadTimeout{1000};

    // The title of a failure box is the date and time in the user's
    // regional formats, region.
    MultiUsb(platform::UsbDeviceLibrary& usb, ConnectionState& state, services::Clock& clock,
             services::Prompter& prompter,
             const services::RegionalSettings& region = services::systemRegionalSettings());
    ~MultiUsb();
    MultiUsb(const MultiUsb&) = delete;
    MultiUsb& operator=(const MultiUsb&) = delete;

    [[nodiscard]] ConnectionState& state() const { return state_; }
    [[nodiscard]] platform::UsbDeviceLibrary& usb() const { return usb_; }

    void setReadTimeout(std::chrono::milliseconds timeout) { readTimeout_ = timeout; }
    [[nodiscard]] std::chrono::milliseconds readTimeout() const { return readTimeout_; }

    // The texts of the link's own messages, in the current language;
    // without them those messages show in English.
    void setTexts(services::Texts texts) { texts_.emplace(std::move(texts)); }

    // The source text of the box that tells that a device may not be
    // opened; the USB library's text follows it on a line of its own.
    static constexpr const char* kAccessDenied = "Vantrel cannot be opened: access denied.";

    // Forgets which devices were reported as not openable for lack of
    // permission: the next exchange with one of them tells the user again.
    // Called when a scan of the devices begins.
    void forgetReportedDenials() { deniedReported_.clear(); }

    // Opens the device with unique ID id twice, after closing what was open.
    // True when both handles were obtained; a handle that could not be
    // opened stays unusable until the next close, and nothing is written
    // nor read through it.
    bool ouvreUSB(std::int32_t id);

    // Abandons the read in progress and closes both handles.
    void fermeUSB();

    // Sends the first length values of request, missing ones as 0; when
    // length is 16, bytes 14 and 15 become the CRC of bytes 0 to 13. Pauses
    // 10 ms, then writes, up to three times while the write fails. Nothing is
    // written when a value is outside 0 to 255 or the device is not open.
    // True when a write went through (the read that follows tells whether
    // the device answered).
    bool envoiTrame(std::span<const int> request, std::size_t length);

    // As envoiTrame, without CRC and without the pause; request must hold at
    // least length values.
    bool envoiTrameBrute(std::span<const int> request, std::size_t length);

    // Reads one reply of payload length n and its CRC, after a 10 ms pause:
    // n + 2 bytes when it is good, else n + 2 zeros. No byte: both handles
    // are closed and timeOut is set. A reply that fails its CRC or is
    // shorter than n + 2 bytes: crcError is set. A good one clears both.
    // Reads nothing while timeOut is set.
    [[nodiscard]] TrameReponse litTrame(std::size_t n);

    // Reads n bytes without any check (missing ones are 0): no byte closes
    // both handles and sets timeOut, some bytes clear it. Reads nothing
    // while timeOut is set.
    [[nodiscard]] TrameReponse litTrameBrute(std::size_t n);

    // The exchange with device id: up to three attempts of open, send, read
    // and close; the first good reply ends it. reply gets the n + 2 reply
    // bytes after a good reply, zeros otherwise. When show is set and the
    // exchange failed, one message box: message followed by " (Time Out)"
    // or " (CRC error)", titled with the date and time, a blank and title;
    // for a device that may not be opened, the access-denied box instead,
    // once (see above).
    // A request holding a value outside 0 to 255 is refused: nothing is
    // sent, timeOut is set, and (when show is set) a box names the value.
    // True after a good reply.
    [[nodiscard]] bool echangeUSB(std::int32_t id, std::span<const int> request, std::size_t requestLength,
                                  TrameReponse& reply, std::size_t n, const QString& message, bool show,
                                  const QString& title);

    // Refuses a request that must not be sent: the exchange counts as
    // failed (timeOut set, crcError clear) and, when show is set, one
    // message box tells why. For the request procedures' own checks.
    void refuse(const QString& reason, bool show);

    [[nodiscard]] platform::UsbHandle handleEcriture() const { return handleEcriture_; }
    [[nodiscard]] platform::UsbHandle handleLecture() const { return handleLecture_; }

private:
    [[nodiscard]] platform::UsbHandle openHandle(std::int32_t id);
    [[nodiscard]] QString accessDeniedText() const;
    [[nodiscard]] bool send(std::span<const std::uint8_t> bytes);
    [[nodiscard]] TrameReponse read(std::size_t length, bool checked);
    void closeAfterSilence();
    [[nodiscard]] QString boxTitle(const QString& title) const;

    platform::UsbDeviceLibrary& usb_;
    ConnectionState& state_;
    services::Clock& clock_;
    services::Prompter& prompter_;
    const services::RegionalSettings& region_;
    std::chrono::milliseconds readTimeout_ = kDefaultReadTimeout;
    std::optional<services::Texts> texts_;

    platform::UsbHandle handleEcriture_ = 0; // writes only; 0 when closed
    platform::UsbHandle handleLecture_ = 0;  // reads only; 0 when closed

    bool openDenied_ = false;               // the last ouvreUSB was refused for lack of permission
    QString deniedText_;                    // the USB library's text of that refusal
    std::set<std::int32_t> deniedReported_; // devices whose refusal the user was told of
};

// The first value of request (of its first count values) that is outside 0
// to 255, with its index; nullopt when every one fits in a byte.
struct BadRequestValue {
    std::size_t index;
    int value;
};
[[nodiscard]] std::optional<BadRequestValue> firstValueOutsideByte(std::span<const int> request, std::size_t count);

} // namespace vantrel::core
