// TTimeAdjF; see TimeAdjU.h.
#include "time/TimeAdjU.h"

#include "time/ChoiceDialog.h"

#include <QRadioButton>

namespace qvw::timeaids {

TTimeAdjF::TTimeAdjF(const QString& label, bool stopChangeAllowed, QWidget* parent) : QDialog(parent)
{
    // choice() casts the checked index to TimeAdjustChoice, so these four texts must stay in that
    // enum's order.
    const ChoiceDialogParts p =
        buildChoiceDialog(*this, QStringLiteral("TimeAdjF"), label,
                          {QStringLiteral("Change the hours, leaving the start and stop time as they are"),
                           QStringLiteral("Change the stop time, leaving the hours as they are"),
                           QStringLiteral("Allow me to make my own changes"), QStringLiteral("Save this transaction as is")});
    Label1 = p.label;
    RadioGroup1 = p.group;
    for (int i = 0; i < 4; ++i)
        Choices[i] = p.choices[static_cast<std::size_t>(i)];
    BitBtnOK = p.ok;
    // Only the second choice, the stop-time change, depends on stopChangeAllowed. When it is false
    // that choice stays visible but cannot be picked.
    Choices[1]->setEnabled(stopChangeAllowed);
}

TimeAdjustChoice TTimeAdjF::choice() const
{
    return static_cast<TimeAdjustChoice>(checkedChoice({Choices[0], Choices[1], Choices[2], Choices[3]}));
}

void TTimeAdjF::setChoice(TimeAdjustChoice c)
{
    QRadioButton* r = Choices[static_cast<int>(c)];
    // A disabled choice is not checked, so the stop-time change cannot be preset when the dialog
    // was built without it.
    if (r->isEnabled())
        r->setChecked(true);
}

} // namespace qvw::timeaids
