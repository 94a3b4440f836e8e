// TEmpTotsF, the totals window of the batch review: one line per date or per employee
// with the sums of its fee hours, actual amounts and billable amounts (two decimals,
// right-aligned in 8 and 10 characters).
#pragma once

#include "batch/ModalRunner.h"
#include "batch/ReviewGrid.h"

#include <QDialog>
#include <vector>

class QPushButton;
class QTableWidget;

namespace qvw {

class TEmpTotsF : public QDialog {
    Q_OBJECT
public:
    explicit TEmpTotsF(QWidget* parent = nullptr);

    // Fills the grid; `byDate` captions it "Quorvel Batch Totals By Date", otherwise by
    // employee.
    void showTotals(const std::vector<review::GroupTotal>& totals, bool byDate);

    QTableWidget* StringGrid1;
    QPushButton* OKBtn;
};

} // namespace qvw
