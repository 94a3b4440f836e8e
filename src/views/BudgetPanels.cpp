// The phase and fee budget windows; see BudgetPanels.h.
#include "views/BudgetPanels.h"

#include "platform/Abort.h"
#include "platform/Prompter.h"
#include "views/AllPhasU.h"
#include "views/BudgetStats.h"
#include "views/CaBudgU.h"
#include "views/PhaseU.h"

#include <QGuiApplication>
#include <QScreen>

namespace qvw::views {

BudgetPanels::BudgetPanels(TPhaseF& phase, TCaBudgF& budget, TAllPhasF& allPhases, BudgetStats& stats,
                           Sources sources, QObject* parent)
    : QObject(parent), m_phase(phase), m_budget(budget), m_allPhases(allPhases), m_stats(stats),
      m_sources(std::move(sources))
{
    // The phase window's show-all signal opens the all-phases window.
    connect(&m_phase, &TPhaseF::showAllClicked, this, &BudgetPanels::LabelShowAllClick);
}

void BudgetPanels::HidePhaseAndBudget()
{
    if (!m_phase.isHidden())
        m_phase.hide();
    if (!m_budget.isHidden())
        m_budget.hide();
}

void BudgetPanels::placePhase()
{
    // The flag makes placement happen once per window per run. Without a main-frame source nothing
    // is placed and the flag stays unset.
    if (m_phase.placed || !m_sources.mainFrame)
        return;
    m_phase.placed = true;
    m_phase.adjustSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Logical DPI is rounded before comparing, and with no primary screen the window is not
    // shrunk. Example: 600 pixels wide becomes 600 - 100 = 500.
    const bool dpi96 = screen && qRound(screen->logicalDotsPerInch()) == 96;
    int offset = 6;
    if (dpi96) {
        m_phase.resize(m_phase.width() - m_phase.width() / 6, m_phase.height() - m_phase.height() / 6);
        offset = 10;
    }
    const QRect main = m_sources.mainFrame();
    // A missing field source gives an empty QRect, whose top is 0.
    const QRect field = m_sources.caseSuffixField ? m_sources.caseSuffixField() : QRect();
    // The right edge of the window sits 12 pixels inside the main window's right edge.
    m_phase.move(main.left() + main.width() - m_phase.width() - 12, main.top() + field.top() + offset);
}

void BudgetPanels::placeBudget()
{
    if (m_budget.placed || !m_sources.mainFrame)
        return;
    m_budget.placed = true;
    m_budget.adjustSize();
    const QRect main = m_sources.mainFrame();
    const QRect name = m_sources.clientNameField ? m_sources.clientNameField() : QRect();
    const QRect date = m_sources.dateField ? m_sources.dateField() : QRect();
    // Example: main at (100, 50), date field left 400, name field top 20 and height 25: the window
    // goes to (450, 145).
    m_budget.move(main.left() + date.left() - 50, main.top() + name.top() + name.height() + 50);
}

void BudgetPanels::RefreshPhaseAndBudget()
{
    // The phase window is always hidden first and shown again only when a phase record exists for
    // the grouping code; the budget window is hidden only when there is no budget.
    m_phase.hide();
    const EntryValues e = m_sources.entry ? m_sources.entry() : EntryValues{};
    try {
        if (const std::optional<PhaseStatistics> phase = m_stats.phase(e.client, e.caseSuffix, e.groupCode)) {
            // "Delinquent" counts only when its source is present and returns true.
            m_phase.showStatistics(*phase, m_sources.delinquentShown && m_sources.delinquentShown());
            placePhase();
            m_phase.show();
        }
        if (const std::optional<FeeBudgetStatistics> budget = m_stats.feeBudget(e.client, e.caseSuffix)) {
            m_budget.showStatistics(*budget);
            placeBudget();
            m_budget.show();
            m_budget.raise();
        } else if (!m_budget.isHidden()) {
            m_budget.hide();
        }
    } catch (const Abort& a) {
        HidePhaseAndBudget();
        showError(a.message());
    }
}

void BudgetPanels::LabelShowAllClick()
{
    const EntryValues e = m_sources.entry ? m_sources.entry() : EntryValues{};
    std::vector<PhaseRow> rows;
    try {
        // False means there is no phase file, and nothing is shown. On an Abort the phase file,
        // which allPhases may have opened, is closed before the error is reported.
        if (!m_stats.allPhases(e.client, e.caseSuffix, rows))
            return;
    } catch (const Abort& a) {
        m_stats.closePhaseFile();
        showError(a.message());
        return;
    }
    m_allPhases.fill(e.client.trimmed(), e.caseSuffix.trimmed(), rows);
    // The phase file is closed after the window is dismissed, whichever way it was run, because
    // allPhases leaves it open.
    if (m_sources.runModal)
        m_sources.runModal(m_allPhases);
    else
        m_allPhases.exec();
    m_stats.closePhaseFile();
}

} // namespace qvw::views
