#include "loader/window/FrmMain.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace flashwright {
namespace {

// The program's pictogram: a PIC in its package, an arrow writing into it.
QPixmap chipPixmap(int size, qreal ratio)
{
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal u = size / 40.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x9A, 0xA4, 0xAE));
    for (int i = 0; i < 5; ++i) {
        const qreal y = (9 + i * 5.5) * u;
        p.drawRect(QRectF(4 * u, y, 5 * u, 2.4 * u));
        p.drawRect(QRectF(31 * u, y, 5 * u, 2.4 * u));
    }
    p.setBrush(QColor(0x2B, 0x32, 0x3A));
    p.drawRoundedRect(QRectF(8 * u, 6 * u, 24 * u, 30 * u), 2.5 * u, 2.5 * u);
    p.setBrush(QColor(0x55, 0x5F, 0x69));
    p.drawEllipse(QPointF(12.5 * u, 10.5 * u), 1.6 * u, 1.6 * u);
    p.setBrush(QColor(0x3D, 0xAE, 0xE9));
    const QPointF arrow[] = {{20 * u, 31 * u},   {13.5 * u, 23 * u}, {17.5 * u, 23 * u}, {17.5 * u, 14 * u},
                             {22.5 * u, 14 * u}, {22.5 * u, 23 * u}, {26.5 * u, 23 * u}};
    p.drawPolygon(arrow, 7);
    return pixmap;
}

} // namespace

FrmMain::FrmMain(QWidget* parent) : QWidget(parent), status_(new QLabel(this)), progress_(new QProgressBar(this))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Programmation"));
    setWindowIcon(QIcon(chipPixmap(64, 1.0)));

    auto* icon = new QLabel(this);
    icon->setPixmap(chipPixmap(40, devicePixelRatioF()));
    icon->setAlignment(Qt::AlignTop);

    status_->setObjectName(QStringLiteral("txtOpStatus"));
    status_->setWordWrap(true);
    status_->setTextFormat(Qt::PlainText);
    status_->setMinimumHeight(status_->fontMetrics().height() * 2);
    QFont font = status_->font();
    font.setPointSizeF(font.pointSizeF() * 1.15);
    status_->setFont(font);

    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    progress_->setTextVisible(true);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    // Hidden until the erase starts, with its place kept so the window does not jump.
    QSizePolicy keep = progress_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    progress_->setSizePolicy(keep);
    progress_->hide();

    auto* top = new QHBoxLayout;
    top->setSpacing(14);
    top->addWidget(icon);
    top->addWidget(status_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(12);
    layout->addLayout(top);
    layout->addWidget(progress_);

    setFixedSize(440, sizeHint().height());
}

void FrmMain::setStatus(const QString& text)
{
    status_->setText(text);
}

void FrmMain::showProgressBar()
{
    progress_->show();
}

void FrmMain::setProgressRange(int minimum, int maximum)
{
    progress_->setRange(minimum, maximum);
}

void FrmMain::setProgressValue(int value)
{
    progress_->setValue(value);
}

void FrmMain::closeEvent(QCloseEvent* event)
{
    if (closeGuard_ && !closeGuard_())
        event->ignore();
    else
        event->accept();
}

} // namespace flashwright
