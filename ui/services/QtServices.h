#pragma once

// The windows' side of the logic's small interfaces: message boxes, the
// busy pointer and the open dialog.

#include "core/devicechoice/DeviceControls.h"
#include "core/services/FileDialogs.h"
#include "core/services/OpenFileDialog.h"
#include "core/services/Prompter.h"

#include <QObject>
#include <QString>

class QWidget;

namespace vantrel::ui {

// The window that a box or a dialog opens over and belongs to: the modal
// dialog in front, else the program's top window (the main window) behind
// the active one. Never a transient window such as the splash, which closes
// on its timer and would take a box still waiting for its answer with it,
// nor a window that deletes itself when it closes. Null: no window of the
// program is active, the box stands on its own.
[[nodiscard]] QWidget* dialogParent();

// Where a program's message boxes stand and how they show. The defaults
// are Vantrel's. Flashwright, whose one window outlives every box and which
// never shows a busy pointer, gives its window as the owner, and plain
// lines without the arrow.
struct MessageBoxForm {
    // The window that every box belongs to; null: dialogParent() at each
    // box.
    QWidget* owner = nullptr;
    // The text as plain text, with every CR LF and lone CR as a new line
    // (displayText); otherwise as given, which QMessageBox shows as rich
    // text when it looks like rich text.
    bool plainLines = false;
    // The arrow pointer over the whole application while the box waits,
    // above a busy pointer and over the box's selectable text alike;
    // otherwise each widget's own pointer.
    bool arrowPointer = true;
};

// Modal QMessageBox. A box without a title of its own carries the
// program's title. Closing a box (Escape, the title bar) answers with its
// Cancel or No, else its OK.
class QtPrompter final : public services::Prompter {
public:
    explicit QtPrompter(QString programTitle, MessageBoxForm form = {})
        : programTitle_(std::move(programTitle)), form_(form)
    {
    }

    services::MessageResult message(const QString& text, const QString& title, services::MessageButtons buttons,
                                    services::MessageIcon icon) override;

    // The text as a box in plain lines shows it: CR LF and a lone CR start
    // a new line.
    [[nodiscard]] static QString displayText(const QString& text);

private:
    QString programTitle_;
    MessageBoxForm form_;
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
class QtOpenFileDialog final : public services::OpenFileDialog {
public:
    [[nodiscard]] QString getOpenFileName(const QString& title, const QString& filter) override;

    // "Files (*.HEX)" -> "Files (*.HEX *.hex)": the patterns in both cases,
    // for file systems that tell them apart.
    [[nodiscard]] static QString anyCaseFilter(const QString& filter);
};

// Qt's open and save dialogs over dialogParent(). The save dialog does
// not ask before a file is replaced: the commands that use it replace or
// append to the file they are given.
class QtFileDialogs final : public services::FileDialogs {
public:
    [[nodiscard]] QString openFileName(const services::FileDialogRequest& request) override;
    [[nodiscard]] QString saveFileName(const services::FileDialogRequest& request) override;
};

} // namespace vantrel::ui
