// TReplaceF, the small window of one transaction's description. It has two forms:
//
// Replace mode ("Description Search and Replace"), one description of a replace run: the
// text is read-only and the bottom panel hidden; the occurrences of the text to be
// replaced are found (ReplaceRules), and each in turn is selected, coloured red and,
// when prompting, offered with "Replace?" (Yes/No). Yes, or every occurrence when not
// prompting, replaces it. The window then closes by itself. A description without an
// occurrence, or a run that does not prompt, needs nothing from the user, so the window
// is not put on the screen for it.
//
// Edit mode ("Description Editor", the review's full description panel): the text is
// writable (8 points, vertical scroll bar), the panel with "&Save", "E&xit" and the two
// case buttons is shown, the invoice label shows the line's invoice or "(unbilled)".
// "&Save" reports a change, "E&xit" none.
//
// The header labels show the row's date, employee, client and case, group and figures,
// read from the first 73 characters of its assembled line.
#pragma once

#include "text/DescRplU.h"

#include <QDialog>
#include <optional>

class QLabel;
class QPushButton;
class QTextEdit;
class QWidget;

namespace qvw::text {

// What one description's replace produced.
struct ReplaceOutcome {
    QString text;         // the description after the replacements
    int replacements = 0; // how many were made
};

class TReplaceF : public QDialog {
    Q_OBJECT
public:
    explicit TReplaceF(QWidget* parent = nullptr);

    // Replace mode over one row: `header` is the assembled row's first 73 characters.
    ReplaceOutcome runReplace(const QString& header, const QString& description, const ReplaceRequest& request);

    // Edit mode: the new text after "&Save", none after "E&xit". `enlarged`: the review
    // window is in its enlarged mode, and the editor is scaled to 115 %.
    std::optional<QString> runEditor(const QString& header, const QString& invoice, const QString& description,
                                     bool enlarged, const DialogRunner& runner = {});

    // The case buttons (BitBtn1Click for both): the selection in upper or lower case
    // unless it touches a narrative code.
    void BitBtn1Click(bool upper);
    // The occurrences listed for the description shown (replace mode).
    const std::vector<int>& occurrences() const { return m_occurrences; }

    QLabel* LabelDate;
    QLabel* LabelEmployee;
    QLabel* LabelClientCase;
    QLabel* LabelGroup;
    QLabel* LabelInvoiceCaption;
    QLabel* LabelInvoice;
    QLabel* LabelHours;
    QLabel* LabelActual;
    QLabel* LabelBillable;
    QTextEdit* RichEdit1;
    QWidget* Panel1;
    QPushButton* BitBtnSave;
    QPushButton* BitBtnCancel;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    void showHeader(const QString& header);
    // Selects and colours red the text at `position` (nothing when `length` is 0).
    void markOccurrence(int position, int length);
    void clearMarks();

    std::vector<int> m_occurrences;
};

} // namespace qvw::text
