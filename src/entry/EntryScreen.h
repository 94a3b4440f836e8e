// What the entry rules see of the entry screen and what they keep between fields: the
// texts of the entry fields, the marks and states the rules set (enabled fields,
// captions, information labels), the remembered values, the options in force and the
// per-transaction flags of the rate rules. The main window copies its controls into an
// EntryScreen before it calls a rule and shows what the rule left in it afterwards; the
// rules never touch a window.
#pragma once

#include "entry/EntryTypes.h"

#include <QChar>
#include <QString>

namespace qvw::entry {

// The value each entry field had when the record was last loaded or the field last
// accepted (trimmed texts). "Changed" means the trimmed field text differs from it.
struct RememberedValues {
    QString EmpCode;
    QString EmpName;
    QString BillEmpCode;
    QString ClientCode;
    QString ClientName;
    QString CaseSuffix;
    QString AltId;
    QString GroupCode;
    QString Hours;
    QString Rate;
    QString Amount;
    QString BillableHours;
    QString BillableRate;
    QString BillableAmount;
    QString DateEdit; // the date text (kept by EntryState::rememberScreen)
};

// The options of the settings store the entry rules follow (read at start-up and kept
// up to date by the menu commands).
struct EntryOptions {
    bool Validate = false;             // "Validate"
    EntryMode Mode = EntryMode::ClientCodeCaseSuffix; // "EntryMode"
    QString GroupsReq = QStringLiteral("NNN");        // "GroupsReq"
    bool SkipGroup = false;            // "SkipGroup"
    bool SkipHours = false;            // "SkipHours": fees skip the hours field
    bool SkipRateAmt = false;          // "SkipRateAmt": fees skip rate and amount
    bool HideClosedCases = false;      // "HideClosedCases" (as read at start-up)
    QString RndLimit = QStringLiteral("4"); // "RndLimit"
};

// The billable values as they were when the billable box was opened.
struct BillableSnapshot {
    QString BillEmpCode;
    QString BillableHours;
    QString BillableRate;
    QString BillableAmount;
    bool Hold = false;
    bool NoBill = false;
};

struct EntryScreen {
    // --- the transaction
    TransactionType type = TransactionType::Fee;
    bool editing = false;  // a stored transaction opened for editing from the batch
    bool viewOnly = false; // the read-only state of scan mode: merely viewed

    // --- field texts (numeric fields hold their right-aligned texts)
    QString EmpCode, EmpName, BillEmpCode, BillEmpName;
    QString ClientCode, ClientName, CaseSuffix, AltId;
    QString GroupCode, GroupDescription;
    QString Hours, Rate, Amount;
    QString BillableHours, BillableRate, BillableAmount;
    bool Hold = false;   // HoldCheckBox
    bool NoBill = false; // NoBillCheckBox

    // --- states the rules set
    bool hoursEnabled = true;           // Hours usable (off for markup costs and trust)
    bool rateEnabled = true;            // Rate usable
    QString hoursCaption = QStringLiteral("Hours");    // "Hours" or "Units"
    QString rateCaption = QStringLiteral("Rate");      // "Rate" or "Unit Charge"
    QString billableRateCaption = QStringLiteral("Billable Rate"); // or "Markup Factor", "  Unit Charge"
    bool billableValuesEnabled = true;  // BillableHours, BillableRate, BillableAmount
    bool billableFieldsButtonEnabled = true; // "&Billable fields"
    bool billableBoxShowing = false;    // the group box "  Billable Fields  "
    bool rateInfoVisible = false;       // the "info" button RateInfoBitBtn
    bool clientNameCanFocus = true;     // ClientName is visible and enabled
    bool altIdCanFocus = true;          // AltId is visible and enabled
    QString LabelClientPhone;
    QString LabelCaseDesc;
    QString LabelDummyReceptor;         // "Receptor Case", "Dummy Case" or empty
    bool LabelEBFVisible = false;       // "Electronic bill code(s) required"
    QString LabelWUWD;
    bool LabelWUWDVisible = false;
    bool entryClean = true;             // no new transaction started on the screen

    // --- remembered values: one set for a new record, one for an edited record
    RememberedValues newSet;
    RememberedValues editSet;
    RememberedValues& remembered() { return editing ? editSet : newSet; }
    const RememberedValues& remembered() const { return editing ? editSet : newSet; }
    // Takes the current set from the screen (after a load, clear or save), and the
    // amount fields' entry values with it.
    void rememberAll();

    // --- the accepted case
    QChar caseStatus1 = QLatin1Char(' '); // remembered case status marks
    QChar caseStatus2 = QLatin1Char(' ');
    int ebRequirement = 0;                // electronic-billing requirement, 0..15
    // The requirement names codes: its low three bits (8 to 15 name the same as 0 to 7,
    // so 8 names none).
    bool ebCodesRequired() const { return (ebRequirement & 7) != 0; }
    QString acceptedClientCode;           // the client and case the marks belong to (trimmed)
    QString acceptedCaseSuffix;
    QString caseBillRateCode;             // the accepted case's billing rate code (2)

    // --- rate rule state
    QString lastCalculatedRate;   // the rate text last set by a calculation (trimmed)
    bool fixedCharge = false;     // the last group-rate hit was a fixed charge
    bool noBillCase = false;      // the case has status 2 "N"
    bool billableSavedSeparately = false; // the billable values were written up or down
    QString hoursOnEnter;         // Hours when the field was entered
    QString rateOnEnter;          // Rate when the field was entered
    QString amountOnEnter;        // Amount when the field was entered
    BillableSnapshot billableOnOpen;

    // True when the field's trimmed text differs from its remembered value.
    bool changed(const QString& text, const QString& remembered) const { return text.trimmed() != remembered; }
};

} // namespace qvw::entry
