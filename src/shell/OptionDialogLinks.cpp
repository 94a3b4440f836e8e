// The option dialogs' links; see OptionDialogLinks.h.
#include "shell/OptionDialogLinks.h"

#include "entry/QVDateSpinEditU.h"
#include "entry/RateInfoU.h"
#include "entry/RateRules.h"
#include "shell/EntryLinks.h"
#include "shell/MainWindowHooks.h"
#include "shell/ProgramEnd.h"
#include "shell/QVWREMU.h"

namespace qvw {

// Does nothing when the window has no DateEdit.
void SetDateWarnings(TForm1& main, const entry::DateWarningValues& warnings)
{
    if (main.DateEdit)
        main.DateEdit->setDateWarnings(warnings.days, warnings.past, warnings.future);
}

entry::DateWarningValues currentDateWarnings(const TForm1& main)
{
    entry::DateWarningValues w;
    if (!main.DateEdit)
        return w;
    w.days = main.DateEdit->DaysToWarn();
    // A disabled past or future warning is reported as 0 days.
    w.past = main.DateEdit->PastWarning() ? main.DateEdit->NumDaysPast() : 0;
    w.future = main.DateEdit->FutureWarning() ? main.DateEdit->NumDaysFuture() : 0;
    return w;
}

OptionDialogLinks::OptionDialogLinks(TForm1& main, EntryLinks& entry) : QObject(&main), m_main(main), m_entry(entry)
{
    main.connectCommand(QStringLiteral("DateWarnings1"), [this] { DateWarnings1Click(); });
    main.connectCommand(QStringLiteral("RateInfoBitBtn"), [this] { RateInfoBitBtnClick(); });

    // The stored warnings the system date dialog read go to the transaction date too.
    auto& hook = main.hooks().applyDateWarnings;
    // The earlier hook is captured by value before being replaced and runs first; the transaction
    // date then gets the same days, past and future values.
    hook = [&main, earlier = hook](const mainwindow::DateWarnings& w) {
        if (earlier)
            earlier(w);
        SetDateWarnings(main, {w.days, w.pastDays, w.futureDays});
    };
}

void OptionDialogLinks::DateWarnings1Click()
{
    entry::TDateWarningsForm dialog(&m_main);
    dialog.prepare(currentDateWarnings(m_main));
    execModal(dialog);
    // Applied after the dialog closes, however it was closed.
    SetDateWarnings(m_main, dialog.current());
}

entry::TRateInfoForm& OptionDialogLinks::rateInfoForm()
{
    // A shared instance from TRateInfoForm::instance() is preferred; otherwise one form is made
    // once, parented to the main window, and reused.
    if (entry::TRateInfoForm* made = entry::TRateInfoForm::instance())
        return *made;
    if (!m_ownRateInfo)
        m_ownRateInfo = new entry::TRateInfoForm(&m_main);
    return *m_ownRateInfo;
}

void OptionDialogLinks::RateInfoBitBtnClick()
{
    const entry::RateRules* rates = m_entry.rates();
    entry::TRateInfoForm& form = rateInfoForm();
    // Without rate rules, an empty RateInfo is shown.
    form.showInfo(rates ? rates->rateInfo() : entry::RateInfo{});
    execModal(form);
}

// Made without a parent.
QObject* createRateInfoForm(TForm1&) { return new entry::TRateInfoForm; }

OptionDialogLinks* installOptionDialogLinks(TForm1& main, EntryLinks& entry) { return new OptionDialogLinks(main, entry); }

} // namespace qvw
