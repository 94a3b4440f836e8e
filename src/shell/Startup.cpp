// The entry program's start-up, step by step.
#include "shell/Startup.h"

#include "data/BFilesU2.h"
#include "data/DataLocations.h"
#include "data/QVWDatModU.h"
#include "data/QVWDataModU.h"
#include "platform/Clock.h"
#include "platform/NamedMutex.h"
#include "platform/Process.h"
#include "platform/Prompter.h"
#include "platform/WindowRegistry.h"
#include "shell/Diagnostics.h"
#include "shell/MainWindowRules.h"
#include "shell/ProgramEnd.h"
#include "shell/QVWREMU.h"
#include "shell/QvwApplication.h"
#include "shell/SplashU.h"

#include <QApplication>
#include <chrono>
#include <thread>

namespace qvw {

QString Startup::mutexName() { return QStringLiteral("SingleInstanceProgramHMutex"); }

QStringList Startup::creationOrder()
{
    return {QStringLiteral("TForm1"),          QStringLiteral("TRegStuffF"), QStringLiteral("TBatchNameForm"),
            QStringLiteral("TQVWMsgForm"),     QStringLiteral("TExportOptionsF"), QStringLiteral("TUsersF"),
            QStringLiteral("TUserAddF"),       QStringLiteral("TNotesF"),    QStringLiteral("TDM"),
            QStringLiteral("TForm3"),          QStringLiteral("TRecentF"),   QStringLiteral("TCalRptF"),
            QStringLiteral("TPhaseF"),         QStringLiteral("TAllPhasF"),  QStringLiteral("TDestroyF"),
            QStringLiteral("TCaBudgF")};
}

QStringList Startup::creationOrderAfterSplash() { return {QStringLiteral("TRateInfoForm"), QStringLiteral("TQVWDataMod")}; }

Startup::Startup(StartupOptions options) : m_options(std::move(options))
{
    m_creators[QStringLiteral("TDM")] = [](TForm1&) -> QObject* { return new TDM; };
    m_creators[QStringLiteral("TQVWDataMod")] = [](TForm1& main) -> QObject* {
        auto* dataMod = new TQVWDataMod;
        main.setDataModule(dataMod);
        return dataMod;
    };
}

Startup::~Startup()
{
    releaseMutex();
    m_splash.reset();
    while (!m_objects.empty()) {
        m_objects.back().second.reset();
        m_objects.pop_back();
    }
    m_main = nullptr;
}

QString Startup::programDir() const
{
    return withoutTrailingSeparator(m_options.programDir.isEmpty() ? qvw::programDir() : m_options.programDir);
}

void Startup::setCreator(const QString& className, Creator creator) { m_creators[className] = std::move(creator); }

QObject* Startup::object(const QString& className) const
{
    for (const auto& [name, obj] : m_objects)
        if (name == className)
            return obj.get();
    return nullptr;
}

QStringList Startup::createdOrder() const
{
    QStringList names;
    for (const auto& entry : m_objects)
        names << entry.first;
    return names;
}

bool Startup::holdsMutex() const { return m_mutex && m_mutex->isOwned(); }

void Startup::releaseMutex()
{
    if (!m_mutex)
        return;
    while (m_mutex->isOwned())
        m_mutex->release();
    m_mutex.reset();
}

InstanceCheck Startup::checkSingleInstance()
{
    m_mutex = std::make_unique<NamedMutex>(mutexName());
    const WaitResult wait = m_mutex->wait(m_options.mutexWaitMs);
    if (wait == WaitResult::Timeout) {
        m_mutex.reset();
        return InstanceCheck::TimedOut;
    }
    // Acquired, or abandoned by a copy that died: this copy owns it now. A mutex that
    // cannot be used at all guards nothing, and the start-up goes on without it.
    const auto running = WindowRegistry::findWindow(QStringLiteral("TForm1"), mainwindow::mainWindowCaption());
    if (!running || !running->hasOwner())
        return InstanceCheck::FirstCopy;
    if (const auto owner = WindowRegistry::window(running->ownerId)) {
        if (owner->minimized)
            WindowRegistry::restore(*owner);
        else
            WindowRegistry::bringToFront(*owner);
    }
    releaseMutex();
    return InstanceCheck::ActivatedRunningCopy;
}

void Startup::installProgramWideHooks()
{
    // The record-file layer finds the validation files in the master directory, and ends
    // the program through the same request as every start-up step.
    setValidationDirectoryProvider([] { return shellState().MasterDir; });
    setOrderlyShutdownHook([] { requestProgramEnd(); });
    // The data modules learn the settled locations before anything opens a table.
    std::function<void()> chained = m_options.hooks.locationsSettled;
    m_options.hooks.locationsSettled = [this, chained] {
        const ShellState& s = shellState();
        if (auto* dm = qobject_cast<TDM*>(object(QStringLiteral("TDM"))))
            dm->setMasterDir(s.MasterDir);
        if (auto* dataMod = qobject_cast<TQVWDataMod*>(object(QStringLiteral("TQVWDataMod")))) {
            dataMod->setMasterDir(s.MasterDir);
            dataMod->setValidationOn(s.ValidationOn);
        }
        if (chained)
            chained();
    };
}

void Startup::createObject(const QString& className)
{
    std::unique_ptr<QObject> created;
    if (className == QLatin1String("TForm1")) {
        TForm1::Options o;
        o.programDir = m_options.programDir;
        o.hooks = m_options.hooks;
        auto main = std::make_unique<TForm1>(std::move(o));
        m_main = main.get();
        created = std::move(main);
        if (m_mainWindowReady)
            m_mainWindowReady(*m_main);
    } else {
        const auto it = m_creators.find(className);
        if (it == m_creators.end() || !it->second || !m_main)
            return; // not part of this build
        created.reset(it->second(*m_main));
    }
    if (created)
        m_objects.emplace_back(className, std::move(created));
}

void Startup::waitForSplashDeadline(std::uint32_t deadlineStart)
{
    // A busy wait that processes no messages, as the original's. The real clock lets the
    // processor rest between looks; an injected clock is only polled.
    const bool realTime = dynamic_cast<const SystemClock*>(&clock()) != nullptr;
    while (!deadlinePassed(deadlineStart, m_options.splashMs, clock().tickCount())) {
        if (realTime)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

StartOutcome Startup::start()
{
    Diagnostics::setArguments(m_options.arguments);
    // 0: the host and export folders, before anything is shown.
    LoadHostAndExportDirs(shellState());

    // 1: one copy at a time.
    switch (checkSingleInstance()) {
    case InstanceCheck::TimedOut:
        m_outcome = StartOutcome::AnotherCopyStarting;
        return m_outcome;
    case InstanceCheck::ActivatedRunningCopy:
        m_outcome = StartOutcome::AnotherCopyActivated;
        return m_outcome;
    case InstanceCheck::FirstCopy:
        break;
    }

    // 2: the splash deadline.
    m_checkPassedTick = clock().tickCount();

    std::exception_ptr failure;
    try {
        // 3: the application object's title (it carries no help file). Not Qt's display
        // name: Qt would append it to every caption, and another copy looks for the main
        // window by its exact caption.
        setApplicationTitle(QLatin1String(mainwindow::kApplicationTitle));
        installProgramWideHooks();
        // 4
        m_splash = std::make_unique<TSplashForm>();
        // 5
        for (const QString& name : creationOrder()) {
            createObject(name);
            if (!m_main)
                break;
        }
        // 6-9: a program that is already ending shows no splash and waits for nothing.
        if (!programEndRequested()) {
            m_splash->show();
            m_splash->repaint();
            m_splashWasShown = true;
            m_splashShownTick = clock().tickCount();
        }
        for (const QString& name : creationOrderAfterSplash())
            createObject(name);
        if (m_splashWasShown)
            waitForSplashDeadline(m_checkPassedTick);
        if (m_splash->isVisible())
            m_splash->hide();
        m_splash.reset();
        m_splashHiddenTick = clock().tickCount();
        // 10
        if (m_main && !programEndRequested())
            m_main->showForUse();
    } catch (...) {
        failure = std::current_exception();
    }

    // 11: from here another copy finds this one's main window.
    if (m_main)
        m_main->winId();
    releaseMutex();
    if (failure) {
        reportEscapedError(failure);
        requestProgramEnd();
    }
    m_outcome = programEndRequested() || !m_main ? StartOutcome::Ended : StartOutcome::Running;
    return m_outcome;
}

void Startup::endSession()
{
    requestProgramEnd();
    if (m_main)
        m_main->endSession();
    QCoreApplication::exit(0);
}

int Startup::exec()
{
    // 12
    if (m_outcome != StartOutcome::Running || programEndRequested())
        return 0;
    return QApplication::exec();
}

} // namespace qvw
