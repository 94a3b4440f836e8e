// TPhaseF, "Budget Phase Statistics": a small floating window beside the entry screen that
// tells how much of the current phase's budget is used, in hours or in dollars, with the
// link "Show all for this matter" to the statistics of every phase and the mark "D" of a
// delinquent client.
#pragma once

#include <QWidget>

class QLabel;

namespace qvw::views {

struct PhaseStatistics;

class TPhaseF final : public QWidget {
    Q_OBJECT
public:
    explicit TPhaseF(QWidget* parent = nullptr);

    // Shows the figures of a phase: the captions for hours or dollars, used, limit and
    // remaining (red when negative), and the delinquency mark.
    void showStatistics(const PhaseStatistics& stats, bool delinquent);

    QLabel* LabelUsedCaption = nullptr;
    QLabel* LabelLimitCaption = nullptr;
    QLabel* LabelLeftCaption = nullptr;
    QLabel* LabelHoursUsed = nullptr;
    QLabel* LabelPhaseLimit = nullptr;
    QLabel* LabelHoursLeft = nullptr;
    QLabel* LabelShowAll = nullptr;
    QLabel* LabelDelinquent = nullptr;

    // Placed once per run; later showings keep where the user moved it.
    bool placed = false;

signals:
    // LabelShowAllClick.
    void showAllClicked();
};

} // namespace qvw::views
