/*
 * Builds and runs the export log window. The constructor lays out a seven-column read-only grid
 * above a row that holds the limit spin box and the Return button. FormShow fills both from
 * ExportLog::read and the ExportLogNum setting, and ReturnBitBtnClick stores a changed limit and
 * closes the dialog. FormShow has to run before the dialog is executed: ViewLogFile1Click keeps
 * that order and skips the dialog whenever FormShow returns false. Grid rows keep the order read()
 * returns, and the limit stays within kMinEntries..kMaxEntries in both the spin box and the stored
 * value.
 */
#include "batch/ExportLogU.h"

#include "platform/Prompter.h"
#include "shell/Settings.h"
#include "shell/SettingsTable.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace qvw {

namespace {

// The bounds of the spin box and of the stored limit; storedLimit clamps to the same pair, so a
// stored value of 1500 shows as 999.
constexpr int kMinEntries = 2;
constexpr int kMaxEntries = 999;

// The result marks: a green check for an export that went through, a red cross for
// the others.
QIcon resultIcon(bool success)
{
    // The marks are drawn on a transparent 16x16 pixmap with antialiasing, so only the strokes
    // show over the row's background.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (success) {
        p.setPen(QPen(QColor(0, 150, 0), 2.5));
        p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    } else {
        p.setPen(QPen(QColor(210, 0, 0), 2.5));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
    }
    return QIcon(pm);
}

int storedLimit()
{
    bool ok = false;
    const int n = settings::loadSetting(QStringLiteral("ExportLogNum")).trimmed().toInt(&ok);
    // Text that is not a whole number gives 50. Anything else is clamped, so "1" becomes 2 and
    // "1500" becomes 999.
    return ok ? std::clamp(n, kMinEntries, kMaxEntries) : 50;
}

} // namespace

TForm2::TForm2(const QString& dataDir, const QString& workstationId, QWidget* parent)
    : QDialog(parent), m_log(dataDir, workstationId)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Quorvel Remote Export Log") + QStringLiteral(" for Workstation ") + workstationId);
    auto* layout = new QVBoxLayout(this);
    StringGrid1 = new QTableWidget(0, 7, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setHorizontalHeaderLabels({QString(), QStringLiteral("Sys Date"), QStringLiteral("Batch Name"),
                                            QStringLiteral("Batch Date"), QStringLiteral("Instructions"),
                                            QStringLiteral("Backup Files"), QStringLiteral("Exported to:")});
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->setMinimumSize(860, 300);
    layout->addWidget(StringGrid1);

    Label1 = new QLabel(QStringLiteral("Maximum number of entries to display"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    MaxEntriesSpin = new QSpinBox(this);
    MaxEntriesSpin->setObjectName(QStringLiteral("MaxEntriesSpin"));
    MaxEntriesSpin->setRange(kMinEntries, kMaxEntries);
    Label1->setBuddy(MaxEntriesSpin);
    Label2 = new QLabel(QStringLiteral("(from most recent to oldest)"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    ReturnBitBtn = new QPushButton(QStringLiteral("&Return to previous screen"), this);
    ReturnBitBtn->setObjectName(QStringLiteral("ReturnBitBtn"));
    ReturnBitBtn->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(MaxEntriesSpin);
    row->addWidget(Label2);
    row->addStretch();
    row->addWidget(ReturnBitBtn);
    layout->addLayout(row);
    connect(ReturnBitBtn, &QPushButton::clicked, this, [this] { ReturnBitBtnClick(); });
}

bool TForm2::FormShow()
{
    // The stored limit is read again at each FormShow, and the spin box starts on it, so
    // ReturnBitBtnClick can tell whether the user changed it.
    m_storedLimit = storedLimit();
    MaxEntriesSpin->setValue(m_storedLimit);
    // Clears the rows of an earlier fill before the log is read again.
    StringGrid1->setRowCount(0);
    // A recordCount of -1 (unreadable) does not stop here. It falls through to read(), which shows
    // the access failure itself and returns false.
    if (!m_log.exists() || m_log.recordCount() == 0) {
        showInformation(QStringLiteral("The log file is empty."));
        return false;
    }
    std::vector<ExportLogRow> rows;
    int records = 0;
    if (!m_log.read(rows, records))
        return false;
    // The log has records, but read() produced no exports from them.
    if (rows.empty()) {
        showInformation(QStringLiteral("The log file is empty."));
        return false;
    }
    StringGrid1->setRowCount(int(rows.size()));
    const auto put = [this](int r, int c, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setToolTip(text);
        StringGrid1->setItem(r, c, item);
    };
    for (int r = 0; r < int(rows.size()); ++r) {
        const ExportLogRow& e = rows[std::size_t(r)];
        // The result is kept as item data as well as in the picture and the tooltip.
        auto* icon = new QTableWidgetItem(resultIcon(e.success), QString());
        icon->setData(Qt::UserRole, e.success);
        icon->setToolTip(e.success ? QStringLiteral("Exported") : QStringLiteral("Not exported"));
        StringGrid1->setItem(r, IconCol, icon);
        put(r, SysDateCol, e.sysDate);
        put(r, BatchNameCol, e.batchName);
        put(r, BatchDateCol, e.batchDate);
        put(r, InstructionsCol, e.instructions);
        put(r, BackupCol, e.backupFiles);
        put(r, ExportedToCol, e.exportedTo);
    }
    // Widths follow the longest text; the last column still stretches to the grid's edge.
    StringGrid1->resizeColumnsToContents();
    return true;
}

void TForm2::ReturnBitBtnClick()
{
    const int chosen = MaxEntriesSpin->value();
    if (chosen != m_storedLimit) {
        // The setting is written only when the value changed. m_storedLimit and the notice follow
        // only a successful write, and the dialog closes either way.
        if (WriteSetting(QStringLiteral("ExportLogNum"), QString::number(chosen))) {
            m_storedLimit = chosen;
            showInformation(QStringLiteral("The change you have made will take effect the next time a batch is "
                                           "exported."));
        }
    }
    accept();
}

void ViewLogFile1Click(const QString& dataDir, const QString& workstationId, QWidget* parent,
                       const std::function<int(QDialog&)>& exec)
{
    TForm2 form(dataDir, workstationId, parent);
    // When FormShow returns false it has already told the user why, so the dialog is not run;
    // exec's return value is not used.
    if (!form.FormShow())
        return;
    exec(form);
}

} // namespace qvw
