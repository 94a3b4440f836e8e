// Shared pieces of the print tests: a small mixed batch written straight into batch files
// made from the templates, and the expected print files under tests/batch/print.
#pragma once

#include "BatchTestSupport.h"

#include "batch/PrintState.h"
#include "data/DateFmtu.h"
#include "shell/QVWMsgU.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTextStream>

namespace qvw::test {

// One transaction as a test writes it.
struct PrintTx {
    int seq;
    const char* type;
    const char* subType;
    const char* employee;
    QDate date;
    double hours;
    double amount; // as stored (a trust debit is stored negated)
    double billHours;
    double billAmount;
    const char* hndr = " ";
    const char* client = "SMITH";
    const char* caseSuffix = "1";
    QString description = {};
    QDate entryDate = {}; // none: the transaction date
    const char* billEmployee = nullptr; // none: the employee
    const char* group = "";
};

inline QByteArray printRecord(const PrintTx& t)
{
    using namespace layout;
    QByteArray r = transactionRecord(t.seq, t.type, t.subType, t.amount, QLatin1String(t.client),
                                     QLatin1String(t.caseSuffix));
    setFieldText(r, RemBatch::EmployeeCode, QLatin1String(t.employee));
    setFieldText(r, RemBatch::BillableEmpCode, QLatin1String(t.billEmployee ? t.billEmployee : t.employee));
    setFieldText(r, RemBatch::StringTransDate, DateToQVFileDate(t.date, true));
    setFieldText(r, RemBatch::StringEntryDate, DateToQVFileDate(t.entryDate.isValid() ? t.entryDate : t.date, true));
    setFieldText(r, RemBatch::HNDR, QLatin1String(t.hndr));
    setFieldText(r, RemBatch::GroupingCode, QLatin1String(t.group));
    setFieldPacked(r, RemBatch::ActualHours, t.hours);
    setFieldPacked(r, RemBatch::BillableHours, t.billHours);
    setFieldPacked(r, RemBatch::BillableAmount, t.billAmount);
    const char date[4] = {char(t.date.day()), char(t.date.month()), char(t.date.year() & 0xFF),
                          char(t.date.year() >> 8)};
    r.replace(RemBatch::TransactionDate.offset(), 4, QByteArray(date, 4));
    return r;
}

// Description lines of 78 characters for a text.
inline std::vector<QByteArray> printDescLines(int seq, const QString& text)
{
    std::vector<QByteArray> out;
    static const QString suffixes = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    for (int i = 0; i * 78 < text.size(); ++i)
        out.push_back(descRecord(QString::number(seq).rightJustified(8), suffixes.mid(i, 1), text.mid(i * 78, 78)));
    return out;
}

// The small mixed batch: fees of two employees (one no-bill, one with other billable
// figures, one with a later entry date), a direct and an indirect cost, a trust credit and
// a trust debit, and a fee dated after "today" (2 March 2026).
inline std::vector<PrintTx> mixedBatch()
{
    const QString longText = QStringLiteral("Telephone conference with client regarding settlement terms and the "
                                            "schedule for the next hearing.");
    return {
        {1, "F", " ", "AB", QDate(2026, 2, 10), 1.5, 300, 1.5, 300, " ", "SMITH", "1", longText},
        {2, "F", " ", "AB", QDate(2026, 2, 12), 2, 400, 1.5, 300, " ", "JONES", "12", QStringLiteral("Draft motion.")},
        {3, "F", " ", "CD", QDate(2026, 2, 11), 0.75, 150, 0.75, 150, "N", "SMITH", "1",
         QStringLiteral("Review file."), QDate(2026, 2, 13)},
        {4, "C", "D", "AB", QDate(2026, 2, 10), 1, 25, 1, 25, " ", "SMITH", "1", QStringLiteral("Courier")},
        {5, "C", "I", "CD", QDate(2026, 2, 14), 10, 1.5, 10, 1.5, " ", "JONES", "12", QStringLiteral("Copies")},
        {6, "T", "C", "AB", QDate(2026, 2, 15), 0, 1000, 0, 0, " ", "SMITH", "1", QStringLiteral("Retainer received")},
        {7, "T", "D", "CD", QDate(2026, 2, 16), 0, -250, 0, 0, " ", "JONES", "12",
         QStringLiteral("Filing fee paid from trust")},
        {8, "F", " ", "AB", QDate(2026, 3, 5), 1, 200, 1, 200, " ", "SMITH", "1", QStringLiteral("Prepare for trial."),
         {}, "EF", "A1"},
    };
}

// The expected print files of tests/batch/print.
inline QStringList expectedLines(const QString& name)
{
    QFile f(QStringLiteral(QVW_PRINT_EXPECTED_DIR "/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing expected file ") + name + QStringLiteral(">")};
    QString text = QString::fromUtf8(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Writes `lines` beside the expected files as <name>.actual when QVW_PRINT_ACTUAL is set,
// for a reviewer to compare.
inline void keepActual(const QString& name, const QStringList& lines)
{
    if (qEnvironmentVariableIsEmpty("QVW_PRINT_ACTUAL"))
        return;
    QFile f(QString::fromLocal8Bit(qgetenv("QVW_PRINT_ACTUAL")) + QLatin1Char('/') + name);
    if (f.open(QIODevice::WriteOnly))
        f.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

// Compares line for line, naming the first line that differs.
inline void expectSameLines(const QStringList& actual, const QStringList& expected)
{
    for (int i = 0; i < std::min(actual.size(), expected.size()); ++i)
        ASSERT_EQ(actual.at(i).toStdString(), expected.at(i).toStdString()) << "line " << i + 1;
    EXPECT_EQ(actual.size(), expected.size());
}

// Resets the program-wide print state between tests.
inline void resetPrintState()
{
    printState() = PrintState{};
    PrintCancelRequested = false;
}

} // namespace qvw::test
