#include "mainwindow/about/Pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace vantrel::mainwindow::about {
namespace {

const QColor kDeep(0x0E, 0x3B, 0x4A);  // dark petrol
const QColor kSea(0x1D, 0x6F, 0x80);   // petrol
const QColor kWater(0x5F, 0xB6, 0xC4); // light water blue
const QColor kAmber(0xF2, 0xA5, 0x3A); // the programmed time
const QColor kDial(0xF7, 0xFA, 0xFB);  // the dial's face

// The mark in the square of side extent whose top-left corner is at
// origin: a dial with twelve hour marks, an amber arc for the time the
// valve is open, the valve's symbol (two triangles meeting at their tips)
// on its pipe, and its actuator above.
void drawMark(QPainter& p, QPointF origin, qreal extent)
{
    p.save();
    p.translate(origin);
    p.scale(extent / 100.0, extent / 100.0);
    const QPointF centre(50, 50);

    // The dial and its rim.
    QRadialGradient face(centre, 46, QPointF(40, 36));
    face.setColorAt(0, Qt::white);
    face.setColorAt(1, kDial.darker(104));
    p.setPen(QPen(kDeep, 3.2));
    p.setBrush(face);
    p.drawEllipse(centre, 45, 45);

    // The programmed opening: from 2 to 5 o'clock.
    QPen arc(kAmber, 5.0, Qt::SolidLine, Qt::RoundCap);
    p.setPen(arc);
    p.setBrush(Qt::NoBrush);
    const QRectF ring(centre.x() - 40.5, centre.y() - 40.5, 81, 81);
    p.drawArc(ring, 30 * 16, -90 * 16);

    // The hour marks.
    for (int hour = 0; hour < 12; ++hour) {
        const qreal angle = qDegreesToRadians(hour * 30.0);
        const bool quarter = hour % 3 == 0;
        const qreal outer = 36;
        const qreal inner = quarter ? 28 : 31.5;
        p.setPen(QPen(kDeep, quarter ? 3.0 : 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(centre.x() + inner * qSin(angle), centre.y() - inner * qCos(angle)),
                   QPointF(centre.x() + outer * qSin(angle), centre.y() - outer * qCos(angle)));
    }

    // The pipe, the valve's body and its stem and actuator.
    p.setPen(Qt::NoPen);
    p.setBrush(kWater);
    p.drawRoundedRect(QRectF(20, 55, 60, 9), 2, 2);
    QPainterPath body;
    body.moveTo(30, 47);
    body.lineTo(50, 59.5);
    body.lineTo(30, 72);
    body.closeSubpath();
    body.moveTo(70, 47);
    body.lineTo(50, 59.5);
    body.lineTo(70, 72);
    body.closeSubpath();
    p.setPen(QPen(kDeep, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kSea);
    p.drawPath(body);
    p.setPen(QPen(kDeep, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(50, 59.5), QPointF(50, 38));
    p.setPen(QPen(kDeep, 1.6));
    p.setBrush(kDeep);
    p.drawRoundedRect(QRectF(40, 30, 20, 9), 2.5, 2.5);
    p.restore();
}

} // namespace

QImage markImage(int size)
{
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    drawMark(p, QPointF(0, 0), size);
    return picture;
}

QPixmap aboutPicture(int size) { return QPixmap::fromImage(markImage(size)); }

QPixmap splashPicture(const QString& name, const QString& version)
{
    constexpr int width = 580;
    constexpr int height = 300;
    QPixmap picture(width, height);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient sky(0, 0, width, height);
    sky.setColorAt(0, kDeep);
    sky.setColorAt(1, kSea);
    p.fillRect(picture.rect(), sky);

    // Water lines along the bottom.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        QPainterPath wave;
        const qreal base = height - 34 + i * 11;
        wave.moveTo(0, base);
        for (int x = 0; x < width; x += 90) {
            wave.quadTo(x + 22.5, base - 6, x + 45, base);
            wave.quadTo(x + 67.5, base + 6, x + 90, base);
        }
        wave.lineTo(width, height);
        wave.lineTo(0, height);
        wave.closeSubpath();
        QColor c = kWater;
        c.setAlpha(40 + i * 25);
        p.setBrush(c);
        p.drawPath(wave);
    }

    drawMark(p, QPointF(36, 52), 170);

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(54);
    title.setBold(true);
    title.setLetterSpacing(QFont::PercentageSpacing, 104);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(236, 72, 330, 70), Qt::AlignLeft | Qt::AlignVCenter, name);

    p.setPen(QPen(kAmber, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(240, 148), QPointF(330, 148));

    QFont line(QStringLiteral("DejaVu Sans"));
    line.setPixelSize(16);
    p.setFont(line);
    p.setPen(kDial);
    p.drawText(QRectF(238, 160, 330, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Time-programmable valve controller"));
    line.setPixelSize(13);
    p.setFont(line);
    p.setPen(kWater.lighter(130));
    p.drawText(QRectF(238, 186, 330, 22), Qt::AlignLeft | Qt::AlignVCenter, version);
    return picture;
}

} // namespace vantrel::mainwindow::about
