// The events of the entry screen's electronic-billing boxes `Task`, `Activity` and
// `Expense`: one set of handlers for all three, over the EBFRules the entry links lay the
// boxes out with (EntryLinks::saveParts().billingCodes). EntryLinks shows, hides and fills
// the boxes and the save reads their codes; these links check what the user types or
// chooses in them.
//
// Qt gives a combo box no "entered", "left", "list opened" or "list closed" events of
// its own, so they are read off the focus events of the boxes, the showing of their list
// and the item the user activated:
// - entering a box (TaskEnter) is its focus arriving from another control; a list closing
//   or the window being activated again is not;
// - opening the list (ActivityDropDown) is its popup being shown;
// - closing the list on an item (TaskCloseUp) is the item being activated; a list closed
//   without a choice changes nothing;
// - leaving a box (TaskExit) is its focus going to another control of the window. The box
//   holds the focus while it is checked, so the control the user was heading for is only
//   entered once the box lets go; a refused box keeps it.
#pragma once

#include "entry/EBFRules.h"

#include <QObject>
#include <QPointer>

class QComboBox;
class QEvent;
class QWidget;

namespace qvw {

class EntryLinks;
class TForm1;

class BillingCodeLinks : public QObject {
    Q_OBJECT
public:
    BillingCodeLinks(TForm1& main, EntryLinks& entry);

    // The handlers of the three boxes (`box` is Task, Activity or Expense).
    // Entering: the caret goes to the start.
    void TaskEnter(QComboBox* box);
    // The list opening: the item of the box's code is selected in it.
    void ActivityDropDown(QComboBox* box);
    // The list closed on item `index`: the code is taken and the focus moves on as with
    // Tab, or "<blank>" empties the box (and is refused while codes are required).
    void TaskCloseUp(QComboBox* box, int index);
    // Leaving towards `next` (the control receiving the focus, nullptr for none): true
    // when the box refused and keeps the focus.
    bool TaskExit(QComboBox* box, QWidget* next);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The rules the boxes are laid out with; nullptr while none are linked.
    entry::EBFRules* rules() const;
    // Which box `box` is; false for any other combo.
    bool boxOf(const QComboBox* box, entry::BillingBox& which) const;
    QComboBox* boxOfPopup(const QObject* popup) const;
    static entry::BillingBoxState read(const QComboBox* box);
    static void show(QComboBox* box, const entry::BillingBoxState& state);
    // Puts the focus back into `box` after a refusal, its caret at the start.
    void keepFocus(QComboBox* box);
    void focusLeft(QComboBox* box, Qt::FocusReason reason);

    TForm1& m_main;
    EntryLinks& m_entry;
    QPointer<QComboBox> m_inside;     // the box the user is in
    QPointer<QComboBox> m_listClosed; // the box whose list has just closed
    bool m_checking = false;          // a box's own handler is moving the focus
};

// Connects the electronic-billing boxes of `main` to their rules. The links live as long
// as the window.
BillingCodeLinks* installBillingCodeLinks(TForm1& main, EntryLinks& entry);

} // namespace qvw
