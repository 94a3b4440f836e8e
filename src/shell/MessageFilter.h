// The application-wide message filter of the main window: it sees every event before its
// receiver does and notes user activity for the automatic shutdown (a left mouse button
// press anywhere in the program; a key press or mouse movement in the main window) and
// whether a left press went to the Save button, which the save's repeat guard needs.
// It never consumes an event.
#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <functional>

class QWidget;

namespace qvw {

class MessageFilter : public QObject {
    Q_OBJECT
public:
    // `mainWindow`: key presses and mouse movement count only inside it. `saveButton`:
    // the control whose left presses are told apart.
    MessageFilter(QWidget* mainWindow, QWidget* saveButton, QObject* parent = nullptr);

    // Called for every activity; `leftPressOnSave` tells a left press on the Save button
    // (false for everything else).
    std::function<void(bool leftPress, bool leftPressOnSave)> onActivity;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool insideMainWindow(QObject* watched) const;

    QPointer<QWidget> m_mainWindow;
    QPointer<QWidget> m_saveButton;
    quint64 m_lastPressTime = 0;
    QPointF m_lastPressPos{-1, -1};
};

} // namespace qvw
