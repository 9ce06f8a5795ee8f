#pragma once

// The device choice: finds the attached devices, asks each for its
// version, lists them, and lets the user choose the one that the program
// talks to. It owns the choice side of the connection state (usbID,
// bUsbConnected) and sets timeOut to tell its caller not to read the
// device. The dialog's widgets call its event handlers and fill nothing
// themselves.
//
// The scan looks for firmware before 2.70 first (the old 12-byte version
// request, one second per device); while such a device is attached only
// those are listed, with the offer to update them. Otherwise the current
// version request is sent to every device, and the serial number of each
// device of this product is read. A device that this user may not open is
// not listed: each scan shows the link's access-denied box for it once.
//
// Every row of the list keeps what it is (a usable device, a device with
// old firmware, unsupported hardware) apart from the device's unique ID;
// the list entry's item data is the row's position in rows(), so any
// unique ID, 254 and 255 included, is just an ID.

#include "core/config/ListControl.h"
#include "core/devicechoice/DeviceControls.h"
#include "core/link/MultiUsb.h"
#include "core/requests/DeviceRequests.h"
#include "core/services/Clock.h"
#include "core/services/Prompter.h"
#include "core/services/Translator.h"

#include <QString>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace vantrel::core {

// The request that firmware before 2.70 understands: 0xF0 and eleven zero
// bytes, without CRC.
using TrameAvantV270 = std::array<int, 12>;

// What a version probe tells: the version text, and whether the device is
// this product (product code 12).
struct Sondage {
    QString texte;
    bool vantrel = false;
};

enum class RowKind {
    Usable,      // answered the current version request
    OldFirmware, // firmware before 2.70, of this product
    Unsupported, // hardware this program cannot serve
};

struct DeviceRow {
    RowKind kind = RowKind::Usable;
    std::int32_t uniqueId = 0;
    QString text;
};

class DeviceChoice {
public:
    static constexpr std::chrono::milliseconds kPauseAncienneReponse{10};
    static constexpr std::chrono::milliseconds kPauseApresSondage{1000};

    // listeSennet: the dialog's list; unload closes the dialog.
    DeviceChoice(MultiUsb& link, DeviceRequests& requests, services::Clock& clock, services::Prompter& prompter,
                 services::Texts texts, config::ListControl& listeSennet, DeviceControls& controls,
                 FirmwareUpdateStarter& firmware, WaitCursor& cursor, std::function<void()> unload);

    // --- Event handlers of the dialog ---------------------------------

    // The dialog loads: the scan of this product's devices, before the
    // dialog is shown; the device controls of the main window are disabled
    // until a device is chosen.
    void formLoad();
    // "View All" ticked (every device that answers) or cleared (this
    // product only): scans again.
    void viewAllClick(bool ticked);
    // A row was chosen (clicked, or selected with the keyboard).
    void listeSennetClick();
    // Cancel, or the dialog closed by its window's close button or Escape:
    // leave without a device; the program editor stays usable.
    void exitEtalonnageClick();

    // --- Probes ---------------------------------------------------------

    // The old version request to the device usbID, no message on failure:
    // the version text when the device answers with product code 12,
    // else an empty text.
    Sondage litVersionAvantV270(std::int32_t usbID);

    // The current version request to the device usbID, with the link's
    // message on failure: the product name, the version and the boot-loader
    // version, for any product code (zeros after a failure).
    Sondage litVersion(std::int32_t usbID);

    // The serial number of the device that the connection state names, as
    // decimal text; an empty text when one of its four bytes could not be
    // read.
    QString litNumeroSerie();

    // Empties the list and fills it again: every device that answers when
    // all is set, else only this product's devices. The device chosen
    // before keeps its row highlighted; usbID comes back to it (unless it
    // was 0).
    void rechercheAppareils(bool all);

    // --- State ------------------------------------------------------------

    // Devices that the USB library reported at the start of the last scan.
    [[nodiscard]] int nbAppareils() const { return nbAppareils_; }
    [[nodiscard]] const std::vector<DeviceRow>& rows() const { return rows_; }
    [[nodiscard]] bool scanning() const { return scanning_; }
    // The dialog was unloaded: every later event is ignored.
    [[nodiscard]] bool closed() const { return closed_; }

    [[nodiscard]] static TrameAvantV270 trameAvantV270();

private:
    void addRow(RowKind kind, std::int32_t uniqueId, const QString& text, std::int32_t savedId);
    void unload();

    MultiUsb& link_;
    DeviceRequests& requests_;
    services::Clock& clock_;
    services::Prompter& prompter_;
    services::Texts texts_;
    config::ListControl& listeSennet_;
    DeviceControls& controls_;
    FirmwareUpdateStarter& firmware_;
    WaitCursor& cursor_;
    std::function<void()> unload_;

    std::vector<DeviceRow> rows_;
    int nbAppareils_ = 0;
    bool enRemplissage_ = false; // the list is being refilled: selections are not choices
    bool scanning_ = false;
    bool choosing_ = false;
    bool closed_ = false;
};

} // namespace vantrel::core
