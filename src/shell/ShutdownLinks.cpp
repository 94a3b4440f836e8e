/*
 * Wires the automatic shutdown into the main window once start-up reports that window ready. The
 * nine hour menu commands and the setAutoShutdownHour hook all go through SetAutoShutdownHour,
 * which marks the menu, stores AutoShutTime and sets the hour on the AutoShutdown object. The
 * checkAutoShutdown hook asks that object for a step and then either shows the blinking warning or
 * closes every window and requests the program end. Whether the warning is showing is read back
 * from the labels and the Notes button, which ShowShutdownWarning hides for as long as it runs.
 */
#include "shell/ShutdownLinks.h"

#include "platform/Clock.h"
#include "shell/AutoShutdown.h"
#include "shell/ProgramEnd.h"
#include "shell/QVWREMU.h"
#include "shell/Settings.h"
#include "shell/Startup.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QToolButton>

namespace qvw {

namespace {

struct HourItem {
    const char* name;
    int hour;
};
// These menu hours are the same codes as the AutoShutTime choices, running from 10 PM to 6 AM.
constexpr HourItem kHourItems[] = {
    {"Shutdown10PM1", 10}, {"Shutdown11PM1", 11}, {"Shutdown12Midnight1", 12},
    {"Shutdown1AM1", 1},   {"Shutdown2AM1", 2},   {"Shutdown3AM1", 3},
    {"Shutdown4AM1", 4},   {"Shutdown5AM1", 5},   {"Shutdown6AM1", 6},
};

// A wait that lets nothing else run: no timer tick, no key. The real clock sleeps; a test
// clock just moves on.
void waitWithoutMessages(std::uint32_t ms)
{
    Clock& c = clock();
    const std::uint32_t start = c.tickCount();
    // Any clock other than SystemClock is moved on by idle(10) instead of sleeping, so the loop
    // ends without real time passing.
    const bool real = dynamic_cast<SystemClock*>(&c) != nullptr;
    while (!deadlinePassed(start, ms, c.tickCount())) {
        if (real)
            QThread::msleep(10);
        else
            c.idle(10);
    }
}

void SetAutoShutdownHour(TForm1& main, int hour)
{
    // An item is checked only when its hour matches, so at most one stays checked; an item the
    // window lacks is skipped.
    for (const HourItem& item : kHourItems)
        if (QAction* a = main.action(QString::fromLatin1(item.name)))
            a->setChecked(item.hour == hour);
    // A failure is reported by the settings store; the hour applies anyway.
    WriteSetting(QStringLiteral("AutoShutTime"), QString::number(hour));
    autoShutdown().SetAutoShutdownHour(hour, clock().now());
}

void shutDown(TForm1& main)
{
    // The timer stops first so that no further check starts while windows close. The windows are
    // gathered before any is closed and held by QPointer, so one deleted by the closing of another
    // is skipped.
    main.Timer->stop();
    QList<QPointer<QWidget>> others;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &main && w->isVisible())
            others << w;
    for (const QPointer<QWidget>& w : others)
        if (w)
            w->close();
    main.AutoShutdownInProgress = true;
    main.close();
    requestProgramEnd();
}

} // namespace

void ShowShutdownWarning(TForm1& main)
{
    QWidget* panel = main.LabelShutWarnTop->parentWidget();
    main.NotesBitBtn->hide();
    main.SBExport->hide();
    const QColor green(0x00, 0x80, 0x00);
    const QColor red(0xFF, 0x00, 0x00);
    bool isGreen = true;
    auto colour = [&](const QColor& c) {
        for (QLabel* l : {main.LabelShutWarnTop, main.LabelShutWarnBottom})
            l->setStyleSheet(QStringLiteral("color: %1;").arg(c.name()));
    };
    colour(green);
    for (QLabel* l : {main.LabelShutWarnTop, main.LabelShutWarnBottom}) {
        l->setGeometry(1, l->y(), panel->width() - 2, l->height());
        l->setAlignment(Qt::AlignCenter);
        l->show();
        l->repaint();
    }
    // Six one-second rounds: the labels hide on even rounds and reappear on odd ones, and the
    // colour flips each time they reappear (red, green, red). About six seconds pass and six beeps
    // sound.
    for (int round = 0; round < 6; ++round) {
        QApplication::beep();
        waitWithoutMessages(1000);
        if (main.LabelShutWarnTop->isVisible()) {
            main.LabelShutWarnTop->hide();
            main.LabelShutWarnBottom->hide();
        } else {
            isGreen = !isGreen;
            colour(isGreen ? green : red);
            main.LabelShutWarnTop->show();
            main.LabelShutWarnBottom->show();
        }
        panel->repaint();
    }
    main.LabelShutWarnTop->hide();
    main.LabelShutWarnBottom->hide();
    main.NotesBitBtn->show();
    main.SBExport->show();
}

void linkAutoShutdown(Startup& startup)
{
    // The earlier ready callback is kept and run first, so links made before this one still run.
    std::function<void(TForm1&)> earlier = startup.mainWindowReady();
    startup.setMainWindowReady([earlier](TForm1& main) {
        if (earlier)
            earlier(main);
        // The hooks hold a QPointer, so once the window is gone they do nothing.
        QPointer<TForm1> mainPtr(&main);
        for (const HourItem& item : kHourItems) {
            const int hour = item.hour;
            main.connectCommand(QString::fromLatin1(item.name), [mainPtr, hour] {
                if (mainPtr)
                    SetAutoShutdownHour(*mainPtr, hour);
            });
        }
        main.hooks().setAutoShutdownHour = [mainPtr](int hour) {
            if (mainPtr)
                SetAutoShutdownHour(*mainPtr, hour);
        };
        main.hooks().checkAutoShutdown = [mainPtr] {
            if (!mainPtr)
                return;
            TForm1& m = *mainPtr;
            // The Notes button is hidden exactly while the warning is on display.
            const bool warningShowing = m.LabelShutWarnTop->isVisible() && m.NotesBitBtn->isHidden();
            switch (autoShutdown().CheckAutoShutdown(clock().now(), clock().tickCount(), m.LastActivityTick,
                                                     warningShowing)) {
            case AutoShutdown::Step::ShowWarning:
                ShowShutdownWarning(m);
                break;
            case AutoShutdown::Step::Shutdown:
                shutDown(m);
                break;
            case AutoShutdown::Step::NotArmed:
            case AutoShutdown::Step::WarningShowing:
            case AutoShutdown::Step::Wait:
                break;
            }
        };
    });
}

} // namespace qvw
