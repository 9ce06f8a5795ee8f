#pragma once

// The About box frmAbout: the program's title and version, its picture,
// OK (also Enter and Escape) and "&System Info...", which starts the
// system information tool. Its texts are not translated. The window only
// wires its widgets to the logic of AboutLogic.h.

#include "mainwindow/about/AboutLogic.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace vantrel::mainwindow::about {

class AboutBox final : public QDialog {
public:
    AboutBox(QWidget* owner, const AboutServices& services);

    [[nodiscard]] QLabel* lblTitle() const { return lblTitle_; }
    [[nodiscard]] QLabel* lblVersion() const { return lblVersion_; }
    [[nodiscard]] QLabel* lblDescription() const { return lblDescription_; }
    [[nodiscard]] QLabel* lblDisclaimer() const { return lblDisclaimer_; }
    [[nodiscard]] QLabel* image1() const { return image1_; }
    [[nodiscard]] QPushButton* cmdOK() const { return cmdOK_; }
    [[nodiscard]] QPushButton* cmdSysInfo() const { return cmdSysInfo_; }

private:
    AboutServices services_;
    QLabel* image1_;
    QLabel* lblTitle_;
    QLabel* lblVersion_;
    QLabel* lblDescription_;
    QLabel* lblDisclaimer_;
    QPushButton* cmdOK_;
    QPushButton* cmdSysInfo_;
};

// How the modal About box runs: exec() unless a test drives it.
using AboutRunner = std::function<void(AboutBox&)>;

// The menu's About: a new About box, owned by owner, shown modally; it
// goes when it closes.
void showAbout(QWidget* owner, const AboutServices& services, const AboutRunner& run = {});

} // namespace vantrel::mainwindow::about
