// The kinds of the entry screen's controls. The main window lays the screen out; the
// controls themselves (the multi-column lookup combo, the program's own date and numeric
// spin edits, the batch list) belong to the units that give them their behaviour, which
// install their makers here before the main window is created. Until they do, plain Qt
// controls of the same shape stand in: an editable combo box, line edits holding the date
// or the right-aligned number, and a plain grid.
#pragma once

#include "shell/MainWindowRules.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QTableWidget;
class QWidget;

namespace qvw {

struct EntryControlKinds {
    // A lookup combo holding at most `maxLength` characters (0: no limit).
    std::function<QComboBox*(QWidget* parent, int maxLength)> lookupCombo;
    // A date spin edit.
    std::function<QLineEdit*(QWidget* parent)> dateSpinEdit;
    // A numeric spin edit of `maxLength` characters (8 for hours, 12 for rates and amounts).
    std::function<QLineEdit*(QWidget* parent, int maxLength)> numericSpinEdit;
    // With validation off every lookup combo becomes a plain text field without its
    // lookup button; `on` false asks for that.
    std::function<void(QComboBox* combo, bool on)> setLookupEnabled;
    // Gives a date spin edit its warnings (weekdays, days in the past and future), which
    // it asks about when it is left.
    std::function<void(QLineEdit* dateEdit, const mainwindow::DateWarnings& warnings)> setDateWarnings;
    // The batch list under the entry fields (a grid of 11 columns that the batch units
    // fill and draw).
    std::function<QTableWidget*(QWidget* parent)> batchList;
};

// The kinds in use: the installed ones, the plain stand-ins for any not installed.
EntryControlKinds entryControlKinds();
void setEntryControlKinds(EntryControlKinds kinds);

} // namespace qvw
