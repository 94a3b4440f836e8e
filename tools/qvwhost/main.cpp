// qvwhost: stands in for the host. Writes a demo master validation directory, shows
// what a record file holds, packs a validation file set into a zip archive, and writes a
// full workstation batch valid against a master directory, and imports exported batches
// into the host files (HostImport.h).
//
//   qvwhost demo DIR [--size small|large] [--today YYYY-MM-DD] [--replace]
//   qvwhost dump FILE
//   qvwhost zip DIR ARCHIVE [--all]
//   qvwhost batch DATADIR WSID --count N --master MASTERDIR [--lines L] [--today YYYY-MM-DD]
//           [--replace]
//   qvwhost import FOLDER --host HOSTDIR
//
// Exit status: 0 done, 1 the command failed (the reason is on stderr), 2 usage error.
#include "ArchivePack.h"
#include "DemoBatch.h"
#include "DemoData.h"
#include "HostImport.h"
#include "RecordDump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

namespace {

using namespace qvw::qvwhost;

// Exit status for a command that ran and failed; the reason has already been written to stderr by
// the time it is returned.
constexpr int kFailed = 1;
// Exit status for bad arguments; main also starts from this value, so a path that sets no other
// status reports a usage error.
constexpr int kUsage = 2;

const char* const kUsageText =
    "usage: qvwhost demo DIR [--size small|large] [--today YYYY-MM-DD] [--replace]\n"
    "       qvwhost dump FILE\n"
    "       qvwhost zip DIR ARCHIVE [--all]\n"
    "       qvwhost batch DATADIR WSID --count N --master MASTERDIR [--lines L] [--today YYYY-MM-DD] [--replace]\n"
    "       qvwhost import FOLDER --host HOSTDIR\n";

// Prints the problem, then the whole usage text, to stderr. It returns kUsage so every parser can
// refuse with a single `return usage(...)`.
int usage(QTextStream& err, const QString& problem)
{
    err << "qvwhost: " << problem << '\n' << kUsageText;
    return kUsage;
}

// Options may come in any order around the one plain argument, which is the directory. For
// example, "out --size large --replace" gives dir "out", size Large and replace true, while a
// second plain argument such as "out other" is refused.
int runDemo(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QString dir;
    DemoOptions options;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--size") || a == QLatin1String("--today")) {
            // A flag given last with no value is refused here, so `args[++i]` below never reads
            // past the list.
            if (i + 1 >= args.size())
                return usage(err, a + QStringLiteral(" needs a value."));
            // The pre-increment consumes the value, so the loop does not see it again as an
            // argument of its own.
            const QString value = args[++i];
            if (a == QLatin1String("--size")) {
                if (value == QLatin1String("small"))
                    options.size = DemoSize::Small;
                else if (value == QLatin1String("large"))
                    options.size = DemoSize::Large;
                else
                    return usage(err, QStringLiteral("--size is small or large, not %1.").arg(value));
            } else {
                options.today = QDate::fromString(value, Qt::ISODate);
                // Qt's parse alone is not relied on: the length check also holds the text to
                // exactly ten characters, the YYYY-MM-DD form.
                if (!options.today.isValid() || value.size() != 10)
                    return usage(err, QStringLiteral("--today takes a date as YYYY-MM-DD, not %1.").arg(value));
                // The demo only accepts dates inside the window given by earliestDemoToday and
                // latestDemoToday, and the refusal names both ends.
                if (options.today < earliestDemoToday() || options.today > latestDemoToday())
                    return usage(err, QStringLiteral("--today must lie from %1 to %2.")
                                          .arg(earliestDemoToday().toString(Qt::ISODate),
                                               latestDemoToday().toString(Qt::ISODate)));
            }
        } else if (a == QLatin1String("--replace")) {
            options.replace = true;
        } else if (a.startsWith(QLatin1String("--")) || !dir.isEmpty()) {
            return usage(err, QStringLiteral("unexpected argument %1.").arg(a));
        } else {
            dir = a;
        }
    }
    if (dir.isEmpty())
        return usage(err, QStringLiteral("demo needs a directory."));

    // Times the whole writeDemo call for the closing "Written to" line; the per-file times come
    // from the result itself.
    QElapsedTimer timer;
    timer.start();
    const DemoResult result = writeDemo(dir, options);
    if (!result.ok) {
        err << "qvwhost: " << result.message << '\n';
        return kFailed;
    }
    // One line per written file: the name padded to 12, the record count right-aligned in 9, and
    // the seconds with one decimal in 5. For example, 1234 ms prints as "  1.2".
    for (const DemoFileCount& f : result.files)
        out << f.fileName.leftJustified(12) << ' ' << QString::number(f.records).rightJustified(9) << " records  "
            << QString::number(f.milliseconds / 1000.0, 'f', 1).rightJustified(5) << " s\n";
    out << "Written to " << dir << " in " << QString::number(timer.elapsed() / 1000.0, 'f', 1) << " s\n";
    return 0;
}

// "--all" may appear anywhere. Exactly two plain words are required, taken in order as the
// directory and then the archive path.
int runZip(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QStringList plain;
    bool all = false;
    for (const QString& a : args) {
        if (a == QLatin1String("--all"))
            all = true;
        else if (a.startsWith(QLatin1String("--")))
            return usage(err, QStringLiteral("unexpected argument %1.").arg(a));
        else
            plain << a;
    }
    if (plain.size() != 2)
        return usage(err, QStringLiteral("zip needs a directory and an archive."));
    const PackResult result = packValidationSet(plain[0], plain[1], all);
    if (!result.ok) {
        err << "qvwhost: " << result.message << '\n';
        return kFailed;
    }
    for (const QString& f : result.files)
        out << "  added " << f << '\n';
    // The count covers the files packValidationSet reports as added, each of which was also listed
    // above.
    out << plain[1] << ": " << result.files.size() << " files\n";
    return 0;
}

// The two plain words are the data directory and then the workstation ID. --count and --master are
// required, while --lines and --today are optional. Only the form of each value is checked here;
// ranges are left to writeBatch.
int runBatch(const QStringList& args, QTextStream& out, QTextStream& err)
{
    BatchOptions options;
    QStringList plain;
    bool haveCount = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--replace")) {
            options.replace = true;
            continue;
        }
        if (a == QLatin1String("--count") || a == QLatin1String("--master") || a == QLatin1String("--lines")
            || a == QLatin1String("--today")) {
            if (i + 1 >= args.size())
                return usage(err, a + QStringLiteral(" needs a value."));
            const QString value = args[++i];
            bool ok = true;
            if (a == QLatin1String("--count")) {
                // haveCount is set only when the text parses as an integer. A value that does not
                // parse is refused just below through `ok` anyway.
                options.count = value.toInt(&ok);
                haveCount = ok;
            } else if (a == QLatin1String("--lines")) {
                options.lines = value.toInt(&ok);
            } else if (a == QLatin1String("--master")) {
                options.masterDir = value;
            } else {
                options.today = QDate::fromString(value, Qt::ISODate);
                // Same exact-length ISO check as the demo command, but no earliest or latest date
                // is enforced here.
                ok = options.today.isValid() && value.size() == 10;
            }
            if (!ok)
                return usage(err, QStringLiteral("%1 cannot take %2.").arg(a, value));
            continue;
        }
        if (a.startsWith(QLatin1String("--")))
            return usage(err, QStringLiteral("unexpected argument %1.").arg(a));
        plain << a;
    }
    // One combined refusal covers a wrong number of plain words, a missing or unparsable --count
    // and a missing --master.
    if (plain.size() != 2 || !haveCount || options.masterDir.isEmpty())
        return usage(err, QStringLiteral("batch needs a data directory, a workstation ID, --count and --master."));
    options.dataDir = plain[0];
    // Upper-cased before use, so "dm" is written as "DM". The ID's form is not checked here.
    options.workstationId = plain[1].toUpper();
    QElapsedTimer timer;
    timer.start();
    const BatchResult result = writeBatch(options);
    if (!result.ok) {
        err << "qvwhost: " << result.message << '\n';
        return kFailed;
    }
    out << result.transactions << " transactions (" << result.fees << " fees, " << result.directCosts
        << " direct costs, " << result.indirectCosts << " indirect costs, " << result.trustCredits
        << " trust credits, " << result.trustDebits << " trust debits) with " << result.descriptionLines
        << " description lines written to " << options.dataDir << " for workstation " << options.workstationId
        << " in " << QString::number(timer.elapsed() / 1000.0, 'f', 1) << " s\n";
    return 0;
}

// Exactly one plain word, the export folder, plus --host with the host folder. They may come in
// either order, and a later --host replaces an earlier one.
int runImport(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QString folder;
    QString hostDir;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--host")) {
            if (i + 1 >= args.size())
                return usage(err, QStringLiteral("--host needs the host folder."));
            hostDir = args[++i];
        } else if (a.startsWith(QLatin1String("--")) || !folder.isEmpty()) {
            return usage(err, QStringLiteral("unexpected argument %1.").arg(a));
        } else {
            folder = a;
        }
    }
    if (folder.isEmpty() || hostDir.isEmpty())
        return usage(err, QStringLiteral("import needs the export folder and --host with the host folder."));
    const ImportResult result = importExports(folder, hostDir);
    if (!result.ok) {
        err << "qvwhost: " << result.message << '\n';
        return kFailed;
    }
    // importSummary formats the whole successful result; nothing else is printed on success.
    out << importSummary(result);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // mid(1) drops the program name, so the first element is the command word.
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return usage(err, QStringLiteral("no command given."));
    // takeFirst removes the command, so each handler parses only its own arguments.
    const QString command = args.takeFirst();
    int status = kUsage;
    if (command == QLatin1String("demo"))
        status = runDemo(args, out, err);
    else if (command == QLatin1String("dump"))
        status = args.size() == 1 ? dumpFile(args[0], out, err) : usage(err, QStringLiteral("dump needs one file."));
    else if (command == QLatin1String("zip"))
        status = runZip(args, out, err);
    else if (command == QLatin1String("batch"))
        status = runBatch(args, out, err);
    else if (command == QLatin1String("import"))
        status = runImport(args, out, err);
    else
        status = usage(err, QStringLiteral("unknown command %1.").arg(command));
    // Both streams are flushed explicitly before the status is returned, so buffered text is
    // written out in full.
    out.flush();
    err.flush();
    return status;
}
