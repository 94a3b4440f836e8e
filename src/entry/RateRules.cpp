// Hours, rates and amounts of the entry; see RateRules.h.
#include "entry/RateRules.h"

#include "data/HostLayouts.h"
#include "entry/AmountFields.h"
#include "entry/EntryLookups.h"
#include "platform/Abort.h"
#include "platform/Prompter.h"

namespace qvw::entry {

namespace {

// Line separator inside the message texts built below.
const QString kCR = QStringLiteral("\r");

// Shown when an actual value changes but its billable counterpart no longer equals the old actual
// value, so the billable one is left as it is.
const QString kWrittenUpDownValues = QStringLiteral("This transaction had been written up or down.\r"
                                                    "Please click on billable fields to change the billable values.");
// The amount field's own wording (with its three l's).
const QString kWrittenUpDownAmount = QStringLiteral("This transaction had been written up or down.\r"
                                                    "Please click on billable fields to change the billlable amount.");

// What to do with a rate lookup's outcome.
enum class Step {
    Use,  // a rate was found
    Next, // try the next key
    Stop, // an error was shown; the search ends with the values as they were
};

// Turns a rate lookup's outcome into a step and shows any message itself. Unreadable warns and
// moves on to the next key. ReadFailed shows `readText` and stops. Error appends the status to
// `errorText` (status 4 gives "...Status = 4") and stops. An outcome outside the switch counts as
// Next.
Step classify(const RateFiles::Hit& hit, const QString& errorText, const QString& readText)
{
    switch (hit.outcome) {
    case RateFiles::Outcome::Found: return Step::Use;
    case RateFiles::Outcome::NotFound: return Step::Next;
    case RateFiles::Outcome::Unreadable:
        showMessage(MsgKind::Warning,
                    QStringLiteral("Unable to map numeric data for rate lookup.") + kCR +
                        QStringLiteral("Please call NVX,Inc. for assistance."),
                    BtnOk | BtnHelp);
        return Step::Next;
    case RateFiles::Outcome::ReadFailed: showMessage(MsgKind::Error, readText); return Step::Stop;
    case RateFiles::Outcome::Error:
        showMessage(MsgKind::Error, errorText + QString::number(hit.status));
        return Step::Stop;
    }
    return Step::Next;
}

// Widens a code to four characters through leftJustified, so for codes of at most four characters
// every segment of a key has the same width whatever the code's length.
QString code4(const QString& code) { return leftJustified(code, 4); }

double value(const QString& fieldText) { return fieldValue(fieldText); }

} // namespace

// A fee rate found, with what the rate information window shows of it.
struct RateRules::FeeHit {
    // The lookup result; its value() is the rate or the fixed amount.
    RateFiles::Hit hit;
    // Decides whether the value becomes the rate (hourly) or the billable amount (fixed).
    bool hourly = true;
    QString source;
    QString second;
    QString code1;
    QString code2;
};

// Keeps references only; the lookups, options and hooks must outlive this object.
RateRules::RateRules(EntryLookups& lookups, const EntryOptions& options, const EntryHooks& hooks)
    : m_lookups(lookups), m_options(options), m_hooks(hooks)
{
}

// ---------------------------------------------------------------------------------------
// The fee rate search

QString RateRules::caseRateCode(EntryScreen& s)
{
    // Uses the billing rate code cached by the case exit while the typed client and suffix still
    // equal the accepted ones.
    const QString client = s.ClientCode.trimmed();
    const QString suffix = s.CaseSuffix.trimmed();
    if (client == s.acceptedClientCode && suffix == s.acceptedCaseSuffix)
        return s.caseBillRateCode;
    // A record opened for editing has not been through the case exit: read its case.
    if (!m_lookups.files.FindCase(false, client, suffix))
        return QString();
    // Otherwise reads it from the case record; a case that is not found yields an empty code,
    // which ends the search below.
    return layout::fieldText(m_lookups.files.caseRecord(), layout::YCase::BillRateCode);
}

bool RateRules::DetermineFeeRate(EntryScreen& s, EntryControl next)
{
    // Only fees have a fee rate; other types return false with nothing changed.
    if (!isFee(s.type))
        return false;
    // Reset before any lookup, so even a search that stops on an error leaves no earlier
    // calculated rate for RateChange to match and no fixed-charge flag.
    s.lastCalculatedRate.clear();
    s.fixedCharge = false;

    const QString employee = s.EmpCode.trimmed();
    QString department;
    QString employeeClass;
    // A blank, unknown or unreadable employee leaves the department and class empty, so their keys
    // are built from blank codes.
    try {
        if (!employee.isEmpty() && m_lookups.files.FindEmployee(employee)) {
            department = layout::fieldText(m_lookups.files.employeeRecord(), layout::YEmpl::Dept);
            employeeClass = layout::fieldText(m_lookups.files.employeeRecord(), layout::YEmpl::EmpClass);
        }
    } catch (const Abort&) {
        // An employee that cannot be read has no department or class to search by.
    }

    const QString group = s.GroupCode.trimmed();
    if (!group.isEmpty()) {
        if (m_hooks.refreshPhaseAndBudget)
            m_hooks.refreshPhaseAndBudget();
        struct GroupKey {
            QString key;
            const char* source;
            QString code1;
        };
        // Tried in this order; the first Found wins. For example, with employee "JS" and group
        // "A1", the 'E' key is tried before any department or class key.
        const GroupKey keys[] = {
            {QLatin1Char('E') + code4(employee) + QLatin1Char('G') + code4(group), "Employee", employee},
            {QLatin1Char('D') + code4(department) + QLatin1Char('G') + code4(group), "Employee Class", department},
            {QLatin1Char('M') + code4(employeeClass) + QLatin1Char('G') + code4(group), "Employee Dept", employeeClass},
        };
        for (const GroupKey& k : keys) {
            // Keys go to the rate file as Latin-1 bytes.
            const RateFiles::Hit hit = m_lookups.rates.groupRate(k.key.toLatin1());
            const Step step = classify(hit, QStringLiteral("Error looking up group rate: Status = "),
                                       QStringLiteral("Unable to do group rate lookup"));
            // Stop ends the whole search: rate, amount and m_info stay as they were.
            if (step == Step::Stop)
                return false;
            // A group hit's own kind decides hourly or fixed; code2 is the trimmed group.
            if (step == Step::Use)
                return applyFeeHit(s, {hit, hit.hourly(), QLatin1String(k.source), QStringLiteral("Group"),
                                       k.code1.trimmed(), group},
                                   next);
        }
    }

    // Without a case suffix the search ends here and, unlike a miss, keeps the current rate.
    if (s.CaseSuffix.trimmed().isEmpty())
        return false;
    const QString rateCode = caseRateCode(s);
    // A blank rate code zeroes the rate only for a new record; an edited record keeps its saved
    // values.
    if (rateCode.trimmed().isEmpty()) {
        if (!s.editing)
            clearFeeRate(s);
        return false;
    }

    // An employee rate is always applied as hourly (the `true` below), whatever its kind.
    const RateFiles::Hit employeeHit = m_lookups.rates.employeeRate(employee, rateCode);
    Step step = classify(employeeHit, QStringLiteral("Error looking up Employee rate: Status = "),
                         QStringLiteral("Unable to do employee rate lookup"));
    if (step == Step::Stop)
        return false;
    if (step == Step::Use)
        return applyFeeHit(s, {employeeHit, true, QStringLiteral("Case Billing Rate"), QStringLiteral("Employee"),
                               rateCode.trimmed(), employee},
                           next);

    // 'R' + 2-character code + two blanks is 5 characters. With 1 letter and a 4-character code in
    // front, the key is 10 characters long, the same length as the group keys above.
    const QString rateKeyTail = QLatin1Char('R') + leftJustified(rateCode, 2) + QStringLiteral("  ");
    struct RateKey {
        QString key;
        const char* source;
        QString code1;
    };
    const RateKey keys[] = {
        {QLatin1Char('D') + code4(department) + rateKeyTail, "Employee Class", department},
        {QLatin1Char('M') + code4(employeeClass) + rateKeyTail, "Employee Dept", employeeClass},
    };
    for (const RateKey& k : keys) {
        const RateFiles::Hit hit = m_lookups.rates.groupRate(k.key.toLatin1());
        step = classify(hit, QStringLiteral("Error looking up group rate: Status = "),
                        QStringLiteral("Unable to do group rate lookup"));
        if (step == Step::Stop)
            return false;
        if (step == Step::Use)
            return applyFeeHit(s, {hit, hit.hourly(), QLatin1String(k.source), QStringLiteral("Case Billing Rate"),
                                   k.code1.trimmed(), rateCode.trimmed()},
                               next);
    }
    // No key matched: the rate becomes 0.00 and the amount follows it.
    clearFeeRate(s);
    return false;
}

void RateRules::clearFeeRate(EntryScreen& s)
{
    // The amount follows the rate here as after any rate found: hours x 0.00 is 0.00, not
    // the amount of the rate that no longer applies. The "info" button, which names that
    // rate, goes as it does when a rate is typed over.
    s.Rate = fieldText(0.0, kMoneyFieldLength);
    // Hides the "info" button, whose last rate no longer applies.
    s.rateInfoVisible = false;
    RecalculateAmount(s, AmountTarget::Amount);
    updateWriteUpDownLabel(s);
}

bool RateRules::applyFeeHit(EntryScreen& s, const FeeHit& found, EntryControl next)
{
    // Declining the question leaves rate, amount, m_info and the button as they were, and returns
    // false.
    const double rate = found.hit.value();
    // Passed as a fee (`cost` false); a fixed hit is asked about even though it leaves the rate as
    // typed.
    if (!askApply(s, rate, false, !found.hourly, next))
        return false;
    if (found.hourly) {
        s.Rate = fieldText(rate, kMoneyFieldLength);
        RecalculateAmount(s, AmountTarget::Amount);
    } else {
        // A fixed charge is the billable amount; the rate and amount stay as typed.
        s.BillableAmount = fieldText(rate, kMoneyFieldLength);
        s.fixedCharge = true;
    }
    // Kept in two-decimal form, because RateChange compares it as text with the trimmed rate
    // field.
    s.lastCalculatedRate = twoDecimals(rate);
    // The window's data is recorded even when SkipRateAmt hides its button.
    s.rateInfoVisible = !m_options.SkipRateAmt;
    // Positional in RateInfo's member order: valid, source, second, kind, code1, code2, rate.
    m_info = RateInfo{true,
                      found.source,
                      found.second,
                      found.hourly ? QStringLiteral("Hourly Amount") : QStringLiteral("Fixed Amount"),
                      found.code1,
                      found.code2,
                      twoDecimals(rate)};
    updateWriteUpDownLabel(s);
    return true;
}

bool RateRules::askApply(EntryScreen& s, double newRate, bool cost, bool fixed, EntryControl next) const
{
    // Only an edited record with values worth keeping is asked about.
    const double hours = value(s.Hours);
    // Read before the early exits, because the tests below compare them with the new values.
    const double amount = value(s.Amount);
    const double rate = value(s.Rate);
    // New records, types that are neither fees nor fixed charges, and a move to the Clear button
    // apply without a question.
    if (!s.editing || !(isFee(s.type) || fixed) || next == EntryControl::ClearBitBtn)
        return true;
    // Nothing worth keeping: no hours and no amount, or a zero rate.
    if ((sameAmount(hours, 0.0) && sameAmount(amount, 0.0)) || sameAmount(rate, 0.0))
        return true;
    const QString newRateText = twoDecimals(newRate);
    const QString newAmountText = twoDecimals(newRate * hours);
    // Compared as two-decimal texts. A new rate of 100 at 1.5 hours gives "150.00"; if the current
    // rate is "100.00" and the amount is "150.00", nothing would change, so nothing is asked.
    if (newRateText == twoDecimals(rate) && newAmountText == twoDecimals(amount))
        return true;
    // SkipRateAmt silences only the fee question; cost questions are still asked.
    if (!cost && m_options.SkipRateAmt)
        return true;

    // The fee and cost questions differ only in their words.
    struct Words {
        const char* what;
        const char* units;
        const char* rate;
        const char* newLead;
        const char* question;
    };
    static constexpr Words fee{"rate", " (hours)   x  ", " (rate) = ", "          NEW:     ", "Apply the new values?"};
    static constexpr Words charge{"unit charge", " (units)  x  ", " (unit charge) = ", "           NEW:     ",
                                  "Apply the new amounts?"};
    const Words& w = cost ? charge : fee;
    // One line of the question, for example "    CURRENT:  1.50 (hours)   x  100.00 (rate) =
    // 150.00 (amount)".
    auto line = [&](const QString& lead, const QString& rateText, const QString& amountText) {
        return lead + twoDecimals(hours) + QLatin1String(w.units) + rateText + QLatin1String(w.rate) + amountText +
               QStringLiteral(" (amount)");
    };
    const QString text = QStringLiteral("A new ") + QLatin1String(w.what) +
                         QStringLiteral(" and/or amount has been calculated for this transaction:") + kCR + kCR +
                         line(QStringLiteral("    CURRENT:  "), twoDecimals(rate), twoDecimals(amount)) + kCR +
                         line(QLatin1String(w.newLead), newRateText, newAmountText) + kCR + kCR +
                         QLatin1String(w.question);
    // Only Yes applies; No and Help both count as declining.
    return showMessage(MsgKind::Confirmation, text, BtnYes | BtnNo | BtnHelp) == BtnYes;
}

// ---------------------------------------------------------------------------------------
// The cost charge search

FieldExit RateRules::DetermineCostCharge(EntryScreen& s, EntryControl next)
{
    FieldExit out;
    if (!isCost(s.type))
        return out;
    // Direct costs use 'R' keys and all other costs 'I' keys; the grouping code is widened
    // untrimmed to 9 characters, giving a 10-character key.
    const QChar letter = s.type == TransactionType::DirectCost ? QLatin1Char('R') : QLatin1Char('I');
    const RateFiles::Hit hit = m_lookups.rates.groupRate((letter + leftJustified(s.GroupCode, 9)).toLatin1());
    // A Stop (error shown) is not tested for, so an error and a miss both reach the no-charge
    // branch at the end.
    const Step step = classify(hit, QStringLiteral("Error looking up Group rate: Status = "),
                               QStringLiteral("Unable to do group rate lookup"));
    const double amount = value(s.Amount);

    // A non-hourly kind is a unit charge: Hours holds units and Rate the charge per unit.
    if (step == Step::Use && !hit.hourly()) {
        // A unit charge: the hours are units.
        const bool apply = askApply(s, hit.value(), true, true, next);
        s.hoursEnabled = true;
        s.rateEnabled = true;
        s.hoursCaption = QStringLiteral("Units");
        s.rateCaption = QStringLiteral("Unit Charge");
        s.billableRateCaption = QStringLiteral("  Unit Charge");
        if (apply) {
            s.fixedCharge = true;
            // A view-only screen gets the flag but keeps its rate and amount.
            if (!s.viewOnly) {
                s.Rate = fieldText(hit.value(), kMoneyFieldLength);
                RecalculateAmount(s, AmountTarget::Amount);
                out.focus = EntryControl::Hours;
            }
        }
        updateWriteUpDownLabel(s);
        return out;
    }

    if (step == Step::Use) {
        // A markup factor on the amount.
        const double factor = hit.value();
        // For example, an amount of 200.00 with factor 1.15 gives a billable amount of 230.00.
        const double billable = amount * factor;
        // Only an edited record is asked, and only when the two-decimal billable amount would
        // change; No returns before the captions or fields change.
        if (s.editing && twoDecimals(billable) != twoDecimals(value(s.BillableAmount))) {
            const QString text =
                QStringLiteral("A new billable amount has been calculated for this transaction:") + kCR + kCR +
                QStringLiteral("    CURRENT:  ") + twoDecimals(amount) + QStringLiteral(" (actual amount)   x  ") +
                twoDecimals(value(s.BillableRate)) + QStringLiteral(" (markup factor) = ") +
                twoDecimals(value(s.BillableAmount)) + QStringLiteral(" (amount)") + kCR + QStringLiteral("    PENDING:  ") +
                twoDecimals(amount) + QStringLiteral(" (actual amount)   x  ") + twoDecimals(factor) +
                QStringLiteral(" (markup factor) = ") + twoDecimals(billable) + QStringLiteral(" (amount)") + kCR + kCR +
                QStringLiteral("Apply the change?");
            if (showMessage(MsgKind::Confirmation, text, BtnYes | BtnNo | BtnHelp) != BtnYes)
                return out;
        }
        s.fixedCharge = false;
        // Markup costs do not use hours or rate, so these fields are emptied and disabled.
        s.Hours.clear();
        s.Rate.clear();
        s.hoursEnabled = false;
        s.rateEnabled = false;
        s.hoursCaption = QStringLiteral("Hours");
        s.rateCaption = QStringLiteral("Rate");
        s.billableRateCaption = QStringLiteral("Markup Factor");
        s.BillableRate = fieldText(factor, kMoneyFieldLength);
        s.BillableAmount = fieldText(billable, kMoneyFieldLength);
        // Moves the focus to Amount when it was headed for the now disabled Hours or Rate.
        if (next == EntryControl::Hours || next == EntryControl::Rate)
            out.focus = EntryControl::Amount;
        updateWriteUpDownLabel(s);
        return out;
    }

    // No charge for the group: the amount is billed as it is.
    s.fixedCharge = false;
    if (next == EntryControl::Hours || next == EntryControl::Rate)
        out.focus = EntryControl::Amount;
    s.hoursEnabled = false;
    s.rateEnabled = false;
    s.hoursCaption = QStringLiteral("Hours");
    s.rateCaption = QStringLiteral("Rate");
    s.billableRateCaption = QStringLiteral("Markup Factor");
    // A factor of 1.00 bills the amount unchanged, and updateWriteUpDownLabel then finds no markup
    // difference.
    s.BillableRate = fieldText(1.0, kMoneyFieldLength);
    s.BillableAmount = fieldText(amount, kMoneyFieldLength);
    updateWriteUpDownLabel(s);
    return out;
}

// ---------------------------------------------------------------------------------------
// Amounts

void RateRules::followAmount(EntryScreen& s, double oldAmount, double newAmount, const QString& warning) const
{
    // The billable amount follows only while it still equals the old amount. For example, when the
    // amount goes from 100 to 120, a billable amount of 100 becomes 120, while 90 (written down)
    // stays and the warning is shown.
    if (sameAmount(value(s.BillableAmount), oldAmount))
        s.BillableAmount = fieldText(newAmount, kMoneyFieldLength);
    else
        showMessage(MsgKind::Warning, warning);
}

void RateRules::RecalculateAmount(EntryScreen& s, AmountTarget target)
{
    // Trust transactions have no rate or amount to compute.
    if (isTrust(s.type))
        return;
    if (target == AmountTarget::BillableAmount) {
        // With hours enabled: billable hours times billable rate; for a markup cost: amount times
        // markup factor.
        const double product = s.hoursEnabled ? value(s.BillableHours) * value(s.BillableRate)
                                              : value(s.Amount) * value(s.BillableRate);
        s.BillableAmount = fieldText(product, kMoneyFieldLength);
        return;
    }
    if (s.hoursEnabled) {
        const double oldAmount = value(s.Amount);
        const double newAmount = value(s.Hours) * value(s.Rate);
        s.Amount = fieldText(newAmount, kMoneyFieldLength);
        // Re-read from the field, so the comparison and the billable amount use exactly what the
        // field holds.
        const double placed = value(s.Amount); // 0.00 when it was too large
        // The billable amount follows only when the amount really changed and the entry is
        // billable.
        if (!sameAmount(placed, oldAmount) && !noBill(s))
            followAmount(s, oldAmount, placed, kWrittenUpDownValues);
        return;
    }
    // A markup cost: the amount is typed, the billable amount follows it by the factor.
    if (fieldBlank(s.BillableRate) || (sameAmount(value(s.BillableRate), 0.0) && sameAmount(value(s.amountOnEnter), 0.0)))
        s.BillableRate = fieldText(1.0, kMoneyFieldLength);
    // The factor defaults to 1.00 when blank, or when it and the amount at entry are both zero, as
    // for a new cost.
    s.BillableAmount = fieldText(value(s.Amount) * value(s.BillableRate), kMoneyFieldLength);
}

void RateRules::AmountFieldEntered(EntryScreen& s, EntryControl field)
{
    switch (field) {
    // These snapshots are the "before" values that AmountEnter and AmountExit compare against.
    case EntryControl::Hours: s.hoursOnEnter = s.Hours; break;
    case EntryControl::Rate: s.rateOnEnter = s.Rate; break;
    case EntryControl::Amount: s.amountOnEnter = s.Amount; break;
    default: break;
    }
}

FieldExit RateRules::AmountEnter(EntryScreen& s, EntryControl sender, EntryControl next)
{
    FieldExit out;
    const QString pleaseEnter = QStringLiteral("Please enter a value here.");
    const double oldHours = value(s.hoursOnEnter);
    const bool hoursChanged = !sameAmount(value(s.Hours), oldHours);
    if (sender == EntryControl::Hours) {
        // A blank Hours is refused, and the focus stays there.
        if (fieldBlank(s.Hours)) {
            showMessage(MsgKind::Plain, pleaseEnter);
            out.focus = EntryControl::Hours;
            return out;
        }
        // Changed hours stop the timer through the hook, when one is set.
        if (hoursChanged && m_hooks.stopTimer)
            m_hooks.stopTimer();
        if (!noBill(s)) {
            // Billable hours follow while they still equal the old hours. Otherwise an edited
            // record, or one whose billable values were saved apart, gets the warning and keeps
            // them.
            if (sameAmount(value(s.BillableHours), oldHours))
                s.BillableHours = fieldText(value(s.Hours), kHoursFieldLength);
            else if (s.editing || s.billableSavedSeparately)
                showMessage(MsgKind::Warning, kWrittenUpDownValues);
            else
                // A new record whose billable values were never saved apart follows.
                s.BillableHours = fieldText(value(s.Hours), kHoursFieldLength);
        }
    } else if (sender == EntryControl::Rate) {
        if (fieldBlank(s.Rate)) {
            showMessage(MsgKind::Plain, pleaseEnter);
            out.focus = EntryControl::Rate;
            return out;
        }
    }

    const bool rateChanged = !sameAmount(value(s.Rate), value(s.rateOnEnter));
    // Skipped only for an edited record whose hours and rate are both unchanged, so merely tabbing
    // through keeps its saved amount.
    if (s.hoursEnabled && !(s.editing && !hoursChanged && !rateChanged)) {
        // An edited record whose hours were zero and now changed, with an employee, searches for
        // its fee rate again before the amount is computed.
        if (s.editing && hoursChanged && sameAmount(oldHours, 0.0) && !s.EmpCode.trimmed().isEmpty())
            DetermineFeeRate(s, next);
        RecalculateAmount(s, AmountTarget::Amount);
    }
    // The amount's entry value is taken again here, since this call is the entry of Amount.
    if (sender == EntryControl::Amount)
        s.amountOnEnter = s.Amount;
    if (sender == EntryControl::Hours)
        s.remembered().Hours = s.Hours.trimmed();
    if (sender == EntryControl::Rate)
        s.remembered().Rate = s.Rate.trimmed();
    updateWriteUpDownLabel(s);
    return out;
}

void RateRules::AmountExit(EntryScreen& s)
{
    if (!noBill(s)) {
        if (s.hoursEnabled) {
            // Hours-based amounts: the billable amount follows only a real change from the value
            // on entry.
            const double oldAmount = value(s.amountOnEnter);
            const double newAmount = value(s.Amount);
            if (!sameAmount(newAmount, oldAmount))
                followAmount(s, oldAmount, newAmount, kWrittenUpDownAmount);
        } else {
            // A markup cost: the billable amount follows by the factor, which is 1.00 while
            // none was found for the amount (a new cost starts with 0.00).
            RecalculateAmount(s, AmountTarget::Amount);
        }
    }
    s.remembered().Amount = s.Amount.trimmed();
    updateWriteUpDownLabel(s);
}

void RateRules::BillableAmountEnter(EntryScreen& s)
{
    // The billable amount is recomputed from the billable hours or factor just left.
    RecalculateAmount(s, AmountTarget::BillableAmount);
    updateWriteUpDownLabel(s);
}

void RateRules::RateChange(EntryScreen& s, const QString& text)
{
    // Text comparison: with a last calculated rate of "85.00", typing "85.0" hides the button even
    // though the value is equal.
    if (!isFee(s.type) || text.trimmed() != s.lastCalculatedRate)
        s.rateInfoVisible = false;
}

// ---------------------------------------------------------------------------------------
// The billable box, Hold and No Bill

bool RateRules::OptFieldsBitBtnClick(EntryScreen& s)
{
    // Trust transactions have no billable fields; false means the box does not open.
    if (isTrust(s.type))
        return false;
    s.billableBoxShowing = true;
    // Snapshot on opening, which Save compares against to decide whether the billable values were
    // changed.
    s.billableOnOpen = BillableSnapshot{s.BillEmpCode, s.BillableHours, s.BillableRate, s.BillableAmount, s.Hold, s.NoBill};
    // Until the billable values are saved apart, a fee's billable rate is taken from the current
    // rate.
    if (!s.billableSavedSeparately && isFee(s.type))
        s.BillableRate = fieldText(value(s.Rate), kMoneyFieldLength);
    return true;
}

void RateRules::SaveOptFieldsBitBtnClick(EntryScreen& s)
{
    const BillableSnapshot& was = s.billableOnOpen;
    // Compares employee, hours, amount, Hold and No Bill with the snapshot; the billable rate is
    // not part of the test.
    const bool changed = s.BillEmpCode.trimmed() != was.BillEmpCode.trimmed() ||
                         !sameAmount(value(s.BillableHours), value(was.BillableHours)) ||
                         !sameAmount(value(s.BillableAmount), value(was.BillableAmount)) || s.Hold != was.Hold ||
                         s.NoBill != was.NoBill;
    // Once set, this is never cleared here: later hours changes warn instead of following. A new
    // record on a No Bill case counts as saved apart even when nothing changed.
    if (changed || (!s.editing && s.noBillCase))
        s.billableSavedSeparately = true;
    updateWriteUpDownLabel(s);
    s.billableBoxShowing = false;
}

// Only hides the box; the billable values stay as they now are.
void RateRules::ExitOptFieldsBitBtnClick(EntryScreen& s) { s.billableBoxShowing = false; }

EntryControl RateRules::HoldCheckBoxClick(EntryScreen& s)
{
    // Hold and No Bill exclude each other: checking Hold unchecks No Bill and runs its uncheck
    // path, which refills the billable values from the actual ones.
    if (s.Hold && s.NoBill) {
        s.NoBill = false;
        NoBillCheckBoxClick(s);
    }
    updateWriteUpDownLabel(s);
    return s.billableBoxShowing ? EntryControl::BillEmpCode : EntryControl::None;
}

EntryControl RateRules::NoBillCheckBoxClick(EntryScreen& s)
{
    // No Bill zeroes and locks the billable values; unchecking copies the actual hours, rate and
    // amount back.
    if (s.NoBill) {
        s.Hold = false;
        s.BillableHours = fieldText(0.0, kHoursFieldLength);
        s.BillableRate = fieldText(0.0, kMoneyFieldLength);
        s.BillableAmount = fieldText(0.0, kMoneyFieldLength);
        s.billableValuesEnabled = false;
    } else {
        s.billableValuesEnabled = true;
        s.BillableHours = fieldText(value(s.Hours), kHoursFieldLength);
        s.BillableRate = fieldText(value(s.Rate), kMoneyFieldLength);
        s.BillableAmount = fieldText(value(s.Amount), kMoneyFieldLength);
    }
    updateWriteUpDownLabel(s);
    return s.billableBoxShowing ? EntryControl::BillEmpCode : EntryControl::None;
}

void RateRules::applyNoBillCase(EntryScreen& s)
{
    // The case flag keeps noBill() true even if the No Bill box is later unchecked.
    s.noBillCase = true;
    s.BillableHours = fieldText(0.0, kHoursFieldLength);
    s.BillableAmount = fieldText(0.0, kMoneyFieldLength);
    // The billable rate keeps its value and is only reformatted to the money width.
    s.BillableRate = reformatField(s.BillableRate, kMoneyFieldLength);
    s.NoBill = true;
    s.Hold = false;
    s.billableValuesEnabled = false;
    updateWriteUpDownLabel(s);
}

void RateRules::updateWriteUpDownLabel(EntryScreen& s) const
{
    // Trust transactions never show the label.
    if (isTrust(s.type)) {
        s.LabelWUWDVisible = false;
        s.LabelWUWD.clear();
        return;
    }
    const QString employee = s.EmpCode.trimmed();
    const QString billableEmployee = s.BillEmpCode.trimmed();
    // A blank billable employee is the employee (the save writes it so).
    bool differs = !billableEmployee.isEmpty() && billableEmployee != employee;
    // Fees compare hours; markup costs compare the factor with 1.00; unit costs compare neither,
    // only the employee and the amount.
    if (isFee(s.type))
        differs = differs || !sameAmount(value(s.BillableHours), value(s.Hours));
    else if (!s.hoursEnabled)
        differs = differs || !sameAmount(value(s.BillableRate), 1.0);
    differs = differs || !sameAmount(value(s.BillableAmount), value(s.Amount));
    // Hold or No Bill shows the label even when all values match.
    s.LabelWUWDVisible = differs || s.Hold || s.NoBill;

    // The text is set even when the label is hidden. For a fee with billable employee "JS", 1.50
    // billable hours and 230.00 it reads "Billable Empl: JS    Hrs  1.50    $  230.00".
    const QString tail = QStringLiteral("   ") + QStringLiteral(" $  ") + s.BillableAmount.trimmed();
    if (isFee(s.type))
        s.LabelWUWD = QStringLiteral("Billable Empl: ") + billableEmployee + QStringLiteral("   ") + QStringLiteral(" Hrs  ") +
                      s.BillableHours.trimmed() + tail;
    else if (billableEmployee.isEmpty())
        s.LabelWUWD = QStringLiteral("Billable Units  ") + s.BillableHours.trimmed() + tail;
    else
        s.LabelWUWD = QStringLiteral("Billable Empl: ") + billableEmployee + QStringLiteral("   ") +
                      QStringLiteral(" Units  ") + s.BillableHours.trimmed() + tail;
}

} // namespace qvw::entry
