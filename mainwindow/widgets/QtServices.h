#pragma once

// The windows' side of the logic's small interfaces: message boxes, the
// busy pointer and the open dialog.

#include "core/devicechoice/DeviceControls.h"
#include "core/services/Prompter.h"
#include "mainwindow/firmware/OpenFileDialog.h"

#include <QObject>
#include <QString>

namespace vantrel::mainwindow {

// Modal QMessageBox over the active window. A box without a title of its
// own carries the program's title.
class QtPrompter final : public services::Prompter {
public:
    explicit QtPrompter(QString programTitle) : programTitle_(std::move(programTitle)) {}

    services::MessageResult message(const QString& text, const QString& title, services::MessageButtons buttons,
                                    services::MessageIcon icon) override;

private:
    QString programTitle_;
};

// The hourglass over the whole application. While it shows, windows keep
// being painted and timers keep running, but mouse, keyboard and close
// events are held back from every window but a message box, so nothing the
// user does can start a second device operation in the middle of one.
class QtWaitCursor final : public QObject, public core::WaitCursor {
public:
    QtWaitCursor() = default;
    ~QtWaitCursor() override;
    QtWaitCursor(const QtWaitCursor&) = delete;
    QtWaitCursor& operator=(const QtWaitCursor&) = delete;

    void showBusy() override;
    void restore() override;
    [[nodiscard]] bool busy() const { return depth_ > 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int depth_ = 0;
};

// QFileDialog for an existing file.
class QtOpenFileDialog final : public OpenFileDialog {
public:
    [[nodiscard]] QString getOpenFileName(const QString& title, const QString& filter) override;

    // "Files (*.HEX)" -> "Files (*.HEX *.hex)": the patterns in both cases,
    // for file systems that tell them apart.
    [[nodiscard]] static QString anyCaseFilter(const QString& filter);
};

} // namespace vantrel::mainwindow
