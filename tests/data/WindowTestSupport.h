// Helpers of the data-location window tests: acting on a modal dialog from inside its
// own event loop, and checking that a test leaves no window open.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace qvw::test {

// Runs `act` on the first visible top-level dialog of type D once the event loop turns
// (that is, once a modal exec() has shown it); gives up after a few hundred turns.
template <class D>
void whenShown(std::function<void(D*)> act, int triesLeft = 500)
{
    QTimer::singleShot(0, [act, triesLeft] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<D*>(w); d && d->isVisible()) {
                act(d);
                return;
            }
        if (triesLeft > 0)
            whenShown<D>(act, triesLeft - 1);
    });
}

// The number of top-level windows still shown.
inline int visibleWindows()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += w->isVisible() ? 1 : 0;
    return n;
}

} // namespace qvw::test
