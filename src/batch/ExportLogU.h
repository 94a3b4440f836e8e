// TForm2 (unit ExportLogU), "Quorvel Remote Export Log for Workstation <WSID>": the
// exports kept in the export log, newest first, with a check or a cross for their
// result, and the number of exports the log keeps (ExportLogNum, 2 to 999), stored when
// the window is left with a changed value. File menu "View &Log File".
#pragma once

#include "batch/ExportLog.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace qvw {

class TForm2 : public QDialog {
    Q_OBJECT
public:
    // Grid columns.
    enum Column { IconCol, SysDateCol, BatchNameCol, BatchDateCol, InstructionsCol, BackupCol, ExportedToCol };

    TForm2(const QString& dataDir, const QString& workstationId, QWidget* parent = nullptr);

    QTableWidget* StringGrid1 = nullptr;
    QLabel* Label1 = nullptr; // "Maximum number of entries to display"
    QSpinBox* MaxEntriesSpin = nullptr;
    QLabel* Label2 = nullptr; // "(from most recent to oldest)"
    QPushButton* ReturnBitBtn = nullptr;

    // Reads the log into the grid. False when there is nothing to show: "The log file is
    // empty." or the read failure was shown.
    bool FormShow();
    void ReturnBitBtnClick();

private:
    ExportLog m_log;
    int m_storedLimit = 50;
};

// The File menu's "View &Log File": shows the log window, or says why not.
void ViewLogFile1Click(const QString& dataDir, const QString& workstationId, QWidget* parent,
                       const std::function<int(QDialog&)>& exec);

} // namespace qvw
