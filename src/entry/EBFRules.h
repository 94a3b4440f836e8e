// Electronic billing codes: the task, activity and expense boxes of the entry screen.
// Some clients want their bills in an electronic format that classifies every fee by a
// task and an activity code and every cost by an expense code; the client or case
// record carries a requirement digit (0-15, CodeRules::electronicBillingRequirement)
// whose low three bits name the required codes: 1 expense, 2 activity, 4 task (8 to 15
// name the same as 0 to 7).
//
// EBFSetup loads the boxes' items from the code table at start-up; setup() decides which
// boxes show for the requirement and the transaction type; the box events check what is
// typed or chosen; the save asks requiredCodeMessage() and codePrefix().
//
// Box items: "<blank>", then per code-table record of type "T" (tasks), "K" (activities)
// or "E" (expenses) its characters 7 to 126 trimmed: the code (4), the statement-group
// character and the description. An item's code is its first 4 characters; its
// description the text from the sixth character on.
#pragma once

#include "entry/EntryTypes.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace qvw::entry {

// The three boxes.
enum class BillingBox {
    Task = 0,     // fees
    Activity = 1, // fees
    Expense = 2,  // direct and indirect costs
};

// What setup() decides for one box.
struct BillingBoxLayout {
    bool visible = false;
    bool tabStop = false;
    bool labelVisible = false;
    bool clear = false; // empty the box
};

// The outcome of the electronic-billing setup.
struct ElectronicBillingLayout {
    int requirement = 0;        // the requirement in force afterwards (trust: 0)
    bool codesRequired = false; // the boxes are strict and the save checks them
    std::array<BillingBoxLayout, 3> boxes; // by BillingBox
    bool activityAtTaskPosition = false;   // Activity and its label moved to Task's place
    bool labelEBFVisible = false;          // "Electronic bill code(s) required"
    QString tabCaption;                    // the single narrative tab
    int tabWidth = 0;
    bool narrativeButtonsVisible = true;   // "Expan&d" and "Inse&rt" with the tab

    const BillingBoxLayout& box(BillingBox b) const { return boxes[static_cast<std::size_t>(b)]; }
};

// A box as the window shows it.
struct BillingBoxState {
    QString text;
    QString hint;
    int caret = 0;
};

// What a box event leaves the focus doing.
enum class BoxFocus {
    Unchanged, // as the user moved it
    Stay,      // kept in the box
    Next,      // moves on as with Tab
};

class EBFRules {
public:
    static const QString kBlankItem;         // "<blank>"
    static const QString kTableOpenFailure;  // the code table cannot be opened
    static const QString kMustSelect;        // "You must select a code from the table."
    // "The code " + code + " is not in the table. Please make a different selection."
    static QString notInTableMessage(const QString& code);

    EBFRules();

    // --- the items
    // EBFSetup: loads the three boxes' items from the code table (host file 6) in the
    // master validation directory along key 3; the file is closed again when this opened
    // it. A table that cannot be opened is reported and leaves "<blank>" only; false then.
    bool EBFSetup(const QString& masterDir);
    // Empties the lists to "<blank>" alone.
    void clearItems();
    // Adds the item of one code-table record (144 bytes) to its box; other types are
    // ignored.
    void addCodeRecord(QByteArrayView record);
    const QStringList& items(BillingBox b) const { return m_items[static_cast<std::size_t>(b)]; }

    // --- the setup (after the requirement is determined, after a clear or save, when a
    // stored transaction is loaded)
    const ElectronicBillingLayout& setup(int requirement, TransactionType type, bool editingStored,
                                         bool highResolution, int tabControlWidth);
    const ElectronicBillingLayout& layout() const { return m_layout; }
    bool codesRequired() const { return m_layout.codesRequired; }

    // --- box events
    // Entering a box: the caret goes to the start.
    static void enterBox(BillingBoxState& box) { box.caret = 0; }
    // Opening the list: the item to select (index into items()), -1 when none.
    int dropDownIndex(BillingBox b, const QString& text) const;
    // Closing the list on item `index` (-1: closed without a choice).
    BoxFocus closeUp(BillingBox b, int index, BillingBoxState& box);
    // Leaving the box; `next` is the control receiving the focus.
    BoxFocus exitBox(BillingBox b, BillingBoxState& box, EntryControl next);

    // --- the save
    // The message for a required code left blank, and the box to focus: a fee's task,
    // then its activity; a cost's expense. Empty when nothing is missing.
    struct MissingCode {
        QString message;
        BillingBox box = BillingBox::Task;
    };
    MissingCode requiredCodeMessage(TransactionType type, const QString& task, const QString& activity,
                                    const QString& expense) const;
    // The codes in front of the first description line, each as 4 characters and a blank:
    // for a fee the task code, then the activity code; for a cost the expense code. With
    // codes required the shown boxes give them; otherwise each box whose code is not
    // blank. Trust transactions get none.
    QString codePrefix(TransactionType type, const QString& task, const QString& activity,
                       const QString& expense) const;

    // The item's code (first 4 characters) and description (from the sixth on).
    static QString itemCode(const QString& item) { return item.left(4); }
    static QString itemDescription(const QString& item) { return item.mid(5); }
    // The code a box's text names: its first 4 characters, blank-padded to 4.
    static QString codeOfText(const QString& text);

private:
    void noteMessage();
    bool withinMessagePause() const;
    int findCode(BillingBox b, const QString& text) const;

    std::array<QStringList, 3> m_items;
    ElectronicBillingLayout m_layout;
    std::uint32_t m_lastMessageTick = 0;
    bool m_messageShown = false;
};

} // namespace qvw::entry
