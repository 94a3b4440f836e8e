// Speed of restoring master validation files from the host's zip archive: the host
// stand-in's "large" demo set (100,000 clients, about 300,000 cases) packed as "qvwhost
// zip" packs it, restored over a master directory holding the same set, the way the
// restore command does it: pkunzip (the built program) into a work folder, the check of
// the new set, the safety copies and the replacement. It must take under 15 seconds.
//
// The set is written once per run into a temporary folder (about half a minute); set
// QVW_RESTORE_BENCH_DIR to a directory already holding the large set to skip that. The
// unzip program is looked for in the build's bin folder (QVW_BIN_DIR to say another).
#include "ArchivePack.h"
#include "DemoData.h"

#include "validation/RestoreSession.h"
#include "validation/UnzipRunner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

struct Fixture {
    QString failure;
    QString hostDir;  // the large set as the host has it
    QString archive;  // its zip archive
    QString master;   // the master directory restored into
    QString pkunzip;
    std::unique_ptr<QTemporaryDir> temp;
};

QString unzipProgram()
{
    if (const char* dir = std::getenv("QVW_BIN_DIR"); dir && *dir)
        return QFile::decodeName(dir) + QStringLiteral("/pkunzip");
    // build/bench/<this> -> build/bin/pkunzip
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return QString::fromStdString((self.parent_path().parent_path() / "bin" / "pkunzip").string());
}

Fixture& fixture()
{
    static Fixture f;
    if (!f.master.isEmpty() || !f.failure.isEmpty())
        return f;
    f.temp = std::make_unique<QTemporaryDir>();
    f.pkunzip = unzipProgram();
    if (!QFile::exists(f.pkunzip)) {
        f.failure = f.pkunzip + QStringLiteral(" is missing: build pkunzip first");
        return f;
    }
    if (const char* given = std::getenv("QVW_RESTORE_BENCH_DIR"); given && *given) {
        f.hostDir = QFile::decodeName(given);
    } else {
        f.hostDir = f.temp->filePath(QStringLiteral("host"));
        qvw::qvwhost::DemoOptions options;
        options.size = qvw::qvwhost::DemoSize::Large;
        const qvw::qvwhost::DemoResult written = qvw::qvwhost::writeDemo(f.hostDir, options);
        if (!written.ok) {
            f.failure = written.message;
            return f;
        }
    }
    f.archive = f.temp->filePath(QStringLiteral("Remmast.zip"));
    const qvw::qvwhost::PackResult packed = qvw::qvwhost::packValidationSet(f.hostDir, f.archive, false);
    if (!packed.ok) {
        f.failure = packed.message;
        return f;
    }
    f.master = f.temp->filePath(QStringLiteral("master"));
    QDir().mkpath(f.master);
    for (const QString& name : qvw::validation::restoreFileSet())
        QFile::copy(f.hostDir + QLatin1Char('/') + name, f.master + QLatin1Char('/') + name);
    return f;
}

void BM_RestoreLargeArchive(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.failure.isEmpty()) {
        state.SkipWithError(f.failure.toStdString().c_str());
        return;
    }
    using namespace qvw::validation;
    double unzipMs = 0, checkMs = 0, installMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        RestoreSession session(f.master);
        if (session.start() != RestoreSession::Start::Ready) {
            state.SkipWithError("the restore could not start");
            break;
        }
        const UnzipRun run = runUnzip(f.pkunzip, f.archive, session.workFolder());
        if (!run.started || run.exitCode != 0) {
            state.SkipWithError(("pkunzip failed with " + std::to_string(run.exitCode)).c_str());
            break;
        }
        const double unzipped = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        const SetCheck set = session.checkNewSet();
        if (set.problem != SetCheck::Problem::None) {
            state.SkipWithError("the new set was refused");
            break;
        }
        const double checked = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        if (session.install(set, true).outcome != InstallResult::Outcome::Installed) {
            state.SkipWithError("the set could not be installed");
            break;
        }
        const double installed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        unzipMs += unzipped;
        checkMs += checked - unzipped;
        installMs += installed - checked;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["unzip_ms"] = unzipMs / runs;
    state.counters["check_ms"] = checkMs / runs;
    state.counters["install_ms"] = installMs / runs;
    state.counters["archive_MB"] = static_cast<double>(QFileInfo(f.archive).size()) / 1e6;
}
BENCHMARK(BM_RestoreLargeArchive)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
