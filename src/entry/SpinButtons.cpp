// The spin edits' button pair (see SpinButtons.h).
#include "entry/SpinButtons.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace qvw {

namespace {

constexpr int kFirstRepeatMs = 400; // as a held scroll button waits before repeating
constexpr int kRepeatMs = 100;

} // namespace

// Sets an explicit arrow cursor so the pointer does not take on the parent edit's cursor while it
// is over the buttons.
SpinButtons::SpinButtons(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    connect(&m_repeat, &QTimer::timeout, this, &SpinButtons::repeat);
}

void SpinButtons::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The lower half takes the odd pixel: for a height of 21 the upper half is 10 pixels tall and
    // the lower one starts at y 10 with 11.
    const int half = height() / 2;
    const QRect halves[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    for (int i = 0; i < 2; ++i) {
        QStyleOption opt;
        opt.initFrom(this);
        opt.rect = halves[i];
        // A half is drawn sunken only while m_direction matches it (+1 for the upper, -1 for the
        // lower), so a direction of 0 leaves both raised.
        if (m_direction == (i == 0 ? 1 : -1))
            opt.state |= QStyle::State_Sunken;
        else
            opt.state |= QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonTool, &opt, &p, this);
        // The arrow is inset 2 pixels on each side and 1 at top and bottom inside its panel.
        opt.rect = halves[i].adjusted(2, 1, -2, -1);
        style()->drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &opt, &p, this);
    }
}

void SpinButtons::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    // Compared as a double, so for a height of 21 a press at y 10.4 lies above 10.5 and steps up.
    m_direction = e->position().y() < height() / 2.0 ? 1 : -1;
    // Kept for every repeat, so pressing or releasing Shift during a hold does not change the
    // step.
    m_modifiers = e->modifiers();
    update();
    emit stepRequested(m_direction, m_modifiers);
    // The first step has already gone out; the timer only waits before the repeats begin.
    m_repeat.start(kFirstRepeatMs);
}

void SpinButtons::mouseReleaseEvent(QMouseEvent*)
{
    // Any button's release ends the hold, since the button is not checked here.
    m_repeat.stop();
    m_direction = 0;
    update();
}

void SpinButtons::repeat()
{
    // A message box raised by the step may have swallowed the release.
    if (m_direction == 0 || !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        m_repeat.stop();
        m_direction = 0;
        update();
        return;
    }
    // From the first timeout on, the timer runs at the shorter interval, so a hold steps at 400 ms
    // and then every 100 ms.
    m_repeat.setInterval(kRepeatMs);
    emit stepRequested(m_direction, m_modifiers);
}

} // namespace qvw
