// The filter dialog of the views; see FilterDialog.h.
#include "views/FilterDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qvw::views {

// The fields are kept so setValue can find an editor by name; m_editors is filled in field order,
// so index i names the same field in both.
FilterDialog::FilterDialog(const std::vector<CriteriaField>& fields, const Criteria& previous, QWidget* parent)
    : QDialog(parent), m_fields(fields)
{
    setObjectName(QStringLiteral("FilterDialog"));
    setWindowTitle(QStringLiteral("Search"));
    auto* outer = new QVBoxLayout(this);
    auto* hint = new QLabel(QStringLiteral("Enter the beginning of the values to look for:"), this);
    outer->addWidget(hint);

    auto* area = new QScrollArea(this);
    area->setWidgetResizable(true);
    auto* panel = new QWidget(area);
    auto* form = new QFormLayout(panel);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const CriteriaField& f = fields[i];
        QString value;
        // When several earlier criteria name this field, the last one wins.
        for (const Criterion& c : previous)
            if (c.field == static_cast<int>(i))
                value = c.value;
        QWidget* editor = nullptr;
        if (!f.choices.isEmpty()) {
            auto* box = new QComboBox(panel);
            // The leading blank item means "no choice". findText returns -1 when the earlier value
            // is not among the choices, and the max turns that into the blank item.
            box->addItem(QString());
            box->addItems(f.choices);
            box->setCurrentIndex(std::max(0, box->findText(value)));
            editor = box;
        } else {
            auto* edit = new QLineEdit(value, panel);
            editor = edit;
        }
        // Each editor is named after its field, the same name setValue looks for.
        editor->setObjectName(f.name);
        form->addRow(f.name + QLatin1Char(':'), editor);
        m_editors.push_back(editor);
    }
    area->setWidget(panel);
    outer->addWidget(area, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(buttons);
    resize(420, 520);
}

// Only editors with non-blank text produce a criterion, keyed by field index. The value is kept
// untrimmed, so leading spaces typed in an edit reach the search.
Criteria FilterDialog::criteria() const
{
    Criteria out;
    for (std::size_t i = 0; i < m_editors.size(); ++i) {
        QString value;
        if (auto* box = qobject_cast<QComboBox*>(m_editors[i]))
            value = box->currentText();
        else if (auto* edit = qobject_cast<QLineEdit*>(m_editors[i]))
            value = edit->text();
        if (!value.trimmed().isEmpty())
            out.push_back({static_cast<int>(i), value});
    }
    return out;
}

// The first field with a matching name is used. The result is false when no field has the name, or
// when a choice box does not offer the value; a line edit accepts any text.
bool FilterDialog::setValue(const QString& name, const QString& value)
{
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name != name)
            continue;
        if (auto* box = qobject_cast<QComboBox*>(m_editors[i])) {
            const int at = box->findText(value);
            if (at < 0)
                return false;
            box->setCurrentIndex(at);
        } else if (auto* edit = qobject_cast<QLineEdit*>(m_editors[i])) {
            edit->setText(value);
        }
        return true;
    }
    return false;
}

} // namespace qvw::views
