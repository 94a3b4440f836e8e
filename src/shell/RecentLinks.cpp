// The recently used list on the main window; see RecentLinks.h.
#include "shell/RecentLinks.h"

#include "data/DataLocations.h"
#include "data/QVWDataModU.h"
#include "entry/ComboBoxPlusU.h"
#include "entry/QVNumericSpinEditU.h"
#include "shell/EntryLinks.h"
#include "shell/QVWREMU.h"
#include "shell/Settings.h"
#include "shell/Startup.h"
#include "time/RecentU.h"
#include "users/RemoteUsers.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <memory>

namespace qvw {

using timeaids::RecentList;
using timeaids::RecentMatter;
using timeaids::RecentSort;
using timeaids::TRecentF;

namespace {

// Returns an empty path when the data folder is blank or only spaces. An empty path makes
// loadRecentList clear the list and saveRecentList skip the write. Otherwise it is the list file
// for the workstation id that ownWorkstationId gives, inside the data folder.
QString recentPath()
{
    const ShellState& shell = shellState();
    if (shell.DataDir.trimmed().isEmpty())
        return {};
    return RecentList::filePath(shell.DataDir, ownWorkstationId(shell.WorkstationId));
}

// Maps the stored sort column to the window's sort: 2 is case description and 1 is client name.
// Every other value, 0 and any unknown or negative number included, falls to client code.
RecentSort sortOf(int column)
{
    switch (column) {
    case 2:
        return RecentSort::CaseDescription;
    case 1:
        return RecentSort::ClientName;
    default:
        break;
    }
    return RecentSort::ClientCode;
}

} // namespace

// The screen is cleared first, and processEvents lets the events that the clearing posted run
// before the saved matter goes in. The values are written into the entry state before showScreen
// runs, and into the fields after it.
void EntryLinks::takeRecentMatter(const QString& clientCode, const QString& clientName, const QString& caseSuffix,
                                  const QString& caseDescription, const QString& altId, const QString& caseMark)
{
    ClearBitBtnClick(false);
    QApplication::processEvents();
    entry::EntryState& s = m_state;
    s.ClientCode = clientCode;
    s.ClientName = clientName;
    s.CaseSuffix = caseSuffix;
    s.LabelCaseDesc = caseDescription;
    s.AltId = altId;
    s.LabelDummyReceptor = caseMark;
    showScreen();
    // The values are taken as they were when saved: no field rule runs for them.
    m_main.ClientCode->setText(clientCode);
    m_main.ClientName->setText(clientName);
    m_main.CaseSuffix->setText(caseSuffix);
    m_main.AltId->setText(altId);
    m_main.LabelCaseDesc->setText(caseDescription);
    m_main.LabelDummyReceptor->setText(caseMark);
    // The stored values keep their padding: the fields show them from their start.
    for (QLineEdit* field : std::initializer_list<QLineEdit*>{m_main.ClientCode, m_main.ClientName, m_main.CaseSuffix,
                                                             m_main.AltId})
        field->setCursorPosition(0);
}

// Does nothing until the first activation has loaded the list. Saves made before then add no
// matter to it.
void updateRecentList(RecentLink& link, const entry::EntryState& s)
{
    if (!link.created)
        return;
    link.list.update({s.ClientCode, s.ClientName, s.CaseSuffix, s.LabelCaseDesc, s.AltId, s.LabelDummyReceptor});
}

// window is a QPointer, so once the window is gone it reads null and the click does nothing.
// ventiAtStart is passed on every show, not only the first.
void SpeedButtonRecentClick(RecentLink& link)
{
    TRecentF* w = link.window;
    if (!w)
        return;
    w->setVentiAtStart(link.ventiAtStart);
    w->show();
    w->raise();
    w->activateWindow();
}

// created is set before the load, so from here on new transactions' saves update the list and the
// destruction writes it back. ventiAtStart holds only for screen size level 3.
void loadRecentList(RecentLink& link, const TForm1& main)
{
    link.created = true;
    link.ventiAtStart = main.ScreenSizeLevel == 3;
    const QString path = recentPath();
    if (path.isEmpty())
        link.list.clear();
    else
        link.list.load(path);
}

// An unloaded list is never written, so an empty list from before the first activation cannot
// overwrite the file.
void saveRecentList(const RecentLink& link)
{
    if (!link.created)
        return;
    const QString path = recentPath();
    if (!path.isEmpty())
        link.list.save(path);
}

// The sort the window is destroyed with is stored under RecentSort as the number of its enum
// value.
void installRecentLinks(TForm1& main, EntryLinks& entry, RecentLink& link, TRecentF& window)
{
    link.window = &window;
    window.setSortChoice(sortOf(main.RecentSortColumn));
    window.onDestroy = [](RecentSort sort) {
        WriteSetting(QStringLiteral("RecentSort"), QString::number(static_cast<int>(sort)));
    };

    // "&OK": the screen takes the matter and the focus moves on to the first field the
    // skip options leave.
    window.chosen = [&main, &entry](const RecentMatter& m) {
        if (entry.state().viewingOtherBatch)
            return;
        entry.takeRecentMatter(m.ClientCode, m.ClientName, m.CaseSuffix, m.LabelCaseDesc, m.AltId,
                               m.LabelDummyReceptor);
        // The focus target is Rate by default, GroupCode unless SkipGroup is on, and otherwise
        // Hours unless the type is a fee with SkipHours on. Failing those, it is Description when
        // SkipRateAmt is on. Example: SkipGroup on, a fee with SkipHours on and SkipRateAmt off
        // leaves Rate.
        QWidget* next = main.Rate;
        if (!main.optionOn(QStringLiteral("SkipGroup")))
            next = main.GroupCode;
        else if (!(entry::isFee(entry.type()) && main.optionOn(QStringLiteral("SkipHours"))))
            next = main.Hours;
        else if (main.optionOn(QStringLiteral("SkipRateAmt")))
            next = main.Description;
        // The main window is activated first, since the choice was made in the separate recent
        // window.
        main.activateWindow();
        if (next && next->isEnabled())
            next->setFocus(Qt::OtherFocusReason);
    };

    // The lambdas hold a raw pointer; the link itself stays owned by the shared pointer that
    // linkRecent gives to the startup.
    RecentLink* l = &link;
    main.connectCommand(QStringLiteral("SpeedButtonRecent"), [l] { SpeedButtonRecentClick(*l); });
    // The button waits for the list of the first activation.
    main.setCommandEnabled(QStringLiteral("SpeedButtonRecent"), link.created);

    // The option's own command stores the value and flips the mark; turned on, the
    // window shows itself.
    if (QAction* item = main.action(QStringLiteral("Displayrecentdropdown1")))
        QObject::connect(item, &QAction::triggered, &window, [l, item] {
            // Only a turn to checked acts, and only while the list exists and the window is alive
            // and hidden. Turning the option off leaves an open window open.
            if (item->isChecked() && l->window && !l->window->isVisible() && l->created)
                SpeedButtonRecentClick(*l);
        });

    // A new transaction's case selection begins: the window shows itself; in Case Suffix
    // only mode it stands in for the case list.
    entry.caseSelectionEntered = [&main, &entry, l](QWidget* field) {
        // Every condition must hold: list loaded, window alive, DisplayRecent on, the case
        // selection field, no other batch in view, and the batch table inserting. Otherwise the
        // answer is false and nothing shows.
        if (!l->created || !l->window || !main.optionOn(QStringLiteral("DisplayRecent")))
            return false;
        if (field != main.caseSelectionField() || entry.state().viewingOtherBatch)
            return false;
        TQVWDataMod* dm = main.dataModule();
        if (!dm || !dm->Batch_.active() || dm->Batch_.state() != TableState::Insert)
            return false;
        if (!l->window->isVisible())
            SpeedButtonRecentClick(*l);
        // True tells the caller that the window takes the place of the case list; that happens
        // only for the Case Suffix field.
        return field == main.CaseSuffix;
    };

    // The current hooks are copied, only updateRecentList is set, and the set is put back, so
    // hooks set elsewhere stay in place.
    entry::SaveHooks hooks = entry.laterSaveHooks();
    hooks.updateRecentList = [l](const entry::EntryState& s) { updateRecentList(*l, s); };
    entry.setLaterSaveHooks(std::move(hooks));
}

void linkRecent(Startup& startup)
{
    auto link = std::make_shared<RecentLink>();
    startup.adopt(link);
    RecentLink* l = link.get();
    // The links are installed only when an EntryLinks is a direct child of the main window.
    // Without one, the window is returned unconnected.
    startup.setCreator(QStringLiteral("TRecentF"), [l](TForm1& main) -> QObject* {
        auto* window = new TRecentF(l->list);
        if (auto* entry = main.findChild<EntryLinks*>(QString(), Qt::FindDirectChildrenOnly))
            installRecentLinks(main, *entry, *l, *window);
        return window;
    });
    MainWindowHooks& h = startup.hooks();
    // With no main window instance nothing loads and the button is left as it was. After a load
    // the button is enabled, even for an empty list.
    h.loadRecentList = [l] {
        TForm1* main = TForm1::instance();
        if (!main)
            return;
        loadRecentList(*l, *main);
        main->setCommandEnabled(QStringLiteral("SpeedButtonRecent"), true);
    };
    h.saveRecentList = [l] { saveRecentList(*l); };
}

} // namespace qvw
