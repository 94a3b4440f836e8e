// The activity filter of the main window.
#include "shell/MessageFilter.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace qvw {

MessageFilter::MessageFilter(QWidget* mainWindow, QWidget* saveButton, QObject* parent)
    : QObject(parent), m_mainWindow(mainWindow), m_saveButton(saveButton)
{
}

bool MessageFilter::insideMainWindow(QObject* watched) const
{
    auto* w = qobject_cast<QWidget*>(watched);
    return w && m_mainWindow && (w == m_mainWindow || m_mainWindow->isAncestorOf(w));
}

bool MessageFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (!onActivity)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // Only widgets: the press reaches the window first and then the widget, and one
        // press must be noted once.
        if (!watched->isWidgetType())
            break;
        const auto* me = static_cast<QMouseEvent*>(event);
        // A press that the widget leaves unhandled travels on to its parents as a copy
        // with the same time stamp and position; it is still the one press.
        const bool repeat = me->timestamp() == m_lastPressTime && me->globalPosition() == m_lastPressPos;
        m_lastPressTime = me->timestamp();
        m_lastPressPos = me->globalPosition();
        if (me->button() == Qt::LeftButton && !repeat) {
            QWidget* target = static_cast<QWidget*>(watched);
            const bool onSave = m_saveButton && (target == m_saveButton || m_saveButton->isAncestorOf(target));
            onActivity(true, onSave);
        }
        break;
    }
    case QEvent::KeyPress:
    case QEvent::MouseMove:
        if (insideMainWindow(watched))
            onActivity(false, false);
        break;
    default:
        break;
    }
    return false;
}

} // namespace qvw
