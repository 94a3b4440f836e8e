// The list of an electronic-billing box; see BillingCodeItemModel.h.
#include "shell/BillingCodeItemModel.h"

#include "entry/EBFRules.h"

#include <QComboBox>

namespace qvw {

using entry::EBFRules;

// An empty model until setItems is called; the box's rules supply the items later.
BillingCodeItemModel::BillingCodeItemModel(QObject* parent) : QAbstractListModel(parent) {}

void BillingCodeItemModel::setItems(const QStringList& items)
{
    // An equal list returns early: a model reset makes attached views drop their indexes and
    // selection, so reloading the same items would disturb the box for nothing.
    if (items == m_items)
        return;
    beginResetModel();
    m_items = items;
    endResetModel();
}

QString BillingCodeItemModel::shownText(const QString& item)
{
    // The "<blank>" item has no code or description to split, so it is shown unchanged.
    if (item == EBFRules::kBlankItem)
        return item;
    const QString code = EBFRules::itemCode(item).trimmed();
    const QString description = EBFRules::itemDescription(item).trimmed();
    // An item whose description trims to nothing shows its code alone, without the two trailing
    // blanks.
    return description.isEmpty() ? code : code + QStringLiteral("  ") + description;
}

QString BillingCodeItemModel::itemAt(const QComboBox* box, int index)
{
    if (!box || index < 0 || index >= box->count())
        return {};
    // Reads UserRole, which data() answers with the untouched item, so callers compare against the
    // rules' item texts and not the shown line.
    return box->itemData(index, Qt::UserRole).toString();
}

int BillingCodeItemModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: any valid parent has no rows under it.
    return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

QVariant BillingCodeItemModel::data(const QModelIndex& index, int role) const
{
    // Rows outside the list answer an empty QVariant for every role.
    if (!index.isValid() || index.row() < 0 || index.row() >= m_items.size())
        return {};
    const QString& item = m_items[index.row()];
    const bool blank = item == EBFRules::kBlankItem;
    switch (role) {
    case Qt::DisplayRole:
        return shownText(item);
    case Qt::EditRole:
        return blank ? item : EBFRules::itemCode(item).trimmed();
    case Qt::ToolTipRole:
        return blank ? QString() : EBFRules::itemDescription(item).trimmed();
    case Qt::UserRole:
        return item;
    default:
        return {};
    }
}

} // namespace qvw
