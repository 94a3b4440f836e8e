// The description tools of the entry screen; see DescriptionEditor.h.
#include "entry/DescriptionEditor.h"

#include "entry/LookupLists.h"
#include "entry/NarrativeCodes.h"
#include "platform/Prompter.h"

#include <QStringView>
#include <algorithm>
#include <exception>

namespace qvw::entry {

// Shown by failedFill when building either narrative list throws.
const QString DescriptionEditor::kNarrativeAccessError = QStringLiteral(
    "An error occurred while attempting to access Narrative codes.  Please exit the program and re-enter.  "
    "If the error persists, please contact NVX, Inc.");
// Shown by insertCode while the field holds the expansion.
const QString DescriptionEditor::kInsertWhileExpanded =
    QStringLiteral("Unable to insert a narrative code\rwhen the narrative description is expanded.");

namespace {

// Codes are padded with blanks to this length, both when inserted and when compared with the
// list's codes.
constexpr int kCodeLength = 3;

bool blank(const QString& text) { return text.trimmed().isEmpty(); }

// Only spaces are taken off the end, not tabs or line breaks: "ab  " gives "ab".
QString withoutTrailingBlanks(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == QLatin1Char(' '))
        --n;
    return text.first(n);
}

// The expansion as the field shows it: every line without its leading blanks.
QString withoutLeadingBlanksPerLine(const QString& text)
{
    // For example "  a\n\tb" gives "a\nb": blanks are dropped at the start of the text and after
    // each line feed, and kept inside a line.
    QString out;
    out.reserve(text.size());
    bool lineStart = true;
    for (QChar c : text) {
        if (lineStart && (c == QLatin1Char(' ') || c == QLatin1Char('\t')))
            continue;
        lineStart = c == QLatin1Char('\n');
        out += c;
    }
    return out;
}

// Filling a list failed: the message, and the boxes stay as they are.
NarrativeBoxFill failedFill(const QString& boxText)
{
    showMessage(MsgKind::Error, DescriptionEditor::kNarrativeAccessError);
    NarrativeBoxFill out;
    out.boxText = boxText;
    return out;
}

// The caret is kept within 0 and the text's length, since the text may have changed since it was
// taken.
int clampedCaret(const DescriptionField& f) { return std::clamp(f.caret, 0, static_cast<int>(f.text.size())); }

} // namespace

QString narrativeTabCaption(bool editingStored, bool highResolution)
{
    if (editingStored)
        return QStringLiteral("Nar&r. code      Narr. description            ");
    return highResolution ? QStringLiteral("&Narr. code    Narr. description   ")
                          : QStringLiteral("&Narr. code Narr. description        ");
}

// Integer division rounds down first: a width of 250 gives 25 * 4 + 6 = 106, and 259 gives the
// same.
int narrativeTabWidth(int controlWidth) { return (controlWidth / 10) * 4 + 6; }

// For example a description width of 200 gives a code list 166 wide.
int narrativeCodeListWidth(int descriptionWidth) { return descriptionWidth - 34; }

int narrativeDescListWidth(int codeBoxWidth, int insertButtonWidth) { return codeBoxWidth + insertButtonWidth + 175; }

QString largeEditorHint(const QString& altId, const QString& caseDescription)
{
    // With a blank alt id the hint has no parentheses; "A1" and "Smith" give "Entering transaction
    // for (A1) Smith".
    if (blank(altId))
        return QStringLiteral("Entering transaction for ") + caseDescription;
    return QStringLiteral("Entering transaction for (") + altId + QStringLiteral(") ") + caseDescription;
}

int toggledDescriptionFontSize(int currentSize, int normalSize)
{
    // The size toggles between the normal size and 2 above it; any other size goes back to the
    // normal one, so 10 gives 12, 12 gives 10 and 11 gives 10.
    return currentSize == normalSize ? normalSize + 2 : normalSize;
}

// Both lists start empty with their row widths: m_noCodes stands in when narrative codes do not
// apply, and m_descs stays empty until a code list is set.
DescriptionEditor::DescriptionEditor(AskNoSuchFn askNoSuch)
    : m_askNoSuch(std::move(askNoSuch)), m_noCodes(NarrativeCodeRow.Width), m_descs(NarrativeDescRow.Width)
{
}

void DescriptionEditor::setNarrativeCodeList(const FixedRows* list)
{
    m_codes = list;
    // The description list is rebuilt from the code list each time it is set; a null list leaves
    // it empty.
    m_descs = list ? buildNarrativeDescList(*list) : FixedRows(NarrativeDescRow.Width);
}

const FixedRows& DescriptionEditor::sourceFor(TransactionType type) const
{
    // A type without narrative codes gets the empty list, so its boxes show no rows and every
    // lookup in them misses.
    return narrativeCodesApply(type) ? NarrativeCodeList() : m_noCodes;
}

// ---------------------------------------------------------------------------------------
// Insert, Expand and Contract

DescriptionOutcome DescriptionEditor::insertCode(DescriptionField& f, const QString& codeBoxText)
{
    DescriptionOutcome out;
    // The focus goes back to the description whatever happens, even when nothing is inserted.
    out.focus = DescriptionFocus::Description;
    if (DescriptionExpanded) {
        // The field shows the expansion; a code put into it would be lost on Contract.
        showMessage(MsgKind::Information, kInsertWhileExpanded);
        return out;
    }
    if (codeBoxText.isEmpty())
        return out;
    // A code is padded to three characters after a "+": "AB" becomes "+AB ", so the text after it
    // stays apart from the code.
    QString insertion = QLatin1Char('+') + codeBoxText.leftJustified(kCodeLength, QLatin1Char(' '));
    const int caret = clampedCaret(f);
    // A space goes in front only when the caret follows a non-blank: after "x" the insertion is "
    // +AB ", at the start or after a space it is "+AB ".
    if (caret > 0 && f.text[caret - 1] != QLatin1Char(' '))
        insertion.prepend(QLatin1Char(' '));
    f.text.insert(caret, insertion);
    f.caret = caret + static_cast<int>(insertion.size());
    f.selectionLength = 0;
    // The contracted text follows the insertion, so a later Expand and Contract keeps the inserted
    // code.
    ContractedDescription = f.text;
    return out;
}

void DescriptionEditor::contract(DescriptionField& f, bool screenReadOnly)
{
    DescriptionExpanded = false;
    // The text goes back to what it was before Expand; the caret is clamped because that text may
    // be shorter than the expansion.
    f.text = ContractedDescription;
    f.readOnly = false;
    f.caret = clampedCaret(f);
    f.selectionLength = 0;
    labelDescLenVisible = false;
    expandCaption = QStringLiteral("&Expand");
    // On a read-only screen the insert button stays as it was.
    if (!screenReadOnly)
        insertEnabled = true;
}

DescriptionOutcome DescriptionEditor::expand(DescriptionField& f, ExpandSource source, bool validating,
                                             bool screenReadOnly)
{
    DescriptionOutcome out;
    // A double-click expands only while validating; otherwise it just beeps.
    if (source == ExpandSource::DoubleClick && !validating) {
        out.beep = true;
        return out;
    }
    if (!DescriptionExpanded) {
        DescriptionExpanded = true;
        insertEnabled = false;
        // The typed text is kept so that Contract and leave() can put it back; the field itself
        // shows the expansion and is read-only.
        ContractedDescription = f.text;
        f.text = withoutLeadingBlanksPerLine(ExpandNarrativeCodes(f.text, NarrativeCodeList()));
        f.readOnly = true;
        f.caret = 0;
        f.selectionLength = 0;
        if (!screenReadOnly)
            out.focus = DescriptionFocus::Description;
        expandCaption = QStringLiteral("Contract");
        // The length counts the expansion without trailing spaces: "abc  " gives "3 chars", and an
        // empty expansion hides the label.
        const QString shown = withoutTrailingBlanks(f.text);
        labelDescLenVisible = !shown.isEmpty();
        labelDescLen = labelDescLenVisible ? QString::number(shown.size()) + QStringLiteral(" chars") : QString();
        return out;
    }
    // When already expanded, the button contracts; any other source (a double-click while
    // validating) takes the full leave() path, with the large editor closed and the length
    // checked, then returns the focus to the description.
    if (source == ExpandSource::Button) {
        contract(f, screenReadOnly);
        if (!screenReadOnly)
            out.focus = DescriptionFocus::Description;
        return out;
    }
    out = leave(f, false, screenReadOnly);
    out.focus = DescriptionFocus::Description;
    return out;
}

void DescriptionEditor::loadStored(DescriptionField& f)
{
    // Only the expanded state is reset; the field's text is left as it is and
    // ContractedDescription is not changed.
    if (DescriptionExpanded) {
        DescriptionExpanded = false;
        f.readOnly = false;
        labelDescLenVisible = false;
        insertEnabled = true;
    }
    expandCaption = QStringLiteral("&Expand");
}

// ---------------------------------------------------------------------------------------
// Entering and leaving the field, keys, copy

DescriptionOutcome DescriptionEditor::enter(bool bigDescButton, bool autoLargeOption, const QString& altId,
                                            const QString& caseDescription)
{
    DescriptionOutcome out;
    // The large editor opens and closes only through its button or the option that opens it on
    // entry; otherwise entering does nothing.
    if (!bigDescButton && !autoLargeOption)
        return out;
    // Entering again while the editor is open closes it, so the same call toggles it.
    if (largeEditorOpen) {
        largeEditorOpen = false;
        out.largeEditor = LargeEditorAction::Close;
        out.hint = QString();
        return out;
    }
    largeEditorOpen = true;
    out.largeEditor = LargeEditorAction::Open;
    out.hint = largeEditorHint(altId, caseDescription);
    return out;
}

DescriptionOutcome DescriptionEditor::leave(DescriptionField& f, bool towardsExpandButton, bool screenReadOnly)
{
    DescriptionOutcome out;
    if (largeEditorOpen) {
        largeEditorOpen = false;
        out.largeEditor = LargeEditorAction::Close;
        out.hint = QString();
    }
    if (DescriptionExpanded) {
        // Leaving for the Expand button keeps the expansion and skips the length check, since that
        // button's click contracts.
        if (towardsExpandButton)
            return out; // that button contracts
        contract(f, screenReadOnly);
    }
    // The length is checked after contracting, so it counts the typed text with its codes, not the
    // expansion.
    const int max = m_limits.maxChars;
    if (f.text.size() > max) {
        // The text stays; the save would store only DescriptionMaxLines lines of it.
        showMessage(MsgKind::Warning, descriptionTooLongMessage(max));
        out.focus = DescriptionFocus::Description;
        // The first character past the limit is selected: with a limit of 255 and 260 characters,
        // the selection starts at 255 with length 1.
        f.caret = max;
        f.selectionStart = max;
        f.selectionLength = 1;
    }
    return out;
}

KeyPressOutcome DescriptionEditor::keyPress(DescriptionField& f, QChar key, bool enterSavesRecord,
                                            bool autoCapitalize, const QString& lastDescription) const
{
    KeyPressOutcome out;
    if (key == QLatin1Char('\r') || key == QLatin1Char('\n')) {
        // The field never takes a line break from the keyboard.
        out.runSave = key == QLatin1Char('\r') && enterSavesRecord;
        return out;
    }
    // "=" in a blank field copies the last description instead of being typed; in a field with
    // text it is typed as usual.
    if (key == QLatin1Char('=') && blank(f.text)) {
        copyPrevious(f, lastDescription);
        return out;
    }
    out.key = key;
    // Only the first character of an empty field is capitalized, and only for ASCII a-z.
    if (f.text.isEmpty() && autoCapitalize && key >= QLatin1Char('a') && key <= QLatin1Char('z'))
        out.key = key.toUpper();
    return out;
}

void DescriptionEditor::copyPrevious(DescriptionField& f, const QString& lastDescription) const
{
    // While expanded the field shows the expansion and Contract puts ContractedDescription
    // back: a text copied in then would be lost.
    if (DescriptionExpanded || !blank(f.text))
        return;
    f.text = lastDescription;
    // The caret goes after the copied text with nothing selected.
    f.caret = static_cast<int>(f.text.size());
    f.selectionLength = 0;
}

std::optional<QString> DescriptionEditor::editMenuExpandCaption(bool validating) const
{
    // Outside validation the menu item gets no caption; the caller is told through nullopt.
    if (!validating)
        return std::nullopt;
    return DescriptionExpanded ? QStringLiteral("Contract Narrative Codes") : QStringLiteral("Expand Narrative Codes");
}

// ---------------------------------------------------------------------------------------
// The narrative boxes

NarrativeBoxFill DescriptionEditor::enterCodeBox(TransactionType type, const QString& boxText, bool validating) const
{
    NarrativeBoxFill out;
    out.boxText = boxText;
    // Outside validation the box keeps its text and gets no rows, with filled false.
    if (!validating)
        return out;
    try {
        const FixedRows& list = sourceFor(type);
        // The box text is padded to the code length so that "A" matches a list code stored as "A
        // ".
        const QString wanted = boxText.leftJustified(kCodeLength, QLatin1Char(' '));
        out.rows.reserve(static_cast<std::size_t>(list.size()));
        for (int i = 0; i < list.size(); ++i) {
            const QString code = narrativeCodeOf(list, NarrativeCodeRow, i);
            const QString description = narrativeDescriptionOf(list, NarrativeCodeRow, i);
            // Only the first matching code becomes the current row; the description box is filled
            // from that row.
            if (out.currentRow < 0 && code == wanted) {
                out.currentRow = static_cast<int>(out.rows.size());
                out.otherBoxText = description;
            }
            out.rows.push_back({QStringLiteral("  "), code, description});
            // sourceRows keeps each shown row's index in the list, here the same as the row's
            // position.
            out.sourceRows.push_back(i);
        }
        // An empty code box takes the first row, filling both boxes; the description box has no
        // such default.
        if (boxText.isEmpty() && !out.rows.empty()) {
            out.currentRow = 0;
            out.boxText = out.rows[0][1];
            out.otherBoxText = out.rows[0][2];
        }
        out.filled = true;
    } catch (const std::exception&) {
        // Any std::exception while reading the list shows the access message and returns the box
        // text with no rows and filled false.
        return failedFill(boxText);
    }
    return out;
}

NarrativeBoxFill DescriptionEditor::enterDescBox(TransactionType type, const QString& boxText, bool validating) const
{
    NarrativeBoxFill out;
    out.boxText = boxText;
    if (!validating)
        return out;
    try {
        // When narrative codes do not apply the list shows no rows, even though m_descs holds
        // rows.
        const int count = narrativeCodesApply(type) ? m_descs.size() : 0;
        // Descriptions are compared padded to the full description width, so a shorter typed text
        // still matches its stored row.
        const QString wanted = boxText.leftJustified(NarrativeDescRow.Description.length, QLatin1Char(' '));
        out.rows.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const QString code = narrativeCodeOf(m_descs, NarrativeDescRow, i);
            if (out.currentRow < 0 && m_descs.text(i, NarrativeDescRow.Description) == wanted) {
                out.currentRow = static_cast<int>(out.rows.size());
                out.otherBoxText = code;
            }
            // The columns are swapped against the code box: the description comes before the code.
            out.rows.push_back({QStringLiteral("  "), narrativeDescriptionOf(m_descs, NarrativeDescRow, i), code});
            out.sourceRows.push_back(i);
        }
        out.filled = true;
    } catch (const std::exception&) {
        return failedFill(boxText);
    }
    return out;
}

NarrativeBoxExit DescriptionEditor::leaveCodeBox(TransactionType type, const QString& boxText, bool validating,
                                                 bool skip) const
{
    return leaveNarrativeBox(type, boxText, validating, skip, false);
}

NarrativeBoxExit DescriptionEditor::leaveDescBox(TransactionType type, const QString& boxText, bool validating,
                                                 bool skip) const
{
    return leaveNarrativeBox(type, boxText, validating, skip, true);
}

// Leaving either narrative box: a known entry fills the other box; an unknown one asks
// whether to go on, and No keeps the focus in the box that was left.
NarrativeBoxExit DescriptionEditor::leaveNarrativeBox(TransactionType type, const QString& boxText, bool validating,
                                                      bool skip, bool descriptionBox) const
{
    NarrativeBoxExit out;
    // Outside validation, or when the check is skipped, the result is left as constructed and the
    // other box is not touched.
    if (!validating || skip)
        return out;
    out.otherBoxText = QString();
    // A blank box clears the other box and asks nothing.
    if (blank(boxText))
        return out;
    const FixedRows& list = sourceFor(type);
    const int row = descriptionBox ? findNarrativeDescription(list, boxText) : findNarrativeCode(list, boxText);
    // A known entry fills the other box from the matching row of the list for the type.
    if (row >= 0)
        out.otherBoxText = descriptionBox ? narrativeCodeOf(list, NarrativeCodeRow, row)
                                          : narrativeDescriptionOf(list, NarrativeCodeRow, row);
    else if (m_askNoSuch && !m_askNoSuch(descriptionBox ? QStringLiteral("Narrative") : QStringLiteral("Code")))
        out.focus = descriptionBox ? DescriptionFocus::DescBox : DescriptionFocus::CodeBox;
    // Without an ask callback an unknown entry is let through, with the other box cleared.
    return out;
}

} // namespace qvw::entry
