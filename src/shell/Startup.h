// The entry program's main routine as a class: the single-instance check on the start-up
// mutex, the splash shown for a minimum time, the windows and data modules created in
// their fixed order, the main window shown and first activated, the mutex released on
// every path, and the message loop. start() runs everything up to the message loop;
// exec() runs the loop when the program is to go on.
#pragma once

#include "shell/MainWindowHooks.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace qvw {

class NamedMutex;
class TForm1;
class TSplashForm;

struct StartupOptions {
    QStringList arguments;       // the program's arguments (the first one is the diagnostic switch)
    QString programDir;          // empty: the folder of the running executable
    MainWindowHooks hooks;       // the main window's links to the other units
    int mutexWaitMs = 10000;     // how long to wait for another copy's start-up
    std::uint32_t splashMs = 8000; // minimum time the splash is shown, from the single-instance check
};

enum class StartOutcome {
    Running,                // the main window is up: run the message loop
    AnotherCopyActivated,   // a running copy was brought to the front; this one ends silently
    AnotherCopyStarting,    // another copy held the start-up mutex too long; this one ends silently
    Ended,                  // a start-up step ended the program (its message was shown)
};

enum class InstanceCheck {
    FirstCopy,            // this copy goes on, holding the start-up mutex
    ActivatedRunningCopy, // a running copy's window was restored or brought to the front
    TimedOut,             // the mutex stayed with another copy
};

class Startup {
public:
    // Creates one of the program's windows or data modules; the main window is there.
    using Creator = std::function<QObject*(TForm1& mainWindow)>;

    // The name of the start-up mutex, shared with the companion program.
    static QString mutexName();
    // The windows and data modules in the order they are created: the main window first
    // and the rest of the windows before the splash is shown; after it, the rate
    // information window and the batch tables' data module.
    static QStringList creationOrder();
    static QStringList creationOrderAfterSplash();

    explicit Startup(StartupOptions options);
    // Frees the windows and data modules, the last created first.
    ~Startup();
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    // The unit that provides the window `className` (one of creationOrder()) registers
    // how it is made. The main window and the two data modules are made here.
    void setCreator(const QString& className, Creator creator);
    // The program folder this run works from.
    QString programDir() const;
    // The main window's links to the other units, to be filled in before start().
    MainWindowHooks& hooks() { return m_options.hooks; }
    // Called as soon as the main window exists (its creation handler has run), to
    // connect commands of other units.
    void setMainWindowReady(std::function<void(TForm1&)> ready) { m_mainWindowReady = std::move(ready); }
    const std::function<void(TForm1&)>& mainWindowReady() const { return m_mainWindowReady; }
    // Keeps a part of the program alive until the windows and data modules are gone.
    void adopt(std::shared_ptr<void> part) { m_parts.push_back(std::move(part)); }

    StartOutcome start();
    // The message loop when start() left the program running; the exit code.
    int exec();
    // The desktop session ends or a stop signal arrived: the start-up stops, the main
    // window closes without its question, and every message loop ends.
    void endSession();

    // Start-up step 1 on its own: takes the start-up mutex and looks for a running copy.
    InstanceCheck checkSingleInstance();
    // Gives the start-up mutex back (step 11; also when a step failed).
    void releaseMutex();
    bool holdsMutex() const;

    TForm1* mainWindow() const { return m_main; }
    // A created window or data module by class name; nullptr when not created.
    QObject* object(const QString& className) const;
    // The class names in the order they were created.
    QStringList createdOrder() const;

    // Tick counts of the splash's life, for the minimum time.
    std::uint32_t checkPassedTick() const { return m_checkPassedTick; }
    std::uint32_t splashShownTick() const { return m_splashShownTick; }
    std::uint32_t splashHiddenTick() const { return m_splashHiddenTick; }
    bool splashWasShown() const { return m_splashWasShown; }

private:
    void createObject(const QString& className);
    void waitForSplashDeadline(std::uint32_t deadlineStart);
    void installProgramWideHooks();

    std::vector<std::shared_ptr<void>> m_parts; // freed after the windows that use them
    StartupOptions m_options;
    std::function<void(TForm1&)> m_mainWindowReady;
    std::map<QString, Creator> m_creators;
    std::vector<std::pair<QString, std::unique_ptr<QObject>>> m_objects;
    std::unique_ptr<NamedMutex> m_mutex;
    std::unique_ptr<TSplashForm> m_splash;
    TForm1* m_main = nullptr;
    StartOutcome m_outcome = StartOutcome::Ended;
    std::uint32_t m_checkPassedTick = 0;
    std::uint32_t m_splashShownTick = 0;
    std::uint32_t m_splashHiddenTick = 0;
    bool m_splashWasShown = false;
};

} // namespace qvw
