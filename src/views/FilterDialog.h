// The filter dialog of the views' search by criteria: one row per field the view offers,
// a typed value (or a choice of fixed values), matched from the start of the field.
#pragma once

#include "views/ViewCriteria.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QLineEdit;
class QWidget;

namespace qvw::views {

class FilterDialog final : public QDialog {
    Q_OBJECT
public:
    FilterDialog(const std::vector<CriteriaField>& fields, const Criteria& previous, QWidget* parent = nullptr);

    // The values entered, one criterion per field.
    Criteria criteria() const;
    // Puts `value` into the row of the field named `name` (tests and scripted use);
    // false when there is no such field.
    bool setValue(const QString& name, const QString& value);

private:
    const std::vector<CriteriaField>& m_fields;
    std::vector<QWidget*> m_editors; // a QLineEdit or a QComboBox per field
};

} // namespace qvw::views
