// The entry screen's control makers and their plain stand-ins.
#include "shell/EntryControlKinds.h"

#include <QComboBox>
#include <QLineEdit>
#include <QHeaderView>
#include <QTableWidget>

namespace qvw {

namespace {

EntryControlKinds g_installed;

QComboBox* plainCombo(QWidget* parent, int maxLength)
{
    auto* c = new QComboBox(parent);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    if (maxLength > 0)
        c->lineEdit()->setMaxLength(maxLength);
    return c;
}

QLineEdit* plainDate(QWidget* parent) { return new QLineEdit(parent); }

QLineEdit* plainNumber(QWidget* parent, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setMaxLength(maxLength);
    e->setAlignment(Qt::AlignRight);
    return e;
}

void plainLookupEnabled(QComboBox* combo, bool on)
{
    combo->setProperty("lookupEnabled", on);
    // No list and no list button: the combo is a text field.
    combo->setStyleSheet(on ? QString() : QStringLiteral("QComboBox::drop-down { width: 0px; border: none; }"));
    if (!on) {
        const QString text = combo->currentText();
        combo->clear(); // nothing left to list
        combo->setEditText(text);
    }
}

// The stand-in has no leaving checks; it only keeps the warnings it was given.
void plainDateWarnings(QLineEdit* edit, const mainwindow::DateWarnings& w)
{
    edit->setProperty("daysToWarn", w.days);
    edit->setProperty("numDaysPast", w.pastDays);
    edit->setProperty("numDaysFuture", w.futureDays);
}

QTableWidget* plainBatchList(QWidget* parent)
{
    auto* grid = new QTableWidget(1, 11, parent);
    grid->verticalHeader()->hide();
    return grid;
}

} // namespace

EntryControlKinds entryControlKinds()
{
    EntryControlKinds k = g_installed;
    if (!k.lookupCombo)
        k.lookupCombo = plainCombo;
    if (!k.dateSpinEdit)
        k.dateSpinEdit = plainDate;
    if (!k.numericSpinEdit)
        k.numericSpinEdit = plainNumber;
    if (!k.setLookupEnabled)
        k.setLookupEnabled = plainLookupEnabled;
    if (!k.setDateWarnings)
        k.setDateWarnings = plainDateWarnings;
    if (!k.batchList)
        k.batchList = plainBatchList;
    return k;
}

void setEntryControlKinds(EntryControlKinds kinds) { g_installed = std::move(kinds); }

} // namespace qvw
