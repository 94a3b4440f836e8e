// TAllPhasF, "Complete Budget Phase Stats for " client " - " case: every phase of the case
// with its budget, usage and what remains, and a totals row below.
#pragma once

#include "views/BudgetStats.h"

#include <QDialog>
#include <vector>

class QPushButton;
class QTableWidget;

namespace qvw::views {

class TAllPhasF final : public QDialog {
    Q_OBJECT
public:
    explicit TAllPhasF(QWidget* parent = nullptr);

    // Fills both grids and sets the caption: one row per phase in file order (code,
    // description, budget and ".00", used, remaining), then the totals.
    void fill(const QString& client, const QString& caseSuffix, const std::vector<PhaseRow>& rows);

    QTableWidget* StringGridAllPhases = nullptr;
    QTableWidget* StringGridTotals = nullptr;
    QPushButton* OKBitBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fitTotals();
    void fitRows();
    bool m_fontsGrown = false;
};

} // namespace qvw::views
