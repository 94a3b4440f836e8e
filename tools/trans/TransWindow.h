// The stand-in's window: the workstation's transactions at the host in a grid (file,
// sequence, date, client, case, type, employee, hours, amount, hold/no-bill, first
// description line), the selected transaction's whole description below it, the totals,
// and Close.
#pragma once

#include "TransListing.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace qvw::trans {

class TransWindow : public QWidget {
    Q_OBJECT
public:
    TransWindow(const TransListing& listing, const TransRequest& request, QWidget* parent = nullptr);

    QTableWidget* Grid = nullptr;
    QLabel* HeaderLabel = nullptr;
    QLabel* TotalsLabel = nullptr;
    QPlainTextEdit* DescriptionView = nullptr;
    QPushButton* CloseButton = nullptr;

private:
    void showDescription();

    std::vector<TransRow> m_rows;
};

} // namespace qvw::trans
