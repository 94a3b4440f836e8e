// TTAdj2F; see TAdj2U.h.
#include "time/TAdj2U.h"

#include "time/ChoiceDialog.h"

#include <QRadioButton>

namespace qvw::timeaids {

// buildChoiceDialog puts the four radio buttons in NoStopChoice order. Button i therefore stands
// for enum value i, and choice() and setChoice() depend on that.
TTAdj2F::TTAdj2F(const QString& insertText, QWidget* parent) : QDialog(parent)
{
    const ChoiceDialogParts p = buildChoiceDialog(
        *this, QStringLiteral("TAdj2F"),
        QStringLiteral("You have entered a start time for this transaction, but have not entered a stop time or hours."),
        {insertText, QStringLiteral("Allow me to make my own changes"),
         QStringLiteral("Save this transaction with zero hours, and omit start and stop times"),
         QStringLiteral("Save this transaction with zero hours and include start and stop times")});
    Label1 = p.label;
    RadioGroup1 = p.group;
    for (int i = 0; i < 4; ++i)
        Choices[i] = p.choices[static_cast<std::size_t>(i)];
    BitBtnOK = p.ok;
}

NoStopChoice TTAdj2F::choice() const
{
    // The index that checkedChoice returns is cast straight to NoStopChoice, so the choice texts
    // must keep the enum's order.
    return static_cast<NoStopChoice>(checkedChoice({Choices[0], Choices[1], Choices[2], Choices[3]}));
}

// There is no enabled check here, unlike TTimeAdjF::setChoice, so any of the four choices can be
// preset.
void TTAdj2F::setChoice(NoStopChoice c) { Choices[static_cast<int>(c)]->setChecked(true); }

} // namespace qvw::timeaids
