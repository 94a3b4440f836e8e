// The up/down button pair at the right edge of a spin edit. A press on the upper half
// steps up, on the lower half down, with the keyboard modifiers held at the press (Shift
// makes the larger step); holding the button repeats the step. The buttons never take the
// focus: the edit they belong to does.
#pragma once

#include <QTimer>
#include <QWidget>

namespace qvw {

class SpinButtons : public QWidget {
    Q_OBJECT
public:
    explicit SpinButtons(QWidget* parent = nullptr);

signals:
    // +1 up, -1 down.
    void stepRequested(int direction, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void repeat();

    QTimer m_repeat;
    int m_direction = 0;
    Qt::KeyboardModifiers m_modifiers;
};

} // namespace qvw
