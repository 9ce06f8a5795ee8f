#pragma once

// The device-choice dialog frmConnect: the list of attached devices, "View
// All" and Cancel. The dialog only wires its widgets to the device choice
// logic; its captions are not translated.

#include "core/devicechoice/DeviceChoice.h"
#include "ui/widgets/ListControls.h"

#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>

#include <memory>

namespace vantrel::mainwindow {

class ConnectDialog final : public QDialog {
public:
    struct Links {
        core::MultiUsb& link;
        core::DeviceRequests& requests;
        services::Clock& clock;
        services::Prompter& prompter;
        services::Texts texts;
        core::DeviceControls& controls;
        core::FirmwareUpdateStarter& firmware;
        core::WaitCursor& cursor;
    };

    ConnectDialog(QWidget* parent, Links links);
    ~ConnectDialog() override;
    ConnectDialog(const ConnectDialog&) = delete;
    ConnectDialog& operator=(const ConnectDialog&) = delete;

    // The dialog's load: shows the dialog, then looks for the devices with
    // its inputs disabled. With devices that do not answer the search takes
    // seconds, and the user sees the list fill meanwhile instead of nothing.
    void load();

    [[nodiscard]] core::DeviceChoice& choice() { return *choice_; }
    [[nodiscard]] QListWidget* listeSennet() const { return listeSennet_; }
    [[nodiscard]] QCheckBox* viewAll() const { return viewAll_; }
    [[nodiscard]] QPushButton* exitEtalonnage() const { return exitEtalonnage_; }

    // Escape and the window's close button leave as Cancel does; while a
    // scan runs the dialog stays.
    void reject() override;

private:
    void setInputsEnabled(bool enabled);

    QListWidget* listeSennet_;
    QCheckBox* viewAll_;
    QPushButton* exitEtalonnage_;
    std::unique_ptr<ui::ListWidgetListControl> listControl_;
    std::unique_ptr<core::DeviceChoice> choice_;
};

} // namespace vantrel::mainwindow
