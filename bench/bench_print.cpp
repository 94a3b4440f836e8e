// The batch print of a full batch (1,000 transactions with two description lines each):
// to a print file (target under 0.5 s) and to a PDF file (target under 2 s). Each
// iteration runs the whole report: the walk along the print index, the descriptions read
// from the description table, the totals, and the file or PDF written.
#include "batch/BatchReport.h"
#include "batch/PrintFile.h"
#include "batch/PrintState.h"
#include "batch/PrinterReportPage.h"
#include "batch/ReportWriter.h"
#include "data/BatchLayouts.h"
#include "data/DateFmtu.h"
#include "data/HostLayouts.h"
#include "data/TitanTable.h"
#include "entry/DescriptionLines.h"
#include "recman/RecordManager.h"

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace qvw;

namespace {

// Turns a path into the local 8-bit file-name encoding as a std::string, the form the record
// engine's create and open take.
std::string native(const QString& p) { return QFile::encodeName(p).toStdString(); }

// Builds one fixed-length batch record whose fields cycle on i, so 1,000 records spread over 37
// clients, 5 case suffixes, 6 employees, 60 dates and 7 type pairs; for example, i = 10 gives type
// C/D, client CL10, suffix 1 and the date 11 January.
QByteArray transaction(int i)
{
    using namespace layout;
    // Three of the seven pairs are fees, so fees make up most of the batch.
    static const char* const types[][2] = {{"F", " "}, {"F", " "}, {"F", " "}, {"C", "D"}, {"C", "I"}, {"T", "C"}, {"T", "D"}};
    const auto& t = types[i % 7];
    const QDate date = QDate(2026, 1, 1).addDays(i % 60);
    QByteArray r(RemBatch::RecordLength, ' ');
    r.replace(0, 4, QByteArray(4, '\0'));
    setFieldText(r, RemBatch::ClientCode, QStringLiteral("CL%1").arg(i % 37));
    setFieldText(r, RemBatch::CaseSuffix, QString::number(i % 5 + 1).rightJustified(7));
    setFieldText(r, RemBatch::Type, QLatin1String(t[0]));
    setFieldText(r, RemBatch::SubType, QLatin1String(t[1]));
    setFieldText(r, RemBatch::StringTransDate, DateToQVFileDate(date, true));
    // Every third record has an entry date one day after its transaction date.
    setFieldText(r, RemBatch::StringEntryDate, DateToQVFileDate(date.addDays(i % 3 == 0 ? 1 : 0), true));
    setFieldText(r, RemBatch::HNDR, QLatin1String(i % 11 == 0 ? "N" : " "));
    setFieldText(r, RemBatch::EmployeeCode, QStringLiteral("E%1").arg(i % 6));
    setFieldText(r, RemBatch::BillableEmpCode, QStringLiteral("E%1").arg(i % 6));
    for (const Field* f : {&RemBatch::Fees, &RemBatch::DirectCosts, &RemBatch::IndirectCosts, &RemBatch::FinanceCharges,
                           &RemBatch::SalesTaxes, &RemBatch::Retainers})
        setFieldPacked(r, *f, 0.0);
    setFieldPacked(r, RemBatch::ActualHours, 0.25 * (i % 9 + 1));
    setFieldPacked(r, RemBatch::ActualAmount, 50.0 * (i % 9 + 1));
    setFieldPacked(r, RemBatch::BillableHours, 0.25 * (i % 9 + 1));
    // Every fourth record bills 40 per step against an actual 50, so billable and actual totals
    // differ; for example, i = 8 gives 2.25 hours, actual 450 and billable 360.
    setFieldPacked(r, RemBatch::BillableAmount, i % 4 == 0 ? 40.0 * (i % 9 + 1) : 50.0 * (i % 9 + 1));
    setFieldText(r, RemBatch::SequenceNumber, QString::number(i + 1).rightJustified(8));
    // The transaction date is also stored as four raw bytes: day, month, then the low and high
    // bytes of the year (2026 = 0x07EA gives 0xEA, 0x07).
    const char d[4] = {char(date.day()), char(date.month()), char(date.year() & 0xFF), char(date.year() >> 8)};
    r.replace(RemBatch::TransactionDate.offset(), 4, QByteArray(d, 4));
    setFieldText(r, RemBatch::Unassigned2, QStringLiteral("+++++++"));
    return r;
}

// A batch of 1,000 transactions in a scratch folder, opened as the print opens it.
struct FullBatch {
    QTemporaryDir dir;
    TitanTable batch{QStringLiteral("Batch_")};
    TitanTable desc{QStringLiteral("BatchDesc_")};

    // Creates both record files and inserts every record inside one transaction per file. It drops
    // the engine handles, then reopens the same files as tables with their layouts and indexes.
    FullBatch()
    {
        const QString trin = dir.path() + QStringLiteral("/TrinBM.rm");
        const QString descPath = dir.path() + QStringLiteral("/DescBM.rm");
        recman::engine().create(native(trin), layout::batchFileDefinition(), false);
        recman::engine().create(native(descPath), layout::descFileDefinition(), false);
        std::unique_ptr<recman::RecordFile> t, d;
        recman::engine().open(native(trin), t);
        recman::engine().open(native(descPath), d);
        t->beginTransaction();
        d->beginTransaction();
        for (int i = 0; i < 1000; ++i) {
            QByteArray r = transaction(i);
            recman::Bytes b(r.constData(), size_t(r.size()));
            t->insert(b);
            const QString text = QStringLiteral("Conference with opposing counsel about discovery schedule and the "
                                                "depositions of witnesses number %1 and the exhibits.")
                                     .arg(i);
            for (int line = 0; line * 78 < text.size(); ++line) {
                QByteArray l(layout::RemBatchD::RecordLength, ' ');
                l.replace(0, 4, QByteArray(4, '\0'));
                layout::setFieldText(l, layout::RemBatchD::SequenceNumber, QString::number(i + 1).rightJustified(8));
                layout::setFieldText(l, layout::RemBatchD::SequenceSuffix, QString(entry::sequenceSuffix(line)));
                layout::setFieldText(l, layout::RemBatchD::Description, text.mid(line * 78, 78));
                recman::Bytes lb(l.constData(), size_t(l.size()));
                d->insert(lb);
            }
        }
        t->endTransaction();
        d->endTransaction();
        t.reset();
        d.reset();
        // The part after ";RES:" names the record layout. The batch opens on index 0 and the
        // descriptions on index 1, where the description reader looks them up by sequence number.
        batch.setTableName(trin + QStringLiteral(";RES:Rembatch"));
        batch.setIndexName(QStringLiteral("0"));
        batch.open();
        desc.setTableName(descPath + QStringLiteral(";RES:RembatchD"));
        desc.setIndexName(QStringLiteral("1"));
        desc.open();
    }

    BatchReportSources sources()
    {
        BatchReportSources s;
        // The lambda captures this, so it stays valid only while the FullBatch lives; the single
        // static instance outlives every report.
        s.description = [this](const QByteArray& seq) { return entry::ReadDescription(desc, seq); };
        return s;
    }
};

FullBatch& fullBatch()
{
    // Built on the first call, before any timed loop, and shared by every benchmark, so writing
    // the 1,000 records is never timed.
    static FullBatch b;
    return b;
}

const QString kTitle = QStringLiteral("WS #BM REMOTE TRANSACTION LIST - Benchmark (01/01/26) - printed 3/2/26 9:00 AM");

void BM_PrintToFile(benchmark::State& state)
{
    FullBatch& b = fullBatch();
    PrintState options;
    options.ShowClientName = false;
    options.SubtotalByEmployee = true;
    const QString out = b.dir.path() + QStringLiteral("/BM.B0");
    // Each iteration builds a fresh writer and report and overwrites the same print file, so lines
    // never pile up across runs.
    for (auto _ : state) {
        ReportWriter writer;
        BatchReport report(b.batch, options, writer, b.sources());
        report.begin(kTitle);
        report.walk();
        if (!savePrintFile(out, writer.PrintFileLines))
            state.SkipWithError("the print file could not be written");
        benchmark::DoNotOptimize(writer.PrintFileLines.size());
    }
}
BENCHMARK(BM_PrintToFile)->Unit(benchmark::kMillisecond);

void BM_PrintToPdf(benchmark::State& state)
{
    FullBatch& b = fullBatch();
    PrintState options;
    // Argument 0 or 1 turns client names off or on, so the PDF is measured in both widths.
    options.ShowClientName = state.range(0) != 0;
    const QString out = b.dir.path() + QStringLiteral("/BM.pdf");
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        printer.setPageOrientation(options.ShowClientName ? QPageLayout::Landscape : QPageLayout::Portrait);
        // Gives the page width in characters: 157 for the wider landscape line with client names,
        // 123 for portrait.
        PrinterReportPage page(printer, QFont(QStringLiteral("Courier New"), 8, QFont::Bold), options.ShowClientName ? 157 : 123);
        // If the PDF cannot be started, the loop ends at once rather than timing a report with
        // nowhere to draw.
        if (!page.begin()) {
            state.SkipWithError("the PDF file could not be started");
            break;
        }
        ReportWriter writer(&page);
        BatchReport report(b.batch, options, writer, b.sources());
        report.begin(kTitle);
        report.walk();
        page.end();
    }
}
BENCHMARK(BM_PrintToPdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Uses the offscreen platform unless one is already chosen, so the printer and fonts work
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QVW_SHORT_DATE_FORMAT", "M/d/yyyy");
    // A GUI application object is needed because QFont and QPrinter rely on it. It is created
    // before the benchmarks parse their own arguments.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
