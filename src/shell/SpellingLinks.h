// The spell checker's place in the main window: the set-up at the first activation, the
// check of the description being entered (tool button, Edit menu, the description's
// context menu), the batch check through the print routine in spell-check mode with the
// window TSpelChkF, and the options and dictionary dialogs of "&Spell checker settings".
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace qvw {

class BatchPrinter;
class TForm1;

namespace text {
class SpellService;
}

struct SpellingSources {
    // The firm's client names (the validation files), for the dictionary dialog.
    std::function<QStringList()> clientNames;
    // True for a code of the electronic-billing code lists.
    std::function<bool(const QString& code)> isBillingCode;
};

// Connects the spelling commands of `main`; `printer` runs the batch walk. The service
// lives as long as the window.
text::SpellService* installSpellingLinks(TForm1& main, BatchPrinter* printer, const QString& programDir,
                                         SpellingSources sources);

// SpeedButton5Click: checks the description field unless its narrative codes are expanded.
void SpeedButton5Click(TForm1& main, text::SpellService& spelling, bool descriptionExpanded);
// SpellCheckBatch1Click: the print routine in spell-check mode.
void SpellCheckBatch1Click(BatchPrinter& printer, text::SpellService& spelling);

} // namespace qvw
