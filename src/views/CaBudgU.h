// TCaBudgF, "Fee Budget Statistics": a small floating window near the client name that
// tells how much of the case's fee budget is used.
#pragma once

#include <QWidget>

class QLabel;

namespace qvw::views {

struct FeeBudgetStatistics;

class TCaBudgF final : public QWidget {
    Q_OBJECT
public:
    explicit TCaBudgF(QWidget* parent = nullptr);

    // Used, the limit (whole dollars and ".00") and remaining (red when negative).
    void showStatistics(const FeeBudgetStatistics& stats);

    QLabel* LabelDollarsUsed = nullptr;
    QLabel* LabelFeeBudget = nullptr;
    QLabel* LabelDollarsLeft = nullptr;

    // Placed once per run; later showings keep where the user moved it.
    bool placed = false;
};

} // namespace qvw::views
