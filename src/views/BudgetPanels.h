// The phase and fee budget windows while a fee is entered: RefreshPhaseAndBudget shows
// (or hides) TPhaseF and TCaBudgF for the client, case and grouping code on the entry
// screen, HidePhaseAndBudget hides them, and the phase window's link opens TAllPhasF.
//
// Placement, the first time each window is shown in a run (later showings keep where the
// user moved it):
//   phase window   at 96 pixels per inch a sixth smaller and 10 pixels down (else 6):
//                  top = main top + case field top + offset,
//                  left = main left + main width - window width - 12
//   budget window  top = main top + client name field top + its height + 50,
//                  left = main left + date field left - 50; brought to the front
// A fee file that cannot be read is reported; the windows then stay hidden.
#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <functional>

class QDialog;

namespace qvw::views {

class BudgetStats;
class TAllPhasF;
class TCaBudgF;
class TPhaseF;

class BudgetPanels final : public QObject {
    Q_OBJECT
public:
    struct EntryValues {
        QString client;
        QString caseSuffix;
        QString groupCode;
    };
    struct Sources {
        std::function<EntryValues()> entry;
        // The entry screen shows "Delinquent".
        std::function<bool()> delinquentShown;
        // The main window's frame on the screen and the fields the windows are placed by,
        // in main-window coordinates.
        std::function<QRect()> mainFrame;
        std::function<QRect()> caseSuffixField;
        std::function<QRect()> clientNameField;
        std::function<QRect()> dateField;
        // Runs the all-phases window modally (tests close it themselves).
        std::function<int(QDialog&)> runModal;
    };

    BudgetPanels(TPhaseF& phase, TCaBudgF& budget, TAllPhasF& allPhases, BudgetStats& stats, Sources sources,
                 QObject* parent = nullptr);

    void RefreshPhaseAndBudget();
    void HidePhaseAndBudget();
    void LabelShowAllClick();

private:
    void placePhase();
    void placeBudget();

    TPhaseF& m_phase;
    TCaBudgF& m_budget;
    TAllPhasF& m_allPhases;
    BudgetStats& m_stats;
    Sources m_sources;
};

} // namespace qvw::views
