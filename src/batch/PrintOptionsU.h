// TPrintOptionsF "Select Options for Printing Batch" (unit PrintOptionsU): the print
// options dialog, made for one print and freed afterwards.
//
// Controls: the range list PrintList ("All Transactions", "Today's Transactions",
// "Custom Date Range") with the dates StartDate (spun only) and EndDate, grey unless the
// range is custom; Paginate and Subtotal ("No"/"Yes"), ShowClientName ("Yes"/"No"); the
// employee list EmpSelect ("Show all" + codes); the printers AvailPrintersCB (the
// desktop's printers, "PDF file", "Print to file"); the forced-print panel over the range
// controls; "Print" and "Cancel".
//
// FormActivate fills the printers, reads the stored printer and options and sets the
// dates; from then on the range handlers react. SaveBBClick takes the choices into the
// print state and stores the printer and options; unreadable dates keep it open.
#pragma once

#include "batch/PrintState.h"

#include <QDate>
#include <QDialog>
#include <QStringList>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace qvw {

class TQVDateSpinEdit;

// The printer list's extra entries.
QString printToFileEntry(); // "Print to file"
QString pdfFileEntry();     // "PDF file"

class TPrintOptionsF : public QDialog {
    Q_OBJECT
public:
    explicit TPrintOptionsF(PrintState& state = printState(), QWidget* parent = nullptr);

    enum RangeChoice { AllTransactions = 0, TodaysTransactions = 1, CustomDateRange = 2 };

    QComboBox* PrintList = nullptr;
    TQVDateSpinEdit* StartDate = nullptr;
    TQVDateSpinEdit* EndDate = nullptr;
    QComboBox* Paginate = nullptr;
    QComboBox* Subtotal = nullptr;
    QComboBox* ShowClientName = nullptr;
    QLabel* Label6 = nullptr; // "Only show employee"
    QComboBox* EmpSelect = nullptr;
    QComboBox* AvailPrintersCB = nullptr;
    QFrame* PanelForcedPrint = nullptr;
    QLabel* LabelForcedCaption = nullptr;
    QLabel* LabelExportRange = nullptr;
    QPushButton* SaveBB = nullptr;
    QPushButton* CancelBB = nullptr;

    // The employee codes after "Show all" (sorted here).
    void setEmployeeCodes(QStringList codes);
    // Forced print of an export: the range controls are disabled and the panel shows
    // `caption` and `range`.
    void setForced(const QString& caption, const QString& range);

    void FormActivate();
    void SaveBBClick();

    // The start date taken at activation.
    QDate activationStartDate() const { return m_startAtActivation; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PrintListChange(int index);
    void PrintListChosen(int index);
    void dateChanged();
    void dateEntered();
    void setDates(const QDate& start, const QDate& end);
    void setRangeColour(bool custom);
    void PaginateChange(int index);

    PrintState& m_state;
    QDate m_startAtActivation;
    bool m_handlersActive = false;
    bool m_settingDates = false;
};

} // namespace qvw
