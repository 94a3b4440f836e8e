// The companion program's main routine.
#include "companion/CompanionProgram.h"

#include "companion/CompanionForm.h"
#include "platform/NamedMutex.h"
#include "platform/TerminationSignals.h"
#include "platform/WindowRegistry.h"

#include <QApplication>
#include <memory>

namespace qvw::companion {

int runCompanion(const QStringList& args, const QString& programDir)
{
    const std::optional<CompanionArgs> parsed = parseArguments(args);
    if (!parsed)
        return kBadArguments;

    std::unique_ptr<NamedMutex> startup;
    if (!parsed->skipSingleInstance) {
        startup = std::make_unique<NamedMutex>(QString::fromLatin1(kStartupMutexName));
        if (startup->wait(kStartupMutexWaitMs) == WaitResult::Timeout)
            return kStartupBusy;
        const auto other = WindowRegistry::findWindow(QString::fromLatin1(TForm1::kClassName),
                                                      QString::fromLatin1(TForm1::kCaption));
        if (other && other->hasOwner())
            return kAlreadyRunning;
    }

    TForm1 form(*parsed, programDir);
    QObject::connect(&form, &TForm1::endRequested, QCoreApplication::instance(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // A stop signal or the end of the session: the exit clean-up below removes the record.
    QObject::connect(&TerminationSignals::install(), &TerminationSignals::terminationRequested,
                     QCoreApplication::instance(), &QCoreApplication::quit);
    // The window is registered by now, so a companion started next finds it.
    startup.reset();
    form.start();
    QApplication::exec();
    form.FormDestroy();
    return kEnded;
}

} // namespace qvw::companion
