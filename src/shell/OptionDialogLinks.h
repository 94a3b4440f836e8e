// The links of the main window's option dialogs: Options "Date &Warnings"
// (DateWarnings1Click) opens TDateWarningsForm and, when it closes, gives the transaction
// date field the warnings then in force (SetDateWarnings); the start-up's system date
// dialog hands over the stored warnings the same way (the hook applyDateWarnings); and
// the "info" button RateInfoBitBtn opens TRateInfoForm on the last fee rate found.
#pragma once

#include "entry/DateWarningsU.h"

#include <QObject>
#include <QPointer>

namespace qvw {

class EntryLinks;
class TForm1;

namespace entry {
class TRateInfoForm;
}

// SetDateWarnings: `warnings` to the transaction date field of `main`.
void SetDateWarnings(TForm1& main, const entry::DateWarningValues& warnings);
// The warnings the transaction date field of `main` gives now.
entry::DateWarningValues currentDateWarnings(const TForm1& main);

class OptionDialogLinks : public QObject {
    Q_OBJECT
public:
    OptionDialogLinks(TForm1& main, EntryLinks& entry);

    // Options "Date &Warnings": the dialog, then its warnings in force to the date field.
    void DateWarnings1Click();
    // The "info" button: the rate information window of the last fee rate found. The
    // window the start-up made serves; without one the links make their own.
    void RateInfoBitBtnClick();

private:
    entry::TRateInfoForm& rateInfoForm();

    TForm1& m_main;
    EntryLinks& m_entry;
    QPointer<entry::TRateInfoForm> m_ownRateInfo;
};

// The start-up's creator of "TRateInfoForm" (made after the splash, freed by the
// start-up): the window the "info" button shows.
QObject* createRateInfoForm(TForm1& main);

// Connects the option dialogs to `main`; the links live as long as the window.
OptionDialogLinks* installOptionDialogLinks(TForm1& main, EntryLinks& entry);

} // namespace qvw
