// trans: stands in for the host's transaction program that the entry program's "Vie&w
// Exported" starts. It lists the transactions the host received from one workstation
// (TransRequest.h has the command line, TransListing.h the rules) in a window, or on
// standard output with --list.
//
// Exit status: 0 done, 1 the host files cannot be read, 2 bad arguments. Without --list
// a problem is shown in a message box as well, since nobody sees the standard error of a
// program started from the entry program's button.
#include "TransListing.h"
#include "TransRequest.h"
#include "TransWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextStream>
#include <memory>

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

int fail(bool window, const QString& text, int status)
{
    QTextStream(stderr) << "trans: " << text << '\n';
    if (window)
        QMessageBox::critical(nullptr, QStringLiteral("Quorvel Host Transactions"), text);
    return status;
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace qvw::trans;
    // The arguments are read before any window exists, so --list and --help never need a
    // display.
    QStringList raw;
    for (int i = 1; i < argc; ++i)
        raw << QString::fromLocal8Bit(argv[i]);
    const QString invoked = argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString();
    const ParsedRequest parsed = parseTransArguments(raw);
    const bool window = !raw.contains(QStringLiteral("--list"));

    if (parsed.ok && parsed.request.help) {
        QTextStream(stdout) << transHelpText();
        return 0;
    }
    std::unique_ptr<QCoreApplication> app;
    if (window)
        app = std::make_unique<QApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);

    if (!parsed.ok)
        return fail(window, parsed.problem + QStringLiteral("\n\n") + transHelpText(), kUsage);
    const TransRequest& request = parsed.request;

    const QString dataDir = findHostDataDir(request, invoked, QCoreApplication::applicationDirPath());
    if (dataDir.isEmpty())
        return fail(window,
                    request.dataDir.isEmpty()
                        ? QStringLiteral("No host files: there is no Fee.lf in the folder trans was started from "
                                         "(%1). Give the folder of the host files with --data DIR.")
                              .arg(QFileInfo(invoked).absolutePath())
                        : QStringLiteral("No host files: there is no Fee.lf in %1.").arg(request.dataDir),
                    kFailed);
    const TransListing listing = readTransListing(dataDir, request);
    if (!listing.ok)
        return fail(window, listing.problem, kFailed);

    if (!window) {
        QTextStream(stdout) << listingText(listing, request);
        return 0;
    }
    TransWindow w(listing, request);
    w.show();
    return app->exec();
}
