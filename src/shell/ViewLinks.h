// The inquiry views in the entry program: the Views menu's "Client View" and "Case View",
// the accounts receivable grid of the main window and the budget windows while a fee is
// entered. The windows live in src/views; here they meet the main window, its entry
// screen and the data modules.
#pragma once

#include <QString>

namespace qvw {

class Startup;
class TDM;
class TForm1;

// Makes the budget windows at start-up (TPhaseF, TAllPhasF, TCaBudgF) and links every
// part of the views to the main window.
void linkViews(Startup& startup);

// ClientView1Click: the client view from the client code on the entry screen; the client
// chosen (or the code passed, when none was) goes into ClientCode, which takes the focus.
// Nothing happens without a master directory.
void ClientView1Click(TForm1& main, TDM& dm);
// CaseView1Click: the case view from the entry screen's client code and case suffix; the
// client goes into ClientCode, the focus passes through ClientCode (whose exit rules run)
// to CaseSuffix, which then receives the case suffix.
void CaseView1Click(TForm1& main, TDM& dm);

} // namespace qvw
