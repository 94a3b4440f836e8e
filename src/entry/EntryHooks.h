// What the entry rules ask of other parts of the program while a field is left: the
// phase and budget windows, the receivables grid, the case notes and delinquency check,
// the electronic-billing boxes, the narrative-code expansion and the transaction timer.
// None of them touches the entry fields the rules work on (those travel in EntryScreen).
// The main window connects each to the part that does it; a hook left empty means that
// part is not there, and the rule goes on without it.
#pragma once

#include <QString>
#include <functional>

namespace qvw::entry {

struct EntryHooks {
    // The phase and budget windows for the current case and grouping code: refresh them,
    // or hide them.
    std::function<void()> refreshPhaseAndBudget;
    std::function<void()> hidePhaseAndBudget;
    // The accounts-receivable grid: refresh it (the case fields were reset), and enable
    // its switches (a case was accepted).
    std::function<void()> refreshReceivables;
    std::function<void()> enableReceivables;
    // A case was accepted: check the client's account for delinquency, enable "&Notes"
    // and show the case's notes when there are any.
    std::function<void(const QString& clientCode, const QString& caseSuffix)> caseAccepted;
    // The electronic-billing requirement was determined (0 none): set up the task,
    // activity and expense boxes.
    std::function<void(int requirement)> electronicBillingSetup;
    // The case fields were reset (another client or case): the task, activity and expense
    // codes chosen for the last one go with it.
    std::function<void()> caseFieldsReset;
    // ExpandNarrativeCodes: a text with each "+" and narrative code replaced by the
    // code's description. Without it the text is shown as stored.
    std::function<QString(const QString&)> expandNarrativeCodes;
    // A changed hours value stops a running transaction timer.
    std::function<void()> stopTimer;
};

} // namespace qvw::entry
