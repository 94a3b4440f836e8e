// The list of an electronic-billing box (Task, Activity, Expense). The box's items are
// the code table's texts with the code, the statement-group character and the description
// run together ("L1101Fact Investigation/Development", EBFRules); the list shows the code
// and the description apart ("L110  Fact Investigation/Development"), and the box's own
// text, its typing completion and its arrow-key stepping hold only the code, which fits
// the box. The items stay as they are for the box's rules (itemAt).
#pragma once

#include <QAbstractListModel>
#include <QStringList>

class QComboBox;

namespace qvw {

class BillingCodeItemModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit BillingCodeItemModel(QObject* parent = nullptr);

    // The items the rules hold, "<blank>" first.
    const QStringList& items() const { return m_items; }
    void setItems(const QStringList& items);

    // The line the list shows for an item: its code and description two blanks apart;
    // "<blank>" as it is.
    static QString shownText(const QString& item);
    // Item `index` of `box` as the rules hold it ("" when there is none).
    static QString itemAt(const QComboBox* box, int index);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Display: the shown text; Edit (the box's text): the code; ToolTip: the description;
    // UserRole: the item.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QStringList m_items;
};

} // namespace qvw
