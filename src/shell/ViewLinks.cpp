// The inquiry views in the entry program; see ViewLinks.h.
#include "shell/ViewLinks.h"

#include "batch/BatchListGrid.h"
#include "data/DataLocations.h"
#include "data/QVWDatModU.h"
#include "data/QVWDataModU.h"
#include "entry/ComboBoxPlusU.h"
#include "entry/EntryTypes.h"
#include "entry/QVDateSpinEditU.h"
#include "platform/Abort.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "shell/DelinquencyLinks.h"
#include "shell/EntryLinks.h"
#include "shell/ProgramEnd.h"
#include "shell/QVWREMU.h"
#include "shell/Startup.h"
#include "views/AllPhasU.h"
#include "views/BudgetPanels.h"
#include "views/BudgetStats.h"
#include "views/CaBudgU.h"
#include "views/CaseGridU.h"
#include "views/ClientGridU.h"
#include "views/PhaseU.h"
#include "views/ReceivablesPanel.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <memory>

namespace qvw {

namespace {

int runModal(QDialog& d) { return execModal(d); }

QRect availableScreen(const QWidget& w)
{
    const QScreen* s = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}

// A field's rectangle in the main window's coordinates.
QRect fieldRect(TForm1& main, const QWidget* field)
{
    return QRect(field->mapTo(&main, QPoint(0, 0)), field->size());
}

// The view has just closed and the window system gives the main window back its activity
// later; focus moved in an inactive window sends no focus events, so the fields' exit
// rules would not run. The main window is made active first.
void giveBackFocus(TForm1& main)
{
    if (QApplication::activeWindow() != &main)
        QApplication::setActiveWindow(&main);
}

void showFailure(const Abort& a)
{
    if (!a.message().isEmpty())
        showError(a.message());
}

// The parts of the views that live for the run.
struct ViewsLink {
    std::unique_ptr<views::BudgetStats> stats;
    QPointer<views::TPhaseF> phase;
    QPointer<views::TAllPhasF> allPhases;
    QPointer<views::TCaBudgF> budget;
    QPointer<views::BudgetPanels> panels;
    QPointer<views::ReceivablesPanel> receivables;
};

void linkBudgets(ViewsLink& v, TForm1& main, EntryLinks* entry)
{
    views::BudgetSources sources;
    sources.masterDir = [] { return shellState().MasterDir; };
    sources.forEachBatchRecord = [&main](const std::function<void(const QByteArray&)>& visit) {
        TQVWDataMod* dm = main.dataModule();
        if (!dm || !dm->Batch_.active())
            return;
        dm->Batch_.forEachRecord([&visit](const TableRecord& r) {
            visit(r.bytes());
            return true;
        });
    };
    v.stats = std::make_unique<views::BudgetStats>(std::move(sources));
    if (!v.phase || !v.allPhases || !v.budget)
        return;

    views::BudgetPanels::Sources s;
    s.entry = [entry] {
        views::BudgetPanels::EntryValues e;
        if (entry) {
            e.client = entry->state().ClientCode;
            e.caseSuffix = entry->state().CaseSuffix;
            e.groupCode = entry->state().GroupCode;
        }
        return e;
    };
    s.delinquentShown = [&main] { return !main.LabelDelinquent->isHidden(); };
    s.mainFrame = [&main] { return main.geometry(); };
    s.caseSuffixField = [&main] { return fieldRect(main, main.CaseSuffix); };
    s.clientNameField = [&main] { return fieldRect(main, main.ClientName); };
    s.dateField = [&main] { return fieldRect(main, main.DateEdit); };
    s.runModal = runModal;
    // The panels go with the budget window, the last of the three to be made.
    v.panels = new views::BudgetPanels(*v.phase, *v.budget, *v.allPhases, *v.stats, std::move(s), v.budget);
    if (!entry)
        return;
    QPointer<views::BudgetPanels> panels = v.panels;
    entry::EntryHooks& hooks = entry->ruleHooks();
    hooks.refreshPhaseAndBudget = [panels] {
        if (panels)
            panels->RefreshPhaseAndBudget();
    };
    hooks.hidePhaseAndBudget = [panels] {
        if (panels)
            panels->HidePhaseAndBudget();
    };
    // After a new transaction is saved: the figures of a fee with a grouping code count
    // it now; anything else hides the windows.
    entry::SaveHooks later = entry->laterSaveHooks();
    later.refreshPhaseStatistics = [panels](const entry::EntryState& st) {
        if (!panels)
            return;
        if (entry::isFee(st.type) && !st.GroupCode.trimmed().isEmpty() && shellState().ValidationOn)
            panels->RefreshPhaseAndBudget();
        else
            panels->HidePhaseAndBudget();
    };
    entry->setLaterSaveHooks(std::move(later));
}

void linkReceivables(ViewsLink& v, TForm1& main, TDM& dm, EntryLinks* entry)
{
    views::ReceivablesPanel::Parts parts{main.ARGrid, main.AROn, main.AROff, main.BatchListGrid};
    views::ReceivablesPanel::Sources s;
    s.currentCase = [entry, &main](QString& client, QString& caseSuffix) {
        if (entry) {
            client = entry->state().ClientCode;
            caseSuffix = entry->state().CaseSuffix;
        } else {
            client = main.ClientCode->text();
            caseSuffix = main.CaseSuffix->text();
        }
    };
    s.masterDir = [] { return shellState().MasterDir; };
    s.autoShow = [&main] { return main.optionOn(QStringLiteral("AutoShowAR")); };
    s.highlightColour = [&main] { return main.HighlightColour; };
    s.largerScreen = [&main] { return main.ScreenSizeLevel > 0 || TForm1::screenDpi() == 120; };
    s.today = [] { return clock().now().date(); };
    // The grid's figures go with the data module whose billing table they read.
    v.receivables = new views::ReceivablesPanel(parts, dm, std::move(s), &dm);
    QPointer<views::ReceivablesPanel> receivables = v.receivables;
    // Shown: laid out and reset with the switches off; a new screen size: laid out again.
    main.hooks().initAccountsReceivable = [receivables, &main] {
        if (!receivables)
            return;
        receivables->LayoutARGrid();
        if (!main.shownForUse())
            receivables->ResetARGrid(true);
    };
    if (!entry)
        return;
    entry->ruleHooks().refreshReceivables = [receivables] {
        if (receivables)
            receivables->ResetARGrid(true);
    };
    entry->ruleHooks().enableReceivables = [receivables] {
        if (receivables)
            receivables->caseFound();
    };
}

void linkAll(Startup& startup, ViewsLink& v, TForm1& main)
{
    auto* entry = main.findChild<EntryLinks*>(QString(), Qt::FindDirectChildrenOnly);
    linkBudgets(v, main, entry);
    auto* dm = qobject_cast<TDM*>(startup.object(QStringLiteral("TDM")));
    if (!dm)
        return;
    linkReceivables(v, main, *dm, entry);
    if (entry)
        installDelinquencyLinks(main, *entry, dm->Bill);
    main.connectCommand(QStringLiteral("ClientView1"), [&main, dm] { ClientView1Click(main, *dm); });
    main.connectCommand(QStringLiteral("CaseView1"), [&main, dm] { CaseView1Click(main, *dm); });
}

} // namespace

void ClientView1Click(TForm1& main, TDM& dm)
{
    const QString master = shellState().MasterDir;
    if (master.trimmed().isEmpty())
        return;
    QString code;
    {
        views::TClientGridF form(dm, &main);
        form.setModalRunner(runModal);
        form.applyScreenSize(main.ScreenSizeLevel);
        try {
            form.start(master, main.ClientCode->text());
        } catch (const Abort& a) {
            showFailure(a);
            return;
        }
        form.placeNear(main.frameGeometry(), 18, 12, availableScreen(main));
        execModal(form);
        code = form.resultClientCode();
    }
    main.ClientCode->setText(code);
    giveBackFocus(main);
    if (main.ClientCode->isEnabled())
        main.ClientCode->setFocus(Qt::OtherFocusReason);
}

void CaseView1Click(TForm1& main, TDM& dm)
{
    const QString master = shellState().MasterDir;
    if (master.trimmed().isEmpty())
        return;
    QString client;
    QString suffix;
    {
        views::TCaseGridF form(dm, &main);
        form.setModalRunner(runModal);
        form.applyScreenSize(main.ScreenSizeLevel);
        const QString typed = main.CaseSuffix->text().trimmed();
        try {
            form.start(master, main.ClientCode->text(), typed.isEmpty() ? QString() : typed.rightJustified(7),
                       main.optionOn(QStringLiteral("HideClosedCases")));
        } catch (const Abort& a) {
            showFailure(a);
            return;
        }
        form.placeNear(main.frameGeometry(), 15, 12, availableScreen(main));
        execModal(form);
        client = form.resultClientCode();
        suffix = form.resultCaseSuffix();
    }
    // The client first: its exit rules reset the case fields when the client changed,
    // which would take the chosen case suffix away again, so the suffix goes in once the
    // focus has passed on to the case field.
    main.ClientCode->setText(client);
    giveBackFocus(main);
    if (main.ClientCode->isEnabled())
        main.ClientCode->setFocus(Qt::OtherFocusReason);
    if (main.CaseSuffix->isEnabled())
        main.CaseSuffix->setFocus(Qt::OtherFocusReason);
    main.CaseSuffix->setText(suffix);
}

void linkViews(Startup& startup)
{
    auto link = std::make_shared<ViewsLink>();
    startup.adopt(link);
    ViewsLink* v = link.get();
    startup.setCreator(QStringLiteral("TPhaseF"), [v](TForm1& main) -> QObject* {
        v->phase = new views::TPhaseF(&main);
        return v->phase;
    });
    startup.setCreator(QStringLiteral("TAllPhasF"), [v](TForm1& main) -> QObject* {
        v->allPhases = new views::TAllPhasF(&main);
        return v->allPhases;
    });
    // The last of the views' windows: everything they need exists once it is made.
    startup.setCreator(QStringLiteral("TCaBudgF"), [v, &startup](TForm1& main) -> QObject* {
        v->budget = new views::TCaBudgF(&main);
        linkAll(startup, *v, main);
        return v->budget;
    });
}

} // namespace qvw
