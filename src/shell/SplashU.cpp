// The splash window and the product picture drawn with QPainter.
#include "shell/SplashU.h"

#include "shell/MainWindowRules.h"

#include <QFont>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace qvw {

namespace {

// Navy and maroon draw the emblem; gold draws the band and the subtitle in the picture.
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kMaroon(0x80, 0x00, 0x00);
const QColor kGold(0xE8, 0xC0, 0x60);

// A clock face inside a "Q": the timekeeper's product.
void drawEmblem(QPainter& p, const QRectF& r)
{
    // The save at the top and the restore at the end return the caller's pen, brush and hints
    // unchanged, which productPicture needs because it draws text afterwards. Every size is a
    // fraction of the width only, so the emblem assumes a square rectangle.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = r.width();
    const QPointF c = r.center();
    const qreal radius = w * 0.40;
    // The ring of the Q.
    p.setPen(QPen(kNavy, w * 0.09));
    p.setBrush(Qt::white);
    // For example, at a width of 100 the radius is 40 and the ring's pen is 9 wide.
    p.drawEllipse(c, radius, radius);
    // Its tail.
    QPen tail(kMaroon, w * 0.10, Qt::SolidLine, Qt::RoundCap);
    p.setPen(tail);
    // The tail runs down and to the right from 0.55 to 1.1 radii. At a width of 100 it ends 44
    // pixels from the centre on each axis, inside the 50-pixel half-width.
    p.drawLine(c + QPointF(radius * 0.55, radius * 0.55), c + QPointF(radius * 1.1, radius * 1.1));
    // Hour marks.
    p.setPen(QPen(kNavy, w * 0.025, Qt::SolidLine, Qt::RoundCap));
    // There are twelve marks, 30 degrees apart. Each one saves and restores the painter so the
    // rotations do not add up.
    for (int i = 0; i < 12; ++i) {
        p.save();
        p.translate(c);
        p.rotate(30.0 * i);
        p.drawLine(QPointF(0, -radius * 0.78), QPointF(0, -radius * 0.62));
        p.restore();
    }
    // Hands at a quarter past ten.
    p.setPen(QPen(kMaroon, w * 0.045, Qt::SolidLine, Qt::RoundCap));
    // The hour hand is shorter and thicker and points up and to the left. The minute hand points
    // straight right.
    p.drawLine(c, c + QPointF(-radius * 0.35, -radius * 0.2));
    p.setPen(QPen(kNavy, w * 0.03, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + QPointF(radius * 0.55, 0));
    p.setBrush(kMaroon);
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, w * 0.035, w * 0.035);
    p.restore();
}

} // namespace

QPixmap productEmblem(int side)
{
    QPixmap pm(side, side);
    // The transparent fill leaves only the drawn shapes visible where the emblem is used as a
    // small picture.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    drawEmblem(p, QRectF(0, 0, side, side));
    return pm;
}

QPixmap productPicture(const QSize& size)
{
    // The pixmap is not cleared, because the gradient below covers all of it.
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const qreal w = size.width();
    const qreal h = size.height();

    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(0x10, 0x20, 0x60));
    sky.setColorAt(1, QColor(0x30, 0x50, 0xA0));
    p.fillRect(QRectF(0, 0, w, h), sky);
    // A band of gold across the lower third.
    p.fillRect(QRectF(0, h * 0.70, w, h * 0.012), kGold);

    // At 751 by 569 the emblem's side is about 239 pixels, and it is placed at about (53, 102).
    const qreal side = h * 0.42;
    drawEmblem(p, QRectF(w * 0.07, h * 0.18, side, side));

    QFont title(QStringLiteral("Serif"));
    title.setPixelSize(qRound(h * 0.12));
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    // The title starts right of the emblem, after a gap of 5% of the width.
    const QRectF textArea(w * 0.07 + side + w * 0.05, h * 0.16, w * 0.5, h * 0.5);
    p.drawText(textArea, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Quorvel\nRemote"));

    QFont sub(QStringLiteral("Sans Serif"));
    sub.setPixelSize(qRound(h * 0.04));
    p.setFont(sub);
    p.setPen(kGold);
    p.drawText(QRectF(w * 0.07, h * 0.74, w * 0.86, h * 0.08), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Remote Transaction Entry and Maintenance"));
    p.setPen(Qt::white);
    sub.setPixelSize(qRound(h * 0.03));
    p.setFont(sub);
    p.drawText(QRectF(w * 0.07, h * 0.84, w * 0.86, h * 0.08), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Version ") + QLatin1String(mainwindow::kProgramVersion)
                   + QStringLiteral("   \u2022   Time and billing for the law practice"));
    return pm;
}

QSize TSplashForm::clientSize(double logicalDpi)
{
    // The size is scaled from 120 dots per inch. At 96, f is 0.8, which gives 601 by 455 after
    // rounding.
    const double f = logicalDpi / 120.0;
    return QSize(qRound(751 * f), qRound(569 * f));
}

TSplashForm::TSplashForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, 96 dots per inch is assumed and the window is not moved.
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    setFixedSize(clientSize(dpi));
    if (screen) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

void TSplashForm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The picture is drawn again on each paint, at the window's current size.
    p.drawPixmap(rect(), productPicture(size()));
}

} // namespace qvw
