// TManExpF "Export Options": the export folder typed instead of browsed (Options "Manually
// enter export path"), with the same cut-off date, employee, audit report and printer
// controls as the folder browser's export mode.
//
// OK refuses an empty folder ("Please indicate an export folder.") and the root of a drive,
// keeping the dialog open; otherwise it stores the chosen audit printer when the printer
// list is in use and its choice differs from the stored one, and closes.
#pragma once

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qvw {

class TQVDateSpinEdit;

class TManExpF : public QDialog {
    Q_OBJECT
public:
    explicit TManExpF(QWidget* parent = nullptr);

    // Before showing: the folder to preset, the batch's latest date, the employees of the
    // batch, whether the audit box starts ticked, and (selected transactions) no cut-off.
    void setUp(const QString& folder, const QDate& latest, const QStringList& employees, bool audit, bool offerCutoff);

    QString folder() const;
    QString employee() const; // empty for "All"

    QLabel* PathLabel = nullptr;
    QLineEdit* ExportPathEdit = nullptr;
    QLabel* ExportDateLabel = nullptr;
    TQVDateSpinEdit* ExportCutDate = nullptr;
    QLabel* EmployeeLabel = nullptr;
    QComboBox* EmpCB = nullptr;
    QCheckBox* PrintAuditCheckBox = nullptr;
    QLabel* PrinterLabel = nullptr;
    QComboBox* AvailPrintersCB = nullptr;
    QPushButton* OKBitBtn = nullptr;
    QPushButton* CancelBitBtn = nullptr;

    void OKBitBtnClick();
    void PrintAuditCheckBoxClick();

private:
    QString m_storedPrinter;
};

} // namespace qvw
