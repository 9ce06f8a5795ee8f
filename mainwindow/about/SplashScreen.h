#pragma once

// The splash window frmSplash: a picture Image1 and a timer Timer1. It
// closes at the first tick of its timer, at a key press while it has the
// focus, or at a click on its picture, whichever comes first; once closed
// its timer is stopped and nothing more happens.

#include <QWidget>

#include <chrono>

class QLabel;
class QTimer;

namespace vantrel::mainwindow::about {

class SplashScreen final : public QWidget {
public:
    explicit SplashScreen(QWidget* owner = nullptr);

    [[nodiscard]] QLabel* image1() const { return image1_; }
    [[nodiscard]] QTimer* timer1() const { return timer1_; }

    // Closes the window and stops its timer.
    void unload();

    // Once closed, the window deletes itself as soon as no other window
    // (a message box or dialog that was opened over it) belongs to it:
    // closing never takes a window with it that is still in use.
    void releaseOnceClosed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void releaseWhenAlone();

    QLabel* image1_;
    QTimer* timer1_;
    bool release_ = false;
    bool closed_ = false;
};

// The first activation's splash: shown over owner (centred on it, or on
// the screen without one) without waiting, its timer set to timeout and
// started. It goes away by itself once closed (releaseOnceClosed); the
// pointer is for watching it (a QPointer) and for tests.
SplashScreen* showSplash(QWidget* owner, std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));

} // namespace vantrel::mainwindow::about
