// The typed export folder dialog; see ManExpU.h.
#include "shell/ManExpU.h"

#include "batch/ExportStart.h"
#include "entry/QVDateSpinEditU.h"
#include "platform/Prompter.h"
#include "platform/PrinterList.h"
#include "shell/Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qvw {

// Builds the widgets on a four-column grid, with column 3 taking the spare width. OK runs the
// checks in OKBitBtnClick; Cancel rejects without any check.
TManExpF::TManExpF(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ManExpF"));
    setWindowTitle(QStringLiteral("Export Options"));
    setModal(true);

    PathLabel = new QLabel(QStringLiteral("Export folder"), this);
    PathLabel->setObjectName(QStringLiteral("PathLabel"));
    ExportPathEdit = new QLineEdit(this);
    ExportPathEdit->setObjectName(QStringLiteral("ExportPathEdit"));
    PathLabel->setBuddy(ExportPathEdit);
    ExportDateLabel = new QLabel(QStringLiteral("Export all transactions dated on or before"), this);
    ExportDateLabel->setObjectName(QStringLiteral("ExportDateLabel"));
    ExportCutDate = new TQVDateSpinEdit(this);
    ExportCutDate->setObjectName(QStringLiteral("ExportCutDate"));
    EmployeeLabel = new QLabel(QStringLiteral("Employee"), this);
    EmployeeLabel->setObjectName(QStringLiteral("EmployeeLabel"));
    EmpCB = new QComboBox(this);
    EmpCB->setObjectName(QStringLiteral("EmpCB"));
    PrintAuditCheckBox = new QCheckBox(QStringLiteral("Print export audit report"), this);
    PrintAuditCheckBox->setObjectName(QStringLiteral("PrintAuditCheckBox"));
    // The clicked signal fires only on user clicks, not on setChecked. That is why setUp enables
    // the printer list itself.
    connect(PrintAuditCheckBox, &QCheckBox::clicked, this, [this] { PrintAuditCheckBoxClick(); });
    PrinterLabel = new QLabel(QStringLiteral("Choose printer"), this);
    PrinterLabel->setObjectName(QStringLiteral("PrinterLabel"));
    AvailPrintersCB = new QComboBox(this);
    AvailPrintersCB->setObjectName(QStringLiteral("AvailPrintersCB"));
    OKBitBtn = new QPushButton(QStringLiteral("&OK"), this);
    OKBitBtn->setObjectName(QStringLiteral("OKBitBtn"));
    OKBitBtn->setDefault(true);
    connect(OKBitBtn, &QPushButton::clicked, this, [this] { OKBitBtnClick(); });
    CancelBitBtn = new QPushButton(QStringLiteral("&Cancel"), this);
    CancelBitBtn->setObjectName(QStringLiteral("CancelBitBtn"));
    connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(PathLabel, 0, 0);
    grid->addWidget(ExportPathEdit, 0, 1, 1, 3);
    grid->addWidget(ExportDateLabel, 1, 0);
    grid->addWidget(ExportCutDate, 1, 1);
    grid->addWidget(EmployeeLabel, 1, 2);
    grid->addWidget(EmpCB, 1, 3);
    grid->addWidget(PrintAuditCheckBox, 2, 0);
    grid->addWidget(PrinterLabel, 2, 1);
    grid->addWidget(AvailPrintersCB, 2, 2, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBitBtn);
    buttons->addWidget(CancelBitBtn);
    grid->addLayout(buttons, 3, 0, 1, 4);
    grid->setColumnStretch(3, 1);
    resize(560, 150);
}

// Must be called before the dialog is shown. An invalid `latest` leaves the cutoff date as it was.
void TManExpF::setUp(const QString& folder, const QDate& latest, const QStringList& employees, bool audit,
                     bool offerCutoff)
{
    ExportPathEdit->setText(folder);
    if (latest.isValid())
        ExportCutDate->setDate(latest);
    EmpCB->clear();
    // "All" is always at index 0, and employee() turns it into an empty string.
    EmpCB->addItem(QStringLiteral("All"));
    EmpCB->addItems(employees);
    // The cutoff date and the employee choice are shown or hidden together.
    for (QWidget* w : std::initializer_list<QWidget*>{ExportDateLabel, ExportCutDate, EmployeeLabel, EmpCB})
        w->setVisible(offerCutoff);
    PrintAuditCheckBox->setChecked(audit);
    // The printers as the folder browser lists them, the stored one chosen.
    m_storedPrinter = ReadPrinterSetting(QStringLiteral("APRINTER"));
    AvailPrintersCB->clear();
    AvailPrintersCB->addItems(windowsPrinterList());
    AvailPrintersCB->addItem(QStringLiteral("Print to file"));
    // Matching is exact. A stored printer that is no longer listed falls back to index 0: the
    // first listed printer, or "Print to file" when none are listed.
    const int stored = AvailPrintersCB->findText(m_storedPrinter, Qt::MatchExactly);
    AvailPrintersCB->setCurrentIndex(stored >= 0 ? stored : 0);
    AvailPrintersCB->setEnabled(audit);
}

QString TManExpF::folder() const { return ExportPathEdit->text().trimmed(); }

QString TManExpF::employee() const { return EmpCB->currentIndex() > 0 ? EmpCB->currentText().trimmed() : QString(); }

void TManExpF::PrintAuditCheckBoxClick() { AvailPrintersCB->setEnabled(PrintAuditCheckBox->isChecked()); }

void TManExpF::OKBitBtnClick()
{
    // folder() trims, so a path of only blanks counts as empty. On either folder error the dialog
    // stays open with the focus on the path.
    if (folder().isEmpty()) {
        showInformation(QStringLiteral("Please indicate an export folder."));
        ExportPathEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (exportstart::isRootFolder(folder())) {
        showError(exportstart::rootFolderText());
        ExportPathEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The printer setting is written only while the audit box leaves the list enabled and the
    // choice differs from the stored one.
    if (AvailPrintersCB->isEnabled() && AvailPrintersCB->currentText() != m_storedPrinter)
        WritePrinterSetting(QStringLiteral("APRINTER"), AvailPrintersCB->currentText());
    accept();
}

} // namespace qvw
