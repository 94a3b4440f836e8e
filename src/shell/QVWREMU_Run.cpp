// The running main window: its timers, the idle handler, help and about, the screen size
// commands, the validation switch, and what happens when it is closed and destroyed.
#include "shell/QVWREMU.h"

#include "batch/BatchListGrid.h"
#include "data/BFilesU2.h"
#include "data/DataLocations.h"
#include "platform/Abort.h"
#include "platform/Environment.h"
#include "platform/FileNames.h"
#include "platform/Process.h"
#include "platform/Prompter.h"
#include "entry/ComboBoxPlusU.h"
#include "entry/QVNumericSpinEditU.h"
#include "shell/Diagnostics.h"
#include "shell/MainWindowRules.h"
#include "shell/ProgramEnd.h"
#include "shell/QvwApplication.h"
#include "shell/Settings.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

namespace qvw {

namespace {

// Runs one of the other units' steps of a lifecycle handler that must not stop the rest
// (the timer tick, destruction): a failure is reported by the exception filter's rule.
template <class F>
void guarded(F&& step)
{
    try {
        step();
    } catch (...) {
        reportEscapedError(std::current_exception());
    }
}

} // namespace

// ---- timers -------------------------------------------------------------------------

void TForm1::TimerTimer()
{
    if (m_hooks.checkAutoShutdown)
        guarded(m_hooks.checkAutoShutdown);
    // A shutdown that began ends the tick here.
    if (AutoShutdownInProgress || programEndRequested() || m_destroyed)
        return;
    if (m_hooks.timerTick)
        guarded(m_hooks.timerTick);
    if (m_hooks.sendPresence)
        guarded(m_hooks.sendPresence);
}

// ---- idle -----------------------------------------------------------------------------

void TForm1::runIdle()
{
    if (m_inIdle || m_destroyed)
        return;
    m_inIdle = true;
    try {
        bool goOn = true;
        if (m_hooks.idleBatchViewRequests)
            goOn = m_hooks.idleBatchViewRequests();
        if (goOn) {
            if (m_hooks.idleNotesRequest)
                m_hooks.idleNotesRequest();
            if (m_hooks.idleUsersWindowRequest)
                m_hooks.idleUsersWindowRequest();
            if (m_dataMod && m_dataMod->Batch_.active()) {
                // A count that cannot be read leaves the hint as it was; the next idle
                // run tries again, so reporting it here would report it without end.
                try {
                    ShowBatchBitBtn->setToolTip(mainwindow::viewBatchHint(m_dataMod->Batch_.recordCount()));
                } catch (const Abort&) {
                }
            }
            QWidget* field = m_selectAllPending;
            if (field && focusWidget() == field && (field == Hours || field == Rate || field == Amount)) {
                static_cast<QLineEdit*>(field)->selectAll();
                m_selectAllPending = nullptr;
            }
        }
    } catch (...) {
        reportEscapedError(std::current_exception());
    }
    m_inIdle = false;
}

// ---- help and about -------------------------------------------------------------------

void TForm1::HelpTopics1Click()
{
    if (!BatchConnected)
        return;
    const QString local = findNoCase(env::helpDir(), QStringLiteral("qvwr.chm"));
    const QString file = QFileInfo(local).isFile() ? local : findNoCase(m_programDir, QStringLiteral("qvwr.chm"));
    const QString viewer = findExecutable(m_programDir, QStringLiteral("hh"));
    StartResult r;
    if (viewer.isEmpty())
        r.error = QStringLiteral("The help viewer 'hh' is not in the program folder.");
    else
        r = startProgram(viewer, {file});
    if (!r.ok)
        showMessage(MsgKind::Error, QStringLiteral("Unable to open Quorvel Remote help:\r\r") + r.error);
}

void TForm1::About1Click()
{
    MessageRequest about;
    about.kind = MsgKind::Information;
    about.caption = QStringLiteral("About Quorvel Remote");
    about.text = QStringLiteral("Quorvel Remote Transaction Entry and Maintenance\r\rVersion ")
                 + QLatin1String(mainwindow::kProgramVersion)
                 + QStringLiteral("\r\rNVX, Inc.  ") + QLatin1String(mainwindow::kVendorWebSite);
    about.buttons = kOk;
    prompter().ask(about);
}

void TForm1::ExitBitBtnClick() { close(); }

// ---- validation switch ------------------------------------------------------------------

void TForm1::Validate1Click()
{
    QAction* item = action(QStringLiteral("Validate1"));
    // The item checked itself when clicked; its state before is the other one.
    const bool wasOn = !item->isChecked();
    item->setChecked(wasOn);
    if (wasOn) {
        if (!WriteSetting(QStringLiteral("Validate"), QStringLiteral("N"))) {
            showMessage(MsgKind::Information, QStringLiteral("Unable to reset the validation switch at this time.") + supportSuffix());
            return;
        }
        validationTurnedOff();
        return;
    }
    const MsgButton answer = showMessage(
        MsgKind::Confirmation,
        QStringLiteral("Turning validation ON requires that the application\rbe restarted.  Select CANCEL to keep validation off\r"
                       "and continue. Select OK to terminate the application."),
        kOkCancel);
    if (answer != BtnOk)
        return;
    if (!WriteSetting(QStringLiteral("Validate"), QStringLiteral("Y"))) {
        showMessage(MsgKind::Information, QStringLiteral("Unable to reset the validation switch at this time.") + supportSuffix());
        return;
    }
    requestProgramEnd();
}

void TForm1::validationTurnedOff()
{
    shellState().ValidationOn = false;
    if (m_dataMod)
        m_dataMod->setValidationOn(false);
    // Without validation the list shows client and case whatever the view choice.
    BatchListGrid->setValidationOn(false);
    BatchListGrid->SetUpBatchList(false);
    applyValidationOffSwitches();
}

// ---- batch list view ----------------------------------------------------------------------

void TForm1::ClientName1Click(const QString& value)
{
    settings::ChoiceOption& view = choice(QStringLiteral("DefaultDisplay"));
    // The list takes the choice at once; a store that fails only loses it for the next start.
    view.check(value);
    BatchListGrid->setDisplayFormat(batchlist::displayFormatOf(value));
    BatchListGrid->SetUpBatchList(false);
    settings::storeChoice(view.name(), value);
}

// ---- screen sizes -----------------------------------------------------------------------

void TForm1::Increase101Click() { screenSizeCommand(1); }
void TForm1::Increase251Click() { screenSizeCommand(2); }
void TForm1::Increase331Click() { screenSizeCommand(3); }

void TForm1::Resettodefault1Click()
{
    showMessage(MsgKind::Information,
                QStringLiteral("Please close and re-open Quorvel Remote in order for this change to take affect."));
    settings::ChoiceOption& size = choice(QStringLiteral("RemFormSize"));
    if (size.choose(QStringLiteral("0")))
        m_checkedScreenSize = 0;
    size.check(QString::number(m_checkedScreenSize));
}

void TForm1::screenSizeCommand(int level)
{
    settings::ChoiceOption& size = choice(QStringLiteral("RemFormSize"));
    switch (mainwindow::decideScreenSize(m_checkedScreenSize, ScreenSizeLevel, level)) {
    case mainwindow::ScreenSizeAction::NothingToDo:
        showMessage(MsgKind::Information, QStringLiteral("Nothing to do!"));
        break;
    case mainwindow::ScreenSizeAction::RestartNeeded:
        showMessage(MsgKind::Information,
                    QStringLiteral("Please close and re-open Quorvel Remote in order for this change to take affect."));
        if (size.choose(QString::number(level)))
            m_checkedScreenSize = level;
        break;
    case mainwindow::ScreenSizeAction::Apply:
        applyScreenSize(level, true);
        break;
    }
    // The item checked itself when clicked; the marks show the size in force.
    size.check(QString::number(m_checkedScreenSize));
}

void TForm1::applyScreenSize(int level, bool withMessages)
{
    trace(QStringLiteral("applyScreenSize %1").arg(level));
    if (withMessages && m_hooks.releaseEditedRecord && !m_hooks.releaseEditedRecord())
        return; // the record being edited stays, and so does the size
    const bool at120 = screenDpi() == 120;
    const mainwindow::ScreenScale scale = mainwindow::screenScale(level, at120);
    scaleContent(scale.numerator, scale.denominator);

    QFont figures(QStringLiteral("Courier New"), 9, QFont::Bold);
    figures.setStyleHint(QFont::Monospace);
    for (QWidget* w : std::initializer_list<QWidget*>{Hours, Rate, Amount, BillableHours, BillableRate, BillableAmount})
        w->setFont(figures);
    // Lookup lists one point smaller than their field.
    for (TComboBoxPlus* c : {EmpCode, EmpName, ClientCode, ClientName, CaseSuffix, AltId, GroupCode, GroupDescription,
                             NarrativeCodes, NarrativeDescs, BillEmpCode, BillEmpName}) {
        QFont f = c->font();
        f.setPointSizeF(qMax(1.0, f.pointSizeF() - 1));
        if (QWidget* list = c->listView())
            list->setFont(f);
    }
    // The batch list: taller rows, four of them (the header and three transactions).
    BatchListGrid->setRowHeightPixels(BatchListGrid->rowHeightPixels() + scale.rowGrowth);
    BatchListGrid->showDataRows(3);

    // The receivables grid lays itself out again for the new size.
    if (m_hooks.initAccountsReceivable)
        m_hooks.initAccountsReceivable();
    resize(m_content->width(), m_content->height() + menuBar()->sizeHint().height());
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - frameGeometry().center() + pos());
    DesignWidth = m_content->width();
    DesignHeight = m_content->height();
    ScreenSizeLevel = level;

    if (withMessages) {
        if (m_hooks.reopenEditedRecord)
            m_hooks.reopenEditedRecord();
        settings::ChoiceOption& size = choice(QStringLiteral("RemFormSize"));
        size.choose(QString::number(level)); // a refusal has said so; the size applies for this run
        captionDefaultItem(QStringLiteral("Reset to &default"));
    }
    m_checkedScreenSize = level;
}

void TForm1::scaleContent(int numerator, int denominator)
{
    const auto scaled = [=](int v) { return v * numerator / denominator; };
    const auto scaleFont = [=](QWidget* w) {
        QFont f = w->font();
        if (f.pointSizeF() > 0)
            f.setPointSizeF(f.pointSizeF() * numerator / denominator);
        else
            f.setPixelSize(f.pixelSize() * numerator / denominator);
        w->setFont(f);
    };
    for (QWidget* w : m_content->findChildren<QWidget*>()) {
        if (!w->property("qvwPlaced").toBool())
            continue;
        const QRect g = w->geometry();
        w->setGeometry(scaled(g.x()), scaled(g.y()), scaled(g.width()), scaled(g.height()));
        if (w->testAttribute(Qt::WA_SetFont))
            scaleFont(w);
    }
    scaleFont(m_content);
    m_content->resize(scaled(m_content->width()), scaled(m_content->height()));
}

void TForm1::captionDefaultItem(const QString& caption)
{
    if (QAction* a = action(QStringLiteral("Resettodefault1")))
        a->setText(caption);
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (!m_scroll || DesignWidth <= 0)
        return;
    // The bars appear only while the window is smaller than its design.
    const QSize client = m_scroll->size();
    m_scroll->setHorizontalScrollBarPolicy(client.width() < DesignWidth ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(client.height() < DesignHeight ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

// ---- close and destruction --------------------------------------------------------------

void TForm1::closeEvent(QCloseEvent* event)
{
    trace(QStringLiteral("FormClose"));
    if (!AutoShutdownInProgress && WarnOnExitOn()) {
        if (!askYesNo(QStringLiteral("Exit Quorvel Remote?"))) {
            event->ignore();
            QWidget* field = caseSelectionField();
            if (field && field->isEnabled())
                field->setFocus();
            return;
        }
    }
    if (m_dataMod) {
        // A table that refuses to close keeps the program open, without a word.
        try {
            for (TitanTable* t : {&m_dataMod->Batch_, &m_dataMod->BatchDesc_, &m_dataMod->Batch2_, &m_dataMod->BatchDesc2_})
                if (t->active())
                    t->setActive(false);
        } catch (const Abort&) {
            event->ignore();
            return;
        }
    }
    if (optionOn(QStringLiteral("AutoBackup")) && m_hooks.runBackup)
        m_hooks.runBackup();
    event->accept();
}

void TForm1::endSession()
{
    if (m_destroyed || !isVisible())
        return; // closed already: its close steps ran
    trace(QStringLiteral("endSession"));
    AutoShutdownInProgress = true;
    // A dialog waiting for an answer is answered as if cancelled; the loop it runs ends.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
        if (QApplication::activeModalWidget() == modal)
            break;
    }
    close();
}

void TForm1::FormDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    trace(QStringLiteral("FormDestroy"));
    Timer->stop();
    guarded([] { CloseAllRecordFiles(); });
    if (Diagnostics::noteRateFileClosing())
        QGuiApplication::clipboard()->setText(QStringLiteral("About to close YEMRT and YGRATE"));
    if (m_hooks.closeRateFiles)
        guarded(m_hooks.closeRateFiles);
    if (m_workstationRegistered && m_hooks.unregisterWorkstation)
        guarded(m_hooks.unregisterWorkstation);
    if (m_created && m_hooks.saveRecentList)
        guarded(m_hooks.saveRecentList);
    if (m_workstationRegistered && m_hooks.finishUnregistration)
        guarded(m_hooks.finishUnregistration);
}

} // namespace qvw
