// TDateWarningsForm (unit DateWarningsU), "                Date Warnings": the Options
// "Date &Warnings" dialog. It shows the stored warnings of the transaction date ("DowWarn",
// "PastDays", "FutureDays") as seven weekday boxes (tags 1-7, Sunday to Saturday) and two
// day counts of 4 digits, and its save button stores them. Every value stored also
// becomes the one in force; the caller gives those to the date field when the dialog
// closes (SetDateWarnings). Cancel stores nothing.
//
// The day counts take digits and Backspace only: a "-" puts the field back to 0, and a
// ".00" that turns up in the text is taken out, so the field always holds a whole number
// of days.
#pragma once

#include <QDialog>
#include <QString>
#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

namespace qvw {
class TQVNumericSpinEdit;
}

namespace qvw::entry {

// The warnings the date field gives: the weekdays as tag digits ("17": Sunday and
// Saturday) and the day counts into the past and the future (0: no warning).
struct DateWarningValues {
    QString days;
    int past = 0;
    int future = 0;
    bool operator==(const DateWarningValues&) const = default;
};

namespace datewarnings {

// The length of the day count fields.
inline constexpr int kCountLength = 4;

// A stored day count as its field shows it: right-justified in 4. Anything that is not a
// whole number of days (an empty value included) shows as 0.
QString countFieldText(const QString& stored);
// The box with tag `tag` (1 Sunday ... 7 Saturday) is checked when the tag's digit occurs
// in the stored "DowWarn".
bool dayChecked(const QString& dowWarn, int tag);
// "DowWarn" for the boxes: the tags of the checked ones in order (index 0 is Sunday).
QString dowWarnText(const std::array<bool, 7>& checked);

// What a character typed into a day count does.
enum class CountKey {
    Pass,        // digits (and control characters such as Backspace) go to the field
    ResetToZero, // "-": the field shows 0
    Refuse,      // anything else is dropped
};
CountKey classifyCountKey(QChar c);
// A day count's text after a change: ".00" taken out and a text holding "-" back to 0,
// right-justified in 4; any other text as it is.
QString cleanCountText(const QString& text);
// The number stored for a day count's text: trimmed, without leading zeros ("0" for an
// empty field).
QString storedCount(const QString& fieldText);
// A stored day count as a number: unreadable or negative counts as 0.
int countValue(const QString& stored);

// The save: writes "DowWarn", "PastDays" and "FutureDays" through the settings store,
// each on its own, and returns `current` with every value written in its place; a value
// the store refused (it has said so) leaves the one in force.
DateWarningValues storeDateWarnings(const QString& dowWarn, const QString& pastDays, const QString& futureDays,
                                    DateWarningValues current);

} // namespace datewarnings

class TDateWarningsForm : public QDialog {
    Q_OBJECT
public:
    explicit TDateWarningsForm(QWidget* parent = nullptr);

    // On opening: the controls from the stored settings; `current` is what the date field
    // warns about now.
    void prepare(const DateWarningValues& current);
    // The save button: stores the values, takes those stored as the current ones and
    // closes the dialog (accepted).
    void SaveBitBtnClick();
    // The warnings in force after the dialog: the ones given to prepare() with every value
    // the save stored in their place.
    const DateWarningValues& current() const { return m_current; }

    QLabel* LabelPast;
    TQVNumericSpinEdit* PastDays;
    QLabel* LabelFuture;
    TQVNumericSpinEdit* FutureDays;
    QLabel* LabelDays; // "DAYS OF THE WEEK          to warn"
    std::array<QCheckBox*, 7> DayCheckBoxes; // Sunday (tag 1) ... Saturday (tag 7)
    QPushButton* SaveBitBtn;
    QPushButton* CancelBitBtn;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void countChanged(TQVNumericSpinEdit* field);

    DateWarningValues m_current;
};

} // namespace qvw::entry
