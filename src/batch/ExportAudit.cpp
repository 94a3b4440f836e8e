// The export audit report's lines and its file.
#include "batch/ExportAudit.h"

#include "batch/PrintFile.h"
#include "data/DateFmtu.h"
#include "platform/FileNames.h"
#include "platform/Prompter.h"

#include <QLocale>

namespace qvw {

namespace {

// The indent and rule widths come from ExportAudit's constants, so every indented line and both
// dashed rules in the report share them.
const QString kIndent = QString(ExportAudit::Indent, QLatin1Char(' '));
const QString kDashes = QString(ExportAudit::DashCount, QLatin1Char('-'));

// Dates go through the file date form and then the display form, so report dates read like the
// rest of the program's dates.
QString displayDate(const QDate& date) { return QVFileDateToDisplayDate(DateToQVFileDate(date, true), true); }

// The C locale keeps the format fixed whatever the system locale is; 14:05 prints as "2:05 PM".
QString timeText(const QTime& time) { return QLocale::c().toString(time, QStringLiteral("h:mm AP")); }

} // namespace

QString exportOutcomeText(ExportOutcome outcome)
{
    switch (outcome) {
    case ExportOutcome::Exported:
        return QStringLiteral("This batch was exported successfully.");
    case ExportOutcome::ExportedPartial:
        return QStringLiteral("This batch was exported successfully (partial export).");
    case ExportOutcome::NotExported:
        return QStringLiteral("The batch was NOT exported.");
    case ExportOutcome::PrintingStopped:
        return QStringLiteral("Printing of batch terminated by user.  The batch was NOT exported.");
    case ExportOutcome::StoppedByUser:
        return QStringLiteral("Operation terminated by user.  The batch was NOT exported.");
    case ExportOutcome::AppendedNeedsRecovery:
        return QStringLiteral("Appended export successful, BUT it is CRUCIAL to follow the recovery step outlined "
                              "above.");
    }
    // Reached only for a value outside the listed outcomes, which then gives an empty result text.
    return QString();
}

// Splits the text on '\r' and wraps each piece to lines of at most 88 characters. Empty text
// yields one empty line, and each empty piece also gives an empty line.
QStringList breakProblemText(const QString& text)
{
    constexpr int kMax = 88;
    constexpr int kFirstBreak = 74; // positions from 1
    QStringList lines;
    for (QString rest : text.split(QLatin1Char('\r'))) {
        while (rest.size() > kMax) {
            // The last blank at positions 74-89 ends the line; a text without one there
            // is cut after 88 characters so no line runs past the column.
            int cut = -1;
            // The search runs from index 88 down to 73, which is positions 89 to 74 counted from
            // 1. Since rest is longer than 88 here, the guard never skips an index. For a
            // 100-character text with its last blank in that range at index 80, the line is 80
            // characters, the blank is dropped, and 19 characters are carried on.
            for (int i = kMax; i >= kFirstBreak - 1; --i)
                if (i < rest.size() && rest.at(i) == QLatin1Char(' ')) {
                    cut = i;
                    break;
                }
            if (cut < 0) {
                // With no blank in range, the text is cut hard: 100 characters give a line of 88
                // and a rest of 12.
                lines << rest.left(kMax);
                rest = rest.mid(kMax);
            } else {
                lines << rest.left(cut);
                rest = rest.mid(cut + 1);
            }
        }
        lines << rest;
    }
    return lines;
}

void ExportAudit::auditLine(const QString& text, int blankLines) { m_w.WriteReportLine(text, blankLines); }

void ExportAudit::writeHeader(const ExportAuditHeader& h)
{
    // Resetting the writer makes a header start a fresh report, so writeHeader must come before
    // any other line.
    m_w.reset();
    const QString working = displayDate(h.workingDate);
    auditLine(QStringLiteral("WSID: ") + h.workstationId + QStringLiteral("                    Quorvel Remote Export Audit Trail")
                  + QStringLiteral("        Printed on ") + working + QStringLiteral(" at ") + timeText(h.now.time())
                  + QStringLiteral("   Page 1"),
              3);
    // A blank or all-space name or date prints as "None".
    const QString name = h.batchName.trimmed().isEmpty() ? QStringLiteral("None") : h.batchName.trimmed();
    const QString date = h.batchDate.trimmed().isEmpty() ? QStringLiteral("None") : h.batchDate.trimmed();
    auditLine(QStringLiteral("Name of Batch:  ") + name);
    const bool otherDate = h.workingDate != h.now.date();
    // When the working date differs from today's date, the blank line moves below the added
    // Environment line instead of following this one.
    auditLine(QStringLiteral("Date of Batch:  ") + date, otherDate ? 0 : 1);
    if (otherDate)
        auditLine(QStringLiteral("  Environment:  Quorvel Remote system date (") + working
                      + QStringLiteral(") differs from the operating system date (") + displayDate(h.now.date())
                      + QStringLiteral(")."),
                  1);
}

void ExportAudit::exportFolder(const QString& folder) { auditLine(QStringLiteral("Export folder:  ") + folder, 1); }

void ExportAudit::cutoffMode(const QString& cutoffDate, const QString& employee, bool appended)
{
    QString text = QStringLiteral("  EXPORT MODE:  Cutoff Date  (All transactions dated through ") + cutoffDate;
    if (!employee.trimmed().isEmpty())
        text += QStringLiteral(" and belonging to ") + employee.trimmed();
    text += QStringLiteral(" will be exported)");
    // The same blank-line shift applies here: an appended export puts the blank line after its
    // extra line.
    auditLine(text, appended ? 0 : 1);
    if (appended)
        auditLine(kIndent + QStringLiteral("and APPENDED to the last exported batch."), 1);
}

void ExportAudit::appendingMode(const QString& file)
{
    auditLine(QStringLiteral(" EXPORT MODE:   Appending exported transactions to ") + file, 1);
}

void ExportAudit::backupCompleted(const QString& trinBackup, const QString& descBackup)
{
    // Backup names use their own 21-space indent instead of kIndent.
    const QString indent(21, QLatin1Char(' '));
    auditLine(QStringLiteral("Backup status:  Backup operation completed.  Batch saved as:"));
    auditLine(indent + trinBackup);
    auditLine(indent + descBackup, 1);
}

void ExportAudit::transactionsExported(int count)
{
    auditLine(kIndent + QString::number(count) + QStringLiteral(" transactions exported."), 1);
}

void ExportAudit::overwriteIgnored()
{
    auditLine(kIndent + QStringLiteral("********  Overwrite warning ignored  ********"), 1);
}

void ExportAudit::overwriteCancelled()
{
    auditLine(kIndent + QStringLiteral("********  Cancelled upon overwrite warning  ********"), 1);
}

void ExportAudit::errorLine(const QString& text) { auditLine(kIndent + text); }

void ExportAudit::problems(const QString& previousRecoveryInfo, const QString& problemText)
{
    const QString old = previousRecoveryInfo.trimmed();
    // Earlier notes are printed only when there are some and they do not contain ") was
    // successful.", the wording of a successful result.
    if (!old.isEmpty() && !old.contains(QLatin1String(") was successful."))) {
        auditLine(QStringLiteral("Notes from previously exported batch:"));
        for (const QString& line : breakProblemText(old))
            auditLine(kIndent + line);
    }
    auditLine(kDashes);
    auditLine(QStringLiteral("Error(s) regarding the current batch:"));
    // The problem text is printed under its heading even when it is empty, which gives a single
    // indented blank line between the dashed rules.
    for (const QString& line : breakProblemText(problemText))
        auditLine(kIndent + line);
    auditLine(kDashes, 1);
}

void ExportAudit::result(ExportOutcome outcome)
{
    // No blank line follows the result, so the result is the report's last line.
    auditLine(QStringLiteral("EXPORT RESULT:  ") + exportOutcomeText(outcome));
}

QString ensureAuditFolder(const QString& dataDir)
{
    return ensureReportFolder(dataDir, QStringLiteral("REMAUDIT"),
                              QStringLiteral("It is important that your System Administrator provides for the "
                                             "creation of this folder so that Quorvel can store important backup "
                                             "and recovery information."));
}

QString ExportAudit::saveToFile(const QString& dataDir, const QString& workstationId, const QDate& workingDate) const
{
    const QString folder = ensureAuditFolder(dataDir);
    // An empty folder result means no audit folder is available; the report is not saved and an
    // empty name is returned.
    if (folder.isEmpty())
        return QString();
    QString name = nextReportFileName(folder, workstationId, workingDate, QLatin1Char('A'));
    if (name.isEmpty()) {
        // All 256 names of the day are taken: say the report was not kept rather than
        // end as if it had been.
        name = joinPath(folder, workstationId + DateToQVFileDate(workingDate, true) + QStringLiteral(".AFF"));
    } else if (savePrintFile(name, m_w.PrintFileLines)) {
        return name;
    }
    // Reached both when no name is free and when writing fails; the caller gets an empty string in
    // either case.
    showError(QStringLiteral("Unable to print the batch audit report to the file ") + name + QStringLiteral("."));
    return QString();
}

} // namespace qvw
