// The description window of the replace run and the description editor.
#include "text/ReplaceU.h"

#include "platform/Prompter.h"
#include "text/ReplaceRules.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

namespace qvw::text {

namespace {

// A description holds no line breaks or tabs: Enter does nothing in the editor and Tab
// moves on, as in the entry screen's description.
class NoBreaksFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true consumes the key, so Enter never reaches the editor. Tab and Backtab both
    // move focus to the next widget in the focus chain.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return true;
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            if (auto* w = qobject_cast<QWidget*>(watched))
                w->nextInFocusChain()->setFocus(Qt::TabFocusReason);
            return true;
        }
        return false;
    }
};

// A sunken panel frame with a minimum width, so an empty value still shows as a box.
QLabel* valueLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(60);
    return l;
}

} // namespace

// The caption, field and name arrays are parallel, and the loop writes each new value label
// through its field's address. Each column has its caption in row 0 and its value in row 1 of the
// header grid.
TReplaceF::TReplaceF(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReplaceF"));
    setWindowTitle(QStringLiteral("Description Search and Replace"));

    auto* header = new QGridLayout;
    const char* captions[] = {"Date", "Employee", "Client-Case", "Group", "Invoice", "Actual Hours", "Actual Dollars",
                              "Billable Dollars"};
    QLabel** values[] = {&LabelDate, &LabelEmployee, &LabelClientCase, &LabelGroup, &LabelInvoice, &LabelHours,
                         &LabelActual, &LabelBillable};
    const char* names[] = {"LabelDate", "LabelEmployee", "LabelClientCase", "LabelGroup", "LabelInvoice", "LabelHours",
                           "LabelActual", "LabelBillable"};
    for (int i = 0; i < 8; ++i) {
        auto* caption = new QLabel(QLatin1String(captions[i]), this);
        // Index 4 is the invoice column. Its caption is kept so that replace mode can hide it
        // together with its value.
        if (i == 4) {
            LabelInvoiceCaption = caption;
            caption->setObjectName(QStringLiteral("LabelInvoiceCaption"));
        }
        *values[i] = valueLabel(this, names[i]);
        header->addWidget(caption, 0, i);
        header->addWidget(*values[i], 1, i);
    }
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    // Only plain text is accepted, so pasted formatting is dropped. Tab focus changing and the key
    // filter keep tabs and line breaks out of typed text.
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setTabChangesFocus(true);
    // The filter is parented to the editor and is destroyed with it.
    RichEdit1->installEventFilter(new NoBreaksFilter(RichEdit1));

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    BitBtnSave = new QPushButton(QStringLiteral("&Save"), Panel1);
    BitBtnSave->setObjectName(QStringLiteral("BitBtnSave"));
    BitBtnSave->setToolTip(QStringLiteral("Save this record"));
    BitBtnCancel = new QPushButton(QStringLiteral("E&xit"), Panel1);
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
    BitBtn1 = new QPushButton(QStringLiteral("Change selected text to UPPER CASE"), Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Change selected text to LOWER CASE"), Panel1);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto* panel = new QHBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(BitBtn1);
    panel->addWidget(BitBtn2);
    panel->addStretch();
    panel->addWidget(BitBtnSave);
    panel->addWidget(BitBtnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(RichEdit1, 1);
    layout->addWidget(Panel1);
    resize(640, 300);

    connect(BitBtnSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Both case buttons call BitBtn1Click, with true meaning upper case.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(true); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn1Click(false); });
}

// The invoice label is left alone here; only runEditor sets it.
void TReplaceF::showHeader(const QString& header)
{
    const HeaderLabels l = headerLabels(header);
    LabelDate->setText(l.date);
    LabelEmployee->setText(l.employee);
    LabelClientCase->setText(l.clientCase);
    LabelGroup->setText(l.group);
    LabelHours->setText(l.hours);
    LabelActual->setText(l.actual);
    LabelBillable->setText(l.billable);
}

// The extra selection colours the range without altering the text, and setting the cursor to it
// makes ensureCursorVisible scroll it into view.
void TReplaceF::markOccurrence(int position, int length)
{
    QTextCursor cursor(RichEdit1->document());
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    QTextEdit::ExtraSelection mark;
    mark.cursor = cursor;
    mark.format.setForeground(Qt::red);
    mark.format.setFontWeight(QFont::Bold);
    // A one-item list replaces any earlier mark.
    RichEdit1->setExtraSelections({mark});
    RichEdit1->setTextCursor(cursor);
    RichEdit1->ensureCursorVisible();
}

void TReplaceF::clearMarks() { RichEdit1->setExtraSelections({}); }

ReplaceOutcome TReplaceF::runReplace(const QString& header, const QString& description, const ReplaceRequest& request)
{
    ReplaceOutcome out{description, 0};
    // The list is kept in the member so occurrences() still reports it after the run.
    m_occurrences = findOccurrences(description, request.find, request.wholeWords, request.caseSensitive);
    if (m_occurrences.empty())
        return out;
    const int length = int(request.find.size());
    // Positions were found in the original text, and each replacement shifts the later ones.
    // Replacing "cat" with "" in "a cat b cat" (2 and 8): the first leaves "a b cat" with moved =
    // −4, so the second is replaced at 8 − 4 = 4, giving "a b ".
    int moved = 0; // how far the text after the replacements made so far has moved
    // Without prompting, the window is never shown.
    if (!request.prompt) {
        for (const int at : m_occurrences) {
            moved += replaceAt(out.text, at + moved, length, request.replacement);
            ++out.replacements;
        }
        return out;
    }

    setWindowTitle(QStringLiteral("Description Search and Replace"));
    // Read-only editing and the hidden panel put the case buttons and Save out of reach in this
    // mode.
    RichEdit1->setReadOnly(true);
    Panel1->hide();
    LabelInvoice->hide();
    LabelInvoiceCaption->hide();
    showHeader(header);
    RichEdit1->setPlainText(out.text);
    // The window is shown modeless rather than run with exec, so the loop below keeps control
    // while askYesNo takes the answers.
    setWindowModality(Qt::ApplicationModal);
    adjustSize();
    show();
    // Up by half its height, so the question box below it leaves the text in view.
    move(x(), std::max(0, y() - height() / 2));
    for (const int at : m_occurrences) {
        const int position = at + moved;
        markOccurrence(position, length);
        if (askYesNo(QStringLiteral("Replace?"))) {
            moved += replaceAt(out.text, position, length, request.replacement);
            ++out.replacements;
            // The shown text is refreshed after each Yes, so the next mark's shifted position
            // matches what is on screen.
            RichEdit1->setPlainText(out.text);
        }
        clearMarks();
    }
    // Hiding rather than closing lets DescSearchAndReplace reuse the same window for the next row.
    hide();
    return out;
}

std::optional<QString> TReplaceF::runEditor(const QString& header, const QString& invoice, const QString& description,
                                           bool enlarged, const DialogRunner& runner)
{
    // Every mode setting is set again, since the window may last have been in replace mode. An
    // enlarged editor uses 8 × 1.15 = 9.2 points.
    setWindowTitle(QStringLiteral("Description Editor"));
    RichEdit1->setReadOnly(false);
    QFont font = RichEdit1->font();
    font.setPointSizeF(enlarged ? 8 * 1.15 : 8);
    RichEdit1->setFont(font);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Panel1->show();
    LabelInvoice->show();
    LabelInvoiceCaption->show();
    showHeader(header);
    LabelInvoice->setText(invoice.trimmed().isEmpty() ? QStringLiteral("(unbilled)") : invoice.trimmed());
    RichEdit1->setPlainText(description);
    // Scaled from the window's current size: 640 × 300 becomes 736 × 345.
    if (enlarged)
        resize(width() * 115 / 100, height() * 115 / 100);
    RichEdit1->setFocus();
    // Starting from Rejected keeps an earlier Save's result from carrying over into this run.
    setResult(QDialog::Rejected);
    const int result = runner ? runner(*this) : exec();
    if (result != QDialog::Accepted)
        return std::nullopt;
    QString text = RichEdit1->toPlainText();
    // A pasted line break or tab is a blank in a stored description.
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}

void TReplaceF::BitBtn1Click(bool upper)
{
    const QTextCursor cursor = RichEdit1->textCursor();
    const int start = cursor.selectionStart();
    const int length = cursor.selectionEnd() - start;
    const QString text = RichEdit1->toPlainText();
    // Nothing happens in replace mode or when the selection touches a narrative code.
    if (RichEdit1->isReadOnly() || !caseChangeAllowed(text, start, length))
        return;
    QTextCursor change = cursor;
    // Inserting over the selection replaces it as one edit. The same range is then selected again,
    // so the changed text stays highlighted.
    change.insertText(upper ? text.mid(start, length).toUpper() : text.mid(start, length).toLower());
    change.setPosition(start);
    change.setPosition(start + length, QTextCursor::KeepAnchor);
    RichEdit1->setTextCursor(change);
}

} // namespace qvw::text
