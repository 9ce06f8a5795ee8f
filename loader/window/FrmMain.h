#pragma once

// The loader's only window, frmMain: the status line txtOpStatus and the
// progress bar ProgressBar1, which shows once the erase starts. It has no
// commands of its own; the run drives it through RunView.

#include "loader/run/RunView.h"

#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;

namespace flashwright {

class FrmMain final : public QWidget, public RunView {
    Q_OBJECT
public:
    explicit FrmMain(QWidget* parent = nullptr);

    void setStatus(const QString& text) override;
    void showProgressBar() override;
    void setProgressRange(int minimum, int maximum) override;
    void setProgressValue(int value) override;

    // Asked whenever the window is to close; false keeps it open.
    void setCloseGuard(std::function<bool()> guard) { closeGuard_ = std::move(guard); }

    [[nodiscard]] QLabel* statusLine() const { return status_; }
    [[nodiscard]] QProgressBar* progressBar() const { return progress_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* status_;
    QProgressBar* progress_;
    std::function<bool()> closeGuard_;
};

} // namespace flashwright
