// The date warnings dialog; see DateWarningsU.h.
#include "entry/DateWarningsU.h"

#include "entry/QVNumericSpinEditU.h"
#include "shell/Settings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvw::entry {

namespace datewarnings {

namespace {

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// A text of digits only (blanks around it allowed).
bool wholeNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (!isAsciiDigit(c))
            return false;
    return true;
}

// The count field's zero: "0" padded on the left to kCountLength, that is "   0".
QString zeroText() { return QStringLiteral("0").rightJustified(kCountLength, QLatin1Char(' ')); }

} // namespace

// For example "12" shows as "  12" and " 7 " as "   7"; "", "abc" or "-3" show as "   0". A stored
// text longer than four digits is not cut.
QString countFieldText(const QString& stored)
{
    if (!wholeNumber(stored))
        return zeroText();
    return stored.trimmed().rightJustified(kCountLength, QLatin1Char(' '));
}

bool dayChecked(const QString& dowWarn, int tag)
{
    // Tags outside 1-7 are never checked; the test looks for the digit anywhere, so "71" and "17"
    // check the same boxes.
    return tag >= 1 && tag <= 7 && dowWarn.contains(QChar(QLatin1Char('0' + tag)));
}

// Index 0 (Sunday) gives "1" and index 6 (Saturday) gives "7"; Sunday and Saturday checked gives
// "17".
QString dowWarnText(const std::array<bool, 7>& checked)
{
    QString out;
    for (int i = 0; i < 7; ++i)
        if (checked[static_cast<std::size_t>(i)])
            out += QChar(QLatin1Char('1' + i));
    return out;
}

CountKey classifyCountKey(QChar c)
{
    // Control characters pass so that Backspace and other editing keys still reach the field.
    if (isAsciiDigit(c) || c.unicode() < 0x20 || c.unicode() == 0x7F)
        return CountKey::Pass;
    if (c == QLatin1Char('-'))
        return CountKey::ResetToZero;
    return CountKey::Refuse;
}

QString cleanCountText(const QString& text)
{
    // A "-" anywhere sets the field back to zero, so the count is never negative.
    if (text.contains(QLatin1Char('-')))
        return zeroText();
    // A text without ".00" comes back unchanged, which lets countChanged tell that nothing needs
    // rewriting.
    if (!text.contains(QStringLiteral(".00")))
        return text;
    QString t = text;
    t.remove(QStringLiteral(".00"));
    // For example "12.00" becomes "  12".
    return t.trimmed().rightJustified(kCountLength, QLatin1Char(' '));
}

QString storedCount(const QString& fieldText)
{
    // Digits typed after the 0 the field starts with leave a leading zero.
    QString t = fieldText.trimmed();
    // For example "  007" becomes "7"; a lone "0" is kept, because the loop stops at one
    // character.
    while (t.size() > 1 && t.startsWith(QLatin1Char('0')))
        t.remove(0, 1);
    // An empty or blank field is stored as "0".
    return t.isEmpty() ? QStringLiteral("0") : t;
}

int countValue(const QString& stored)
{
    bool ok = false;
    const int n = stored.trimmed().toInt(&ok);
    // toInt fails on anything but an integer, so "abc" gives 0; a negative value also gives 0,
    // which means no warning.
    return ok && n > 0 ? n : 0;
}

// Each setting is written and checked on its own, so a refused PastDays still lets DowWarn and
// FutureDays take effect.
DateWarningValues storeDateWarnings(const QString& dowWarn, const QString& pastDays, const QString& futureDays,
                                    DateWarningValues current)
{
    if (WriteSetting(QStringLiteral("DowWarn"), dowWarn))
        current.days = dowWarn;
    if (WriteSetting(QStringLiteral("PastDays"), pastDays))
        current.past = countValue(pastDays);
    if (WriteSetting(QStringLiteral("FutureDays"), futureDays))
        current.future = countValue(futureDays);
    return current;
}

} // namespace datewarnings

namespace {

// The order of the names gives the tags: index i is the box with tag i + 1, Sunday first.
const char* const kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// Each count field is set for whole numbers of up to kCountLength digits; auto-exit is off so that
// a full field does not move the focus on.
TQVNumericSpinEdit* makeCountField(QWidget* parent, const char* name)
{
    auto* field = new TQVNumericSpinEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setMaxNumLength(datewarnings::kCountLength);
    field->setNumDecPlace(0);
    // Whole days: the arrows step one day, the page keys ten.
    field->setSmallIncrement(10000);
    field->setLargeIncrement(100000);
    field->setAutoExit(false);
    // Pasting would bring in more than digits.
    field->setContextMenuPolicy(Qt::NoContextMenu);
    // A new field starts at "   0" until prepare() fills in the stored count.
    field->setText(datewarnings::countFieldText(QString()));
    return field;
}

} // namespace

TDateWarningsForm::TDateWarningsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DateWarningsForm"));
    setWindowTitle(QStringLiteral("                Date Warnings"));
    setModal(true);

    LabelPast = makeLabel(this, "LabelPast",
                          QStringLiteral("Enter  the  number  of days  in  the PAST to warn: ( 0 = Don't warn )"));
    PastDays = makeCountField(this, "PastDays");
    LabelFuture = makeLabel(this, "LabelFuture",
                            QStringLiteral("Enter  the  number  of  days  in  the FUTURE to warn: ( 0 = Don't warn )"));
    FutureDays = makeCountField(this, "FutureDays");
    LabelDays = makeLabel(this, "LabelDays", QStringLiteral("DAYS OF THE WEEK          to warn"));
    for (int i = 0; i < 7; ++i) {
        auto* box = new QCheckBox(QLatin1String(kDayNames[i]), this);
        box->setObjectName(QLatin1String(kDayNames[i]));
        // The tag matches the digit the box stands for in "DowWarn", Sunday 1 to Saturday 7.
        box->setProperty("tag", i + 1);
        DayCheckBoxes[static_cast<std::size_t>(i)] = box;
    }
    SaveBitBtn = new QPushButton(QStringLiteral("&Save"), this);
    SaveBitBtn->setObjectName(QStringLiteral("SaveBitBtn"));
    SaveBitBtn->setDefault(true);
    CancelBitBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBitBtn->setObjectName(QStringLiteral("CancelBitBtn"));

    auto* counts = new QGridLayout;
    counts->addWidget(LabelPast, 0, 0);
    counts->addWidget(PastDays, 0, 1);
    counts->addWidget(LabelFuture, 1, 0);
    counts->addWidget(FutureDays, 1, 1);
    counts->setColumnMinimumWidth(1, 70);
    auto* days = new QGridLayout;
    for (int i = 0; i < 7; ++i)
        days->addWidget(DayCheckBoxes[static_cast<std::size_t>(i)], i / 4, i % 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBitBtn);
    buttons->addWidget(CancelBitBtn);
    auto* layout = new QVBoxLayout(this);
    // The dialog takes the size its layout asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(counts);
    layout->addWidget(LabelDays);
    layout->addLayout(days);
    layout->addLayout(buttons);

    // Both count fields get the same key filter and the same cleaning after each change.
    for (TQVNumericSpinEdit* field : {PastDays, FutureDays}) {
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this, [this, field] { countChanged(field); });
    }
    connect(SaveBitBtn, &QPushButton::clicked, this, &TDateWarningsForm::SaveBitBtnClick);
    // Cancel closes the dialog without writing, and m_current keeps what prepare() was given.
    connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TDateWarningsForm::prepare(const DateWarningValues& current)
{
    // The values in force are kept so that any setting the save fails to write keeps its old
    // value.
    m_current = current;
    // The boxes and counts come from the stored settings, not from `current`, so the dialog shows
    // what is stored.
    const QString dowWarn = ReadSetting(QStringLiteral("DowWarn"));
    for (int i = 0; i < 7; ++i)
        DayCheckBoxes[static_cast<std::size_t>(i)]->setChecked(datewarnings::dayChecked(dowWarn, i + 1));
    PastDays->setText(datewarnings::countFieldText(ReadSetting(QStringLiteral("PastDays"))));
    FutureDays->setText(datewarnings::countFieldText(ReadSetting(QStringLiteral("FutureDays"))));
}

void TDateWarningsForm::SaveBitBtnClick()
{
    std::array<bool, 7> checked{};
    for (int i = 0; i < 7; ++i)
        checked[static_cast<std::size_t>(i)] = DayCheckBoxes[static_cast<std::size_t>(i)]->isChecked();
    // storedCount takes the padding and any leading zeros off each count before it is written.
    m_current = datewarnings::storeDateWarnings(datewarnings::dowWarnText(checked),
                                                datewarnings::storedCount(PastDays->text()),
                                                datewarnings::storedCount(FutureDays->text()), m_current);
    accept();
}

void TDateWarningsForm::countChanged(TQVNumericSpinEdit* field)
{
    // setText emits textChanged again and calls this once more; the equality test ends the repeat
    // once the text no longer changes.
    const QString clean = datewarnings::cleanCountText(field->text());
    if (clean != field->text()) {
        field->setText(clean);
        // The caret goes to the end so that typing carries on after the rewritten text.
        field->setCursorPosition(static_cast<int>(clean.size()));
    }
}

bool TDateWarningsForm::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<TQVNumericSpinEdit*>(watched);
    // Only key presses on the two count fields are filtered; any other event or object goes to the
    // dialog as usual.
    if (event->type() != QEvent::KeyPress || (field != PastDays && field != FutureDays))
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // The paste shortcut is swallowed, as the context menu is, so only typed keys can change the
    // count.
    if (key->matches(QKeySequence::Paste))
        return true;
    const QString typed = key->text();
    // Keys that give no single character, such as the arrows and page keys, go on to the field and
    // step the count.
    if (typed.size() != 1)
        return false;
    switch (datewarnings::classifyCountKey(typed[0])) {
    case datewarnings::CountKey::Pass:
        return false;
    case datewarnings::CountKey::ResetToZero:
        // The count becomes "   0" with the caret after the 0.
        field->setText(datewarnings::countFieldText(QStringLiteral("0")));
        field->setCursorPosition(datewarnings::kCountLength);
        return true;
    case datewarnings::CountKey::Refuse:
        return true;
    }
    // Reached only for a value outside the three cases; such a key is dropped.
    return true;
}

} // namespace qvw::entry
