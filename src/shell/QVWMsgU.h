// TQVWMsgForm, the progress panel (unit QVWMsgU): a small borderless window through which
// long operations (export, printing, backups) tell the operator what they are doing, and
// through which a print can be cancelled.
//
// 456 by 138 pixels at 120 pixels per inch, silver, with a navy frame four pixels wide
// and the hourglass cursor. Four rows of a check box and a label, with the default texts
// below; a Cancel button; a progress bar from 0 to 100, hidden at first. The operations
// set its texts, tick its boxes, show the bar and show and hide the panel themselves.
//
// Cancel sets PrintCancelRequested. The main window, when next activated, tells the
// operator that the printing was cancelled (checkPrintCancel); the print itself stops at
// its next transaction.
#pragma once

#include <QWidget>
#include <array>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace qvw {

// The panel's Cancel was pressed (program-wide; a new print clears it).
extern bool PrintCancelRequested;

class TQVWMsgForm : public QWidget {
    Q_OBJECT
public:
    explicit TQVWMsgForm(QWidget* parent = nullptr);

    // The default texts of the four rows.
    static QString defaultText(int row);

    std::array<QCheckBox*, 4> CheckBoxes{};
    std::array<QLabel*, 4> Labels{};
    QPushButton* CancelBtn = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    // The rows back to their default texts, unticked and shown, the bar hidden, Cancel
    // shown: how each user finds the panel.
    void restoreDefaults();
    // The printing look: the first two labels show `first` and `second`, Cancel is
    // visible, the check boxes, the other labels and the bar are hidden.
    void showForPrinting(const QString& first, const QString& second);
    // Places the panel `below` pixels under the top of `main`, centred on the first
    // screen, and moves the mouse pointer 200 right and 50 down from its top-left corner.
    void placeForPrinting(const QWidget* main, int below = 26);

    // The backup look: the first row's text and box shown, unticked; the other rows, the
    // bar and Cancel hidden (a backup cannot be cancelled).
    void showForBackup();
    // The one-time move of old backups: its two texts in the first two labels, the second
    // moved up by half its height, the second check box hidden.
    void showMovingOldBackups();
    // After the move: the first two texts of the backup and export, the second label at
    // its place and its check box shown again.
    void restoreBackupTexts();

    void CancelBtnClick();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_movingTexts = false;       // the one-time move's texts are shown
    int m_secondLabelTop = 0;         // the second label's place before the move
    bool m_secondBoxWasVisible = true;
};

// "The printing of the batch was cancelled.", shown on the main window's activation
// after a Cancel; clears the request. Does nothing while `printing`.
void CheckPrintCancel(bool printing);

} // namespace qvw
