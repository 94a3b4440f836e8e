// Small helpers the entry links' files share: a control's place in the Tab order.
#pragma once

#include <QWidget>

namespace qvw::entrylinks {

// Tab stops take the focus by Tab and click; the others by click only.
inline void setTabStop(QWidget* w, bool on)
{
    w->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}

inline bool isTabStop(const QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

} // namespace qvw::entrylinks
