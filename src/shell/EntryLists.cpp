// The entry links' drop-down lists: each lookup combo's list filled from the lists built at
// start-up (the employees from the employee table) when the combo is entered, and the
// narrative boxes' lists by the description rules.
#include "shell/EntryLinks.h"

#include "data/HostLayouts.h"
#include "data/QVWDataModU.h"
#include "entry/CaseListRows.h"
#include "entry/ComboBoxPlusU.h"
#include "entry/DescriptionEditor.h"
#include "entry/EntryLookups.h"
#include "entry/LookupListModel.h"
#include "entry/ValidationFiles.h"
#include "platform/Abort.h"
#include "platform/Prompter.h"
#include "shell/QVWREMU.h"

#include <QAction>
#include <QApplication>
#include <QLatin1StringView>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace qvw {

using entry::EntryLookups;
using entry::LookupLists;

namespace {

QString latin(QLatin1StringView v)
{
    return QString(v);
}

// A drop-down fill: the rows come from `addRows`, an empty list gets one blank row, and
// the field's text becomes the search text.
template <class AddRows>
void fillCombo(TComboBoxPlus* combo, int columns, int searchColumn, int rowsHint, AddRows addRows)
{
    const QString text = combo->text().trimmed();
    LookupListModel* model = combo->listModel();
    model->setColumns(columns);
    model->beginFill(rowsHint);
    addRows(*model);
    if (model->rows() == 0)
        model->addRow(QStringList{QString()});
    model->endFill();
    combo->setSearchColumn(searchColumn);
    combo->setLookupColumn(searchColumn);
    combo->setSearchText(text);
}

// One employee as the drop-downs show it.
struct EmployeeRow {
    QString code;
    QString name; // "Last, First"
    QString dept;
    QString empClass;
};

// Every employee of the employee table, in table order. A table that cannot be read
// shows why and gives the rows read so far (none).
std::vector<EmployeeRow> employeeRows(TQVWDataMod* dm)
{
    std::vector<EmployeeRow> out;
    if (!dm || !dm->Emp_.active())
        return out;
    try {
        for (const TableRecord& r : dm->Emp_.readAll()) {
            const QByteArray& bytes = r.bytes();
            out.push_back({layout::fieldTrimmed(bytes, layout::YEmpl::EmployeeCode),
                           entry::ValidationFiles::EmployeeDisplayName(bytes),
                           layout::fieldTrimmed(bytes, layout::YEmpl::Dept),
                           layout::fieldTrimmed(bytes, layout::YEmpl::EmpClass)});
        }
    } catch (const Abort& failure) {
        showError(failure.message());
        out.clear();
    }
    return out;
}

QString orTwoBlanks(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("  ") : text;
}

} // namespace

// ---- drop-down lists ---------------------------------------------------------------------

void EntryLinks::fillList(TComboBoxPlus* combo)
{
    const EntryLookups* lookups = m_lookups ? m_lookups() : nullptr;
    QAction* validate = m_main.action(QStringLiteral("Validate1"));
    if (!lookups || !validate || !validate->isChecked() || !combo->hasList())
        return;
    const LookupLists& l = lookups->lists;
    const entry::ClientNames& clients = l.ClientNameList;
    QApplication::setOverrideCursor(Qt::WaitCursor);

    if (combo == m_main.EmpCode || combo == m_main.EmpName || combo == m_main.BillEmpCode ||
        combo == m_main.BillEmpName) {
        const std::vector<EmployeeRow> employees = employeeRows(m_main.dataModule());
        const int count = int(employees.size());
        if (combo == m_main.EmpCode || combo == m_main.BillEmpCode) {
            fillCombo(combo, 3, 1, count, [&](LookupListModel& m) {
                for (const EmployeeRow& e : employees)
                    m.addRow(QStringList{QString(), e.code, e.name});
            });
            if (combo == m_main.BillEmpCode) {
                // The billable name follows the code the field holds.
                const QString code = combo->text().trimmed();
                for (const EmployeeRow& e : employees)
                    if (!code.isEmpty() && e.code == code) {
                        m_main.BillEmpName->setText(e.name);
                        break;
                    }
            }
        } else if (combo == m_main.EmpName) {
            fillCombo(combo, 4, 1, count, [&](LookupListModel& m) {
                for (const EmployeeRow& e : employees)
                    m.addRow(QStringList{orTwoBlanks(e.code), orTwoBlanks(e.name), orTwoBlanks(e.dept),
                                         orTwoBlanks(e.empClass)});
            });
        } else {
            fillCombo(combo, 2, 1, count, [&](LookupListModel& m) {
                for (const EmployeeRow& e : employees)
                    m.addRow(QStringList{e.code, e.name});
            });
        }
    } else if (combo == m_main.ClientCode) {
        // The client file is read by its key, so file order is code order.
        fillCombo(combo, 4, 0, clients.size(), [&](LookupListModel& m) {
            for (int i = 0; i < clients.size(); ++i) {
                const QString code = latin(clients.code(i)).trimmed();
                m.addRow(QStringList{code, code, latin(clients.entry(i)), latin(clients.city(i)).trimmed()});
            }
        });
    } else if (combo == m_main.ClientName) {
        fillCombo(combo, 3, 1, clients.size(), [&](LookupListModel& m) {
            for (int k = 0; k < clients.size(); ++k) {
                const int i = clients.fileIndexOfSorted(k);
                QString city = latin(clients.city(i)).trimmed();
                if (city.isEmpty())
                    city = QStringLiteral("  ");
                m.addRow(QStringList{latin(clients.code(i)).trimmed(), latin(clients.entry(i)), city});
            }
        });
    } else if (combo == m_main.CaseSuffix) {
        // The rows are the lists' own, shown through one source made for these lists: a
        // client's cases (suffix and description) or, without a client, every case with
        // its client. Nothing is copied, however many cases the firm has.
        using entry::CaseListRows;
        if (!m_caseRows || &m_caseRows->lists() != &l)
            m_caseRows = std::make_shared<CaseListRows>(l);
        const QString client = m_main.ClientCode->text().trimmed();
        std::optional<std::vector<int>> rows;
        std::vector<int> columns{CaseListRows::Suffix, CaseListRows::Client, CaseListRows::ClientName,
                                 CaseListRows::Description};
        if (!client.isEmpty()) {
            rows = m_caseRows->rowsOfClient(client);
            columns = {CaseListRows::Suffix, CaseListRows::Description};
        }
        const QString text = combo->text().trimmed();
        if (rows && rows->empty()) {
            fillCombo(combo, int(columns.size()), 0, 0, [](LookupListModel&) {});
        } else {
            combo->listModel()->showSource(m_caseRows, std::move(rows), std::move(columns));
            combo->setSearchColumn(0);
            combo->setLookupColumn(0);
            combo->setSearchText(text);
        }
    } else if (combo == m_main.AltId) {
        fillCombo(combo, 5, 0, l.CaseListByAltID.size(), [&](LookupListModel& m) {
            for (int r = 0; r < l.CaseListByAltID.size(); ++r) {
                const entry::CaseListEntry e = LookupLists::caseByAltIdEntry(l.CaseListByAltID, r);
                m.addRow(QStringList{e.altId, e.clientCode, e.caseSuffix, l.clientNameForCase(e.clientCode, false),
                                     e.description});
            }
        });
    } else if (combo == m_main.GroupCode || combo == m_main.GroupDescription) {
        const bool byDescription = combo == m_main.GroupDescription;
        const entry::FixedRows& list = byDescription ? l.GroupingDescList : l.GroupingCodeList;
        const entry::CodeRowLayout& row = byDescription ? entry::GroupingDescRow : entry::GroupingCodeRow;
        const std::vector<int> rows = l.groupingCodesFor(type(), byDescription);
        fillCombo(combo, 3, 1, int(rows.size()), [&](LookupListModel& m) {
            for (int r : rows) {
                const QString code = list.trimmed(r, row.Code);
                const QString description = latin(list.text(r, row.Description)).trimmed();
                m.addRow(byDescription ? QStringList{QString(), description, code}
                                       : QStringList{QString(), code, description});
            }
        });
    } else if (combo == m_main.NarrativeCodes || combo == m_main.NarrativeDescs) {
        fillNarrativeBox(combo);
    }
    QApplication::restoreOverrideCursor();
}

void EntryLinks::fillNarrativeBox(TComboBoxPlus* combo)
{
    // The editor decides the rows (none for trust transactions), the row of the box's
    // code and what the two boxes show; the list then drops down.
    const bool codeBox = combo == m_main.NarrativeCodes;
    entry::DescriptionEditor& d = description();
    const entry::NarrativeBoxFill fill = codeBox ? d.enterCodeBox(type(), combo->text(), validating())
                                                 : d.enterDescBox(type(), combo->text(), validating());
    if (!fill.filled)
        return;
    fillCombo(combo, 3, 1, int(fill.rows.size()), [&](LookupListModel& m) {
        for (const QStringList& row : fill.rows)
            m.addRow(row);
    });
    combo->setText(fill.boxText);
    if (fill.otherBoxText)
        (codeBox ? m_main.NarrativeDescs : m_main.NarrativeCodes)->setText(*fill.otherBoxText);
    if (fill.currentRow >= 0)
        combo->setCurrentRow(fill.currentRow);
    if (codeBox)
        combo->selectAll();
    combo->dropDown();
}

} // namespace qvw
