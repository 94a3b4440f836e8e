// The electronic-billing boxes; see EBFRules.h.
#include "entry/EBFRules.h"

#include "data/BFilesU2.h"
#include "data/HostLayouts.h"
#include "entry/DescriptionEditor.h"
#include "platform/Abort.h"
#include "platform/Clock.h"
#include "platform/FileNames.h"
#include "platform/Prompter.h"

#include <algorithm>

namespace qvw::entry {

// "<blank>" is item 0 of every box list. findCode skips it, and closeUp treats index 0 as clearing
// the box.
const QString EBFRules::kBlankItem = QStringLiteral("<blank>");
const QString EBFRules::kTableOpenFailure =
    QStringLiteral("Unable to open the Table file. Please contact NVX, Inc. for assistance.");
const QString EBFRules::kMustSelect = QStringLiteral("You must select a code from the table.");

namespace {

// Codes are compared and written as exactly this many characters, blank-padded or cut.
constexpr int kCodeLength = 4;
// For this long after a message box, exitBox treats a focus loss as caused by the box closing and
// ignores it.
constexpr std::uint32_t kMessagePauseMs = 500;
// Characters 7 to 126 of a code-table record make a box item.
constexpr int kItemOffset = 6;
constexpr int kItemLength = 120;

// Trimmed as the host's text tools trim: every character up to the blank goes.
QString trimmedItem(QByteArrayView bytes)
{
    // Every byte at or below the blank, control characters included, is removed from both ends; an
    // all-blank slice gives an empty string.
    qsizetype b = 0;
    qsizetype e = bytes.size();
    while (b < e && static_cast<unsigned char>(bytes[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(bytes[e - 1]) <= ' ')
        --e;
    return QString::fromLatin1(bytes.sliced(b, e - b));
}

int boxOfType(char type)
{
    // Records of any other type code map to -1 and are dropped by addCodeRecord.
    switch (type) {
    case 'T': return static_cast<int>(BillingBox::Task);
    case 'K': return static_cast<int>(BillingBox::Activity);
    case 'E': return static_cast<int>(BillingBox::Expense);
    default: return -1;
    }
}

bool blank(const QString& text) { return text.trimmed().isEmpty(); }

} // namespace

QString EBFRules::notInTableMessage(const QString& code)
{
    return QStringLiteral("The code ") + code + QStringLiteral(" is not in the table. Please make a different selection.");
}

// Example: "AB" becomes "AB  ", and "ABCD Travel" becomes "ABCD"; box texts and list items
// therefore compare on their code part only.
QString EBFRules::codeOfText(const QString& text) { return text.left(kCodeLength).leftJustified(kCodeLength, QLatin1Char(' ')); }

EBFRules::EBFRules() { clearItems(); }

void EBFRules::clearItems()
{
    // Each list is reset to hold only the blank item. EBFSetup calls this first, so loading again
    // does not duplicate items.
    for (QStringList& list : m_items)
        list = QStringList{kBlankItem};
}

void EBFRules::addCodeRecord(QByteArrayView record)
{
    const int typePos = layout::YTable::TypeCode.offset();
    // A record too short to hold the type code is skipped.
    if (record.size() <= typePos)
        return;
    const int box = boxOfType(record[typePos]);
    if (box < 0)
        return;
    // The item is taken from byte 7 onward and capped at 120 bytes; a record that ends before byte
    // 7 adds an empty item.
    const QByteArrayView item = record.size() > kItemOffset ? record.sliced(kItemOffset) : QByteArrayView();
    m_items[static_cast<std::size_t>(box)] << trimmedItem(item.first(std::min<qsizetype>(item.size(), kItemLength)));
}

bool EBFRules::EBFSetup(const QString& masterDir)
{
    clearItems();
    const int slot = layout::HfTable;
    bool opened = false;
    try {
        // The table is opened only when it is not already open, and `opened` records this so that
        // only this call's own open is closed again.
        if (!IsRecordFileOpen(slot)) {
            OpenRecordFile(slot, joinPath(masterDir, QStringLiteral("YTable.lf;TB")));
            opened = true;
        }
        SetRecordKey(slot, 3); // type code, transaction type, code
    } catch (const Abort&) {
        // When the open or the key setting fails, only a table this call opened is closed; a
        // failure while closing is swallowed, and false is returned after kTableOpenFailure is
        // shown.
        if (opened && IsRecordFileOpen(slot)) {
            try {
                CloseRecordFile(slot);
            } catch (const Abort&) {
                // The open failure is what the user needs to hear about.
            }
        }
        showMessage(MsgKind::Error, kTableOpenFailure);
        return false;
    }

    bool ok = true;
    try {
        for (const char type : {'T', 'K', 'E'}) {
            TDynCharArr record;
            bool atEnd = false;
            // The search key is the type letter followed by five blanks; the loop then reads
            // records until one of another type code appears or the end is reached.
            QByteArray key(1, type);
            key += "     ";
            bool more = FindRecord(slot, key, record, atEnd, 3);
            while (more && !atEnd && record.size() > layout::YTable::TypeCode.offset()
                   && record[layout::YTable::TypeCode.offset()] == type) {
                addCodeRecord(record);
                ReadNextRecord(slot, record, atEnd);
            }
        }
    } catch (const Abort& a) {
        // A read failure is shown with the abort's own message. The items read before it stay in
        // the lists, and the result is false.
        showMessage(MsgKind::Error, a.message());
        ok = false;
    }
    if (opened) {
        try {
            CloseRecordFile(slot);
        } catch (const Abort& a) {
            // A close failure is shown but does not change the result.
            showMessage(MsgKind::Error, a.message());
        }
    }
    return ok;
}

// ---------------------------------------------------------------------------------------
// The setup

const ElectronicBillingLayout& EBFRules::setup(int requirement, TransactionType type, bool editingStored,
                                               bool highResolution, int tabControlWidth)
{
    // Each call builds a new layout and keeps it in m_layout, which requiredCodeMessage and
    // codePrefix read through m_layout.box, so setup has to run before the save checks.
    ElectronicBillingLayout l;
    l.tabCaption = narrativeTabCaption(editingStored, highResolution);
    l.tabWidth = narrativeTabWidth(tabControlWidth);
    l.requirement = isTrust(type) ? 0 : requirement;

    BillingBoxLayout& task = l.boxes[static_cast<std::size_t>(BillingBox::Task)];
    BillingBoxLayout& activity = l.boxes[static_cast<std::size_t>(BillingBox::Activity)];
    BillingBoxLayout& expense = l.boxes[static_cast<std::size_t>(BillingBox::Expense)];

    // Example for fees: requirement 10 gives codes 2, which hides the task box and shows the
    // activity box at the task's position; 4 or 5 hides the activity box. For other types, only
    // odd values show the expense box.
    const int codes = l.requirement & 7; // 8 to 15 name the same as 0 to 7
    if (isTrust(type)) {
        // Trust transactions carry no codes: all three boxes stay hidden.
    } else if (codes != 0) {
        if (isFee(type)) {
            task.visible = codes != 2 && codes != 3;
            activity.visible = codes != 4 && codes != 5;
        } else {
            expense.visible = (codes & 1) != 0;
        }
        for (BillingBoxLayout* b : {&task, &activity, &expense}) {
            // The tab stop and the label follow each box's visibility.
            b->tabStop = b->visible;
            b->labelVisible = b->visible;
        }
        l.activityAtTaskPosition = !task.visible && activity.visible;
        l.codesRequired = true;
        l.labelEBFVisible = true;
    } else {
        // Without a requirement the type's boxes are offered empty, outside the tab order.
        const auto offer = [](BillingBoxLayout& b) {
            // Offered boxes are shown with `clear` set; tabStop is left as the layout's default.
            b.visible = true;
            b.labelVisible = true;
            b.clear = true;
        };
        if (isFee(type)) {
            offer(task);
            offer(activity);
        } else {
            offer(expense);
        }
    }
    m_layout = l;
    return m_layout;
}

// ---------------------------------------------------------------------------------------
// Box events

int EBFRules::findCode(BillingBox b, const QString& text) const
{
    const QStringList& list = items(b);
    const QString code = codeOfText(text);
    // The result is the item index, 1 or above, or -1 when no item's 4-character code matches.
    for (int i = 1; i < list.size(); ++i) // item 0 is "<blank>", never a code
        if (codeOfText(list[i]) == code)
            return i;
    return -1;
}

int EBFRules::dropDownIndex(BillingBox b, const QString& text) const { return findCode(b, text); }

void EBFRules::noteMessage()
{
    // The tick count is recorded so that withinMessagePause can measure the pause from this
    // message.
    m_lastMessageTick = clock().tickCount();
    m_messageShown = true;
}

bool EBFRules::withinMessagePause() const
{
    // This is true only when a message has been shown and fewer than 500 ms have passed since it.
    return m_messageShown && !deadlinePassed(m_lastMessageTick, kMessagePauseMs, clock().tickCount());
}

BoxFocus EBFRules::closeUp(BillingBox b, int index, BillingBoxState& box)
{
    const QStringList& list = items(b);
    // An index outside the list changes nothing.
    if (index < 0 || index >= list.size())
        return BoxFocus::Unchanged;
    if (index > 0) {
        // The box receives only the 4-character code, not the item's description.
        box.text = codeOfText(list[index]);
        box.caret = 0;
        return BoxFocus::Next;
    }
    // Choosing "<blank>" clears the text and the hint. When codes are required, kMustSelect is
    // shown and the focus stays.
    box.text.clear();
    box.hint.clear();
    if (!codesRequired())
        return BoxFocus::Unchanged;
    showMessage(MsgKind::Error, kMustSelect);
    noteMessage();
    return BoxFocus::Stay;
}

BoxFocus EBFRules::exitBox(BillingBox b, BillingBoxState& box, EntryControl next)
{
    // Heading for Clear or Exit skips every check.
    if (next == EntryControl::ClearBitBtn || next == EntryControl::ExitBitBtn)
        return BoxFocus::Unchanged;
    // Closing the last message box moves the focus again; that is not the user leaving.
    if (withinMessagePause())
        return BoxFocus::Unchanged;
    box.caret = 0;
    const int i = findCode(b, box.text);
    if (i > 0) {
        // A match sets the hint from the matched item and lets the focus go.
        box.hint = itemDescription(items(b)[i]);
        return BoxFocus::Unchanged;
    }
    // The order of cases: blank text or "<blank>" with codes required asks for a selection;
    // "<blank>" alone is cleared and accepted; blank text is accepted; any other text not in the
    // list is refused with notInTableMessage and keeps the focus.
    const bool blankItem = box.text == kBlankItem;
    if (codesRequired() && (blank(box.text) || blankItem)) {
        showMessage(MsgKind::Error, kMustSelect);
        noteMessage();
        if (blankItem)
            box.text.clear();
        return BoxFocus::Stay;
    }
    if (blankItem) {
        box.text.clear();
        return BoxFocus::Unchanged;
    }
    if (blank(box.text))
        return BoxFocus::Unchanged;
    showMessage(MsgKind::Error, notInTableMessage(box.text));
    noteMessage();
    return BoxFocus::Stay;
}

// ---------------------------------------------------------------------------------------
// The save

EBFRules::MissingCode EBFRules::requiredCodeMessage(TransactionType type, const QString& task,
                                                    const QString& activity, const QString& expense) const
{
    // Without a code requirement from setup, nothing is missing and an empty MissingCode is
    // returned.
    if (!codesRequired())
        return {};
    // A hidden box is never counted as missing.
    const auto missing = [&](BillingBox b, const QString& text) { return m_layout.box(b).visible && blank(text); };
    if (isFee(type)) {
        // Task is checked before activity, so only the first missing code is reported.
        if (missing(BillingBox::Task, task))
            return {QStringLiteral("A task code is required."), BillingBox::Task};
        if (missing(BillingBox::Activity, activity))
            return {QStringLiteral("An activity code is required."), BillingBox::Activity};
    } else if (isCost(type) && missing(BillingBox::Expense, expense)) {
        return {QStringLiteral("An expense code is required."), BillingBox::Expense};
    }
    return {};
}

QString EBFRules::codePrefix(TransactionType type, const QString& task, const QString& activity,
                             const QString& expense) const
{
    // A code goes in when its box is shown (codes required) or, otherwise, when it is not
    // blank. Each is written as 4 characters, so the host finds the narrative at a fixed
    // column.
    const auto code = [&](BillingBox b, const QString& text) {
        // Example with codes required: a shown task box holding "AB" and a shown activity box left
        // blank give "AB  " + " " + "    " + " ", 10 characters. Without a requirement blank codes
        // are left out; with one, a hidden box's code is left out even when it holds text.
        const QString c = codeOfText(text);
        const bool used = codesRequired() ? m_layout.box(b).visible : !blank(c);
        return used ? c + QLatin1Char(' ') : QString();
    };
    if (isFee(type))
        return code(BillingBox::Task, task) + code(BillingBox::Activity, activity);
    if (isCost(type))
        return code(BillingBox::Expense, expense);
    // Types that are neither fee nor cost get no prefix.
    return {};
}

} // namespace qvw::entry
