// The rules of the entry screen's description tools: the narrative code and narrative
// description boxes with their drop-down lists, Insert, Expand/Contract, the copy of the
// previous description, the capital first letter, the large editor, the font-size
// toggle, the length check when the field is left, and the captions of the narrative
// tab and the Edit menu.
//
// The main window copies the description field into a DescriptionField before it calls
// a rule and shows what the rule left in it afterwards, together with the editor's own
// state (the Expand button's caption, Insert enabled, LabelDescLen); the outcome says
// where the focus goes. Messages go through the message-box interface as they arise.
//
// States:
//   1. Contracted: DescriptionExpanded false, the field writable and holding the text
//      as the user wrote it (with its codes).
//   2. Expanded: DescriptionExpanded true, the field read-only and showing the
//      expansion, ContractedDescription holding the user's text, Insert disabled.
// Contract (the Expand button again, leaving the field, loading a stored transaction)
// returns to 1 and puts ContractedDescription back, so the stored text never holds
// expansions.
#pragma once

#include "entry/DescriptionLines.h"
#include "entry/EntryTypes.h"
#include "entry/FixedRows.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace qvw::entry {

// The description field as the window shows it.
struct DescriptionField {
    QString text;
    int caret = 0;           // cursor position, 0..text.size()
    int selectionStart = 0;  // with selectionLength > 0: the selected characters
    int selectionLength = 0;
    bool readOnly = false;
};

// Where the focus goes after a description command.
enum class DescriptionFocus {
    Unchanged,   // as the user moved it
    Description, // into the description field (when it is enabled)
    CodeBox,     // back into NarrativeCodes
    DescBox,     // back into NarrativeDescs
};

// What the window does about the large editor.
enum class LargeEditorAction {
    None,
    Open,  // top to LabelAltID's top, down to Amount's bottom, to the front
    Close, // back to the billable fields' group box top, down to Amount's bottom
};

struct DescriptionOutcome {
    DescriptionFocus focus = DescriptionFocus::Unchanged;
    bool beep = false;
    LargeEditorAction largeEditor = LargeEditorAction::None;
    std::optional<QString> hint; // the field's new hint, when it changes
};

// What a key typed into the description does.
struct KeyPressOutcome {
    QChar key;            // the key the field receives; null: the key is dropped
    bool runSave = false; // Enter with "&Enter Key Saves Record" checked
};

// A narrative box entered: its drop-down rows, the row matching its text, and the texts
// of the two boxes afterwards.
struct NarrativeBoxFill {
    bool filled = false;           // validation on: the list was filled and drops down
    std::vector<QStringList> rows; // the drop-down rows (cells)
    std::vector<int> sourceRows;   // each row's row in the source list
    int currentRow = -1;           // the drop-down row matching the box's text
    QString boxText;               // this box's text afterwards
    std::optional<QString> otherBoxText; // the other box's new text, when it changes
};

// A narrative box left.
struct NarrativeBoxExit {
    std::optional<QString> otherBoxText; // the other box's new text, when it changes
    DescriptionFocus focus = DescriptionFocus::Unchanged;
};

// The caption of the narrative tab: while a stored transaction is altered, else by the
// screen's resolution (120 pixels per inch or other).
QString narrativeTabCaption(bool editingStored, bool highResolution);
// The width of that tab on a tab control `controlWidth` pixels wide.
int narrativeTabWidth(int controlWidth);
// The widths of the two drop-down lists, set at start-up.
int narrativeCodeListWidth(int descriptionWidth);
int narrativeDescListWidth(int codeBoxWidth, int insertButtonWidth);
// The description's hint while the large editor is shown.
QString largeEditorHint(const QString& altId, const QString& caseDescription);
// The font size after SBDescFont: the normal size and the normal size + 2 alternate.
int toggledDescriptionFontSize(int currentSize, int normalSize);

class DescriptionEditor {
public:
    // AskNoSuch of the code fields: asks "No such " <what> "!  Continue?"; true to go on.
    // Without one, a code not in the list is kept.
    using AskNoSuchFn = std::function<bool(const QString& what)>;

    static const QString kNarrativeAccessError;
    static const QString kInsertWhileExpanded;

    explicit DescriptionEditor(AskNoSuchFn askNoSuch);

    // --- lists and limits
    // The lookup lists' NarrativeCodeList (not owned; nullptr: none); builds
    // NarrativeDescList from it. Call again whenever the lookup lists are rebuilt.
    void setNarrativeCodeList(const FixedRows* list);
    const FixedRows& NarrativeCodeList() const { return m_codes ? *m_codes : m_noCodes; }
    const FixedRows& NarrativeDescList() const { return m_descs; }
    void setLimits(DescriptionLimits limits) { m_limits = limits; }
    int DescriptionMaxChars() const { return m_limits.maxChars; }
    int DescriptionMaxLines() const { return m_limits.maxLines; }

    // --- state the window shows
    bool DescriptionExpanded = false;
    QString ContractedDescription;
    QString expandCaption = QStringLiteral("Expan&d"); // NarrExpBitBtn
    bool insertEnabled = true;                          // NarrInsBitBtn
    bool labelDescLenVisible = false;                   // LabelDescLen (white)
    QString labelDescLen;
    bool largeEditorOpen = false;

    // --- commands
    // Insert (NarrInsBitBtnClick) of the code in NarrativeCodes at the caret.
    DescriptionOutcome insertCode(DescriptionField& f, const QString& codeBoxText);

    // Which command asked for Expand.
    enum class ExpandSource {
        Button,      // NarrExpBitBtn, SpeedButton3, the context menu
        DoubleClick, // DescriptionDblClick, the Edit menu item, F8 without shift keys
    };
    // Expand, or Contract while expanded. `screenReadOnly`: the entry screen only shows
    // a stored transaction (scan mode).
    DescriptionOutcome expand(DescriptionField& f, ExpandSource source, bool validating, bool screenReadOnly);
    // Leaving the expanded state when a stored transaction is loaded (the window then
    // shows the loaded text; Insert works again).
    void loadStored(DescriptionField& f);

    // DescriptionEnter (`bigDescButton`: the click of SpeedButtonBigDesc): the large
    // editor with the case in its hint.
    DescriptionOutcome enter(bool bigDescButton, bool autoLargeOption, const QString& altId,
                             const QString& caseDescription);
    // DescriptionExit: closes the large editor, contracts (unless the focus goes to the
    // Expand button) and checks the length against DescriptionMaxChars.
    DescriptionOutcome leave(DescriptionField& f, bool towardsExpandButton, bool screenReadOnly);

    // DescriptionKeyPress. Enter ("\r") saves or is dropped; "=" in a blank field takes
    // `lastDescription` (the save's LastDescription); the first character of an empty
    // field is capitalised.
    KeyPressOutcome keyPress(DescriptionField& f, QChar key, bool enterSavesRecord, bool autoCapitalize,
                             const QString& lastDescription) const;
    // Copy previous description: a blank field takes `lastDescription`; nothing while
    // expanded.
    void copyPrevious(DescriptionField& f, const QString& lastDescription) const;
    // The Edit menu's Expand item caption on opening the menu; nothing with validation off.
    std::optional<QString> editMenuExpandCaption(bool validating) const;

    // --- the narrative boxes
    NarrativeBoxFill enterCodeBox(TransactionType type, const QString& boxText, bool validating) const;
    NarrativeBoxFill enterDescBox(TransactionType type, const QString& boxText, bool validating) const;
    // `skip`: the focus goes to Clear or Exit, or the mouse was pressed on Save.
    NarrativeBoxExit leaveCodeBox(TransactionType type, const QString& boxText, bool validating, bool skip) const;
    NarrativeBoxExit leaveDescBox(TransactionType type, const QString& boxText, bool validating, bool skip) const;

private:
    NarrativeBoxExit leaveNarrativeBox(TransactionType type, const QString& boxText, bool validating, bool skip,
                                       bool descriptionBox) const;
    void contract(DescriptionField& f, bool screenReadOnly);
    const FixedRows& sourceFor(TransactionType type) const;

    AskNoSuchFn m_askNoSuch;
    const FixedRows* m_codes = nullptr;
    FixedRows m_noCodes;
    FixedRows m_descs;
    DescriptionLimits m_limits;
};

} // namespace qvw::entry
