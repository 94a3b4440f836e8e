// The menu commands that store options: on/off items in their two patterns (store first
// and flip the mark only when that worked, or flip first and then store), the choice
// items, and the grouping-code requirement items. The rules take and return plain check
// states so they work without windows; OnOffOption and ChoiceOption bind them to menu
// items through CheckMark (any object with isChecked()/setChecked(bool), e.g. QAction).
#pragma once

#include <QChar>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

namespace qvw::settings {

// ---- rules --------------------------------------------------------------------------

// Runs the menu command of an on/off option whose mark is `checkedBefore`, by the
// option's pattern; returns the mark afterwards. Pattern "write then flip" keeps the mark
// when the store refuses the write; "flip then write" flips it regardless (and shows the
// option's extra box when the write fails).
bool toggleOption(const QString& name, bool checkedBefore);

// The mark an on/off option gets at start-up. A "write then flip" option that is always
// present (it has a creation value) starts opposite to its stored state and runs its
// command once, which rewrites the same value and flips the mark back; a missing value
// of an option whose default is written is written first.
bool startupOptionState(const QString& name);

// The command of a choice item: stores `value`; on failure the option's extra box
// follows the store's own. After a successful store the option's notice (if any) is
// shown. True when the value was stored.
bool storeChoice(const QString& name, const QString& value);

// The grouping-code classes of "GroupsReq", in the order of its three characters.
enum class GroupClass { Fees = 0, Costs = 1, Trust = 2 };

// A requirement item: replaces the character of `cls` in the stored "GroupsReq" with
// `requirement` ('R', 'Y' or 'N'), keeping the other two. Stores it only when the result
// is three characters long; returns it when stored, otherwise shows "Unable to reset this
// switch at this time." and returns nothing.
std::optional<QString> storeGroupRequirement(GroupClass cls, QChar requirement);
// The character of `cls` in a "GroupsReq" value (a blank when the value is too short).
QChar groupRequirement(const QString& groupsReq, GroupClass cls);

// The hours field's small increment for a "RndLimit" code, in hundredths of an hour:
// "1" 25, "2" 10, "3" 5, "4" 1; any other text counts as "2".
int roundingIncrementHundredths(const QString& rndLimit);

// ---- binding to menu items ----------------------------------------------------------

// The check mark of a menu item as the rules see it.
struct CheckMark {
    std::function<bool()> isChecked;
    std::function<void(bool)> setChecked;
};

template <class Item>
CheckMark checkMarkOf(Item* item)
{
    return {[item] { return item->isChecked(); }, [item](bool on) { item->setChecked(on); }};
}

// An on/off menu item. The option keeps its own state, so a QAction that checks itself
// when clicked is put right by toggle().
class OnOffOption {
public:
    // `changed` runs whenever the mark is set (at load and after each command) with the
    // new state: the item's side effects (default button, hidden window) go there.
    OnOffOption(QString name, CheckMark mark, std::function<void(bool)> changed = {});

    // Start-up (startupOptionState).
    void load();
    // The menu command (toggleOption).
    void toggle();

    bool checked() const { return m_checked; }
    const QString& name() const { return m_name; }

private:
    void set(bool on);

    QString m_name;
    CheckMark m_mark;
    std::function<void(bool)> m_changed;
    bool m_checked = false;
};

// A group of choice items of one setting, one code per item; exactly one is checked.
class ChoiceOption {
public:
    explicit ChoiceOption(QString name);

    void addItem(const QString& value, CheckMark mark);
    // The command of the item of `value` (storeChoice); checks it when the value was stored.
    bool choose(const QString& value);
    // Start-up: checks the item of the stored (effective) value and returns that value.
    QString load();
    // Checks the item of `value` and unchecks the others, storing nothing (for a caller
    // that uses the choice even when the store refused it).
    void check(const QString& value);

    const QString& name() const { return m_name; }
    // The value whose item is checked (empty before load or a choice).
    const QString& current() const { return m_current; }

private:

    QString m_name;
    QString m_current; // the value whose item is checked
    QList<QPair<QString, CheckMark>> m_items;
};

} // namespace qvw::settings
