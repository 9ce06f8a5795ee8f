#include "mainwindow/about/SplashScreen.h"

#include "mainwindow/about/AboutLogic.h"
#include "mainwindow/about/Pictures.h"

#include <QChildEvent>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace vantrel::mainwindow::about {

SplashScreen::SplashScreen(QWidget* owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint), image1_(new QLabel(this)), timer1_(new QTimer(this))
{
    setObjectName(QStringLiteral("frmSplash"));
    image1_->setObjectName(QStringLiteral("Image1"));
    timer1_->setObjectName(QStringLiteral("Timer1"));

    image1_->setPixmap(
        splashPicture(QString::fromLatin1(kProgramTitle), QStringLiteral("Version ") + versionText(programVersion())));
    image1_->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(image1_);
    setFixedSize(image1_->pixmap().size());
    setFocusPolicy(Qt::StrongFocus);

    connect(timer1_, &QTimer::timeout, this, &SplashScreen::unload);
}

void SplashScreen::unload()
{
    timer1_->stop();
    close();
}

void SplashScreen::releaseOnceClosed()
{
    release_ = true;
    releaseWhenAlone();
}

void SplashScreen::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    unload();
}

void SplashScreen::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    timer1_->stop();
    closed_ = true;
    releaseWhenAlone();
}

void SplashScreen::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    if (event->removed())
        releaseWhenAlone();
}

void SplashScreen::releaseWhenAlone()
{
    if (!release_ || !closed_)
        return;
    // A box opened over the splash (and still in its own event loop when
    // the timer ran out) is its child: the splash waits for it to go.
    for (const QObject* child : children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (widget != nullptr && widget->isWindow())
            return;
    }
    release_ = false; // once
    deleteLater();
}

bool SplashScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == image1_ && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && image1_->rect().contains(mouse->position().toPoint())) {
            unload();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

SplashScreen* showSplash(QWidget* owner, std::chrono::milliseconds timeout)
{
    auto* splash = new SplashScreen(owner);
    splash->releaseOnceClosed();
    QRect area;
    if (owner != nullptr && owner->isVisible())
        area = owner->window()->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        splash->move(area.center() - splash->rect().center());
    splash->timer1()->setInterval(static_cast<int>(timeout.count()));
    splash->show();
    splash->activateWindow();
    splash->setFocus();
    splash->timer1()->start();
    return splash;
}

} // namespace vantrel::mainwindow::about
