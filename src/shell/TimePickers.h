// The start and stop time pickers Time1 and Time2 of the entry screen. A picker can be
// empty: it then holds the zero time (its minimum) and shows no text. A time set into a
// picker keeps its seconds, so the zero time stands for "empty" only.
#pragma once

#include <QTime>
#include <QTimeEdit>
#include <optional>

namespace qvw {

// Sets the picker up to show an empty text at its zero time.
inline void preparePicker(QTimeEdit* t)
{
    t->setMinimumTime(QTime(0, 0));
    t->setSpecialValueText(QStringLiteral(" "));
}

// The picker's time; none when it is empty.
inline std::optional<QTime> pickerTime(const QTimeEdit* t)
{
    const QTime v = t->time();
    if (!v.isValid() || v == QTime(0, 0))
        return std::nullopt;
    return v;
}

// The picker's text as shown ("9:15 am"); empty when it is empty.
inline QString pickerText(const QTimeEdit* t) { return pickerTime(t) ? t->text().trimmed() : QString(); }

// Puts a time into the picker (none empties it). Midnight itself is kept as one second
// past, so it is not taken for an empty picker.
inline void setPicker(QTimeEdit* t, std::optional<QTime> time)
{
    if (!time || !time->isValid()) {
        t->setTime(QTime(0, 0));
        return;
    }
    t->setTime(*time == QTime(0, 0) ? QTime(0, 0, 1) : *time);
}

} // namespace qvw
