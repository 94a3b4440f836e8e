// The "A&ll Users" menu on the main window: the remote users maintenance, the submenu of
// other users' batches, viewing another workstation's batch read-only and returning to
// this workstation's own batch.
//
// Viewing states:
//   1. Own batch: ViewingOtherBatch false, WorkstationId is this station's, the batch
//      tables name its files.
//   2. Another batch: ViewingOtherBatch true, WorkstationId names the viewed station,
//      OwnWorkstationId this one; the batch tables are on a private copy of the viewed
//      batch (OtherBatchSnapshot), never on its files; the entry fields, saving,
//      export and the other commands that would write a batch or this station's settings
//      are disabled; the transaction date field's warnings are off (saved).
// Only "Return to my &batch" (or Yes to the Clear button's question) leads back to 1.
#pragma once

#include "users/OtherBatchSnapshot.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

class QMenu;
class QWidget;

namespace qvw {

class EntryLinks;
class TForm1;
class TUsersF;

class OtherBatchLinks : public QObject {
    Q_OBJECT
public:
    OtherBatchLinks(TForm1& main, EntryLinks& entry, const QString& programDir);
    ~OtherBatchLinks() override;

    // "Remote &users entry and maintenance".
    void Remoteusersentryandmaintenance1Click();
    // Opening "&View another user's batch".
    void Viewanotherusersbatch1Click();
    // Fills the submenu from the users list and sets OwnUserName.
    void RebuildUsersMenu();
    // An item of the submenu.
    void ViewOtherBatch(const QString& caption);
    // "Return to my &batch".
    void Returntomybatch1Click();
    // The main window's idle step: closes a maintenance window that must close.
    void idleUsersWindowRequest();

    QMenu* usersMenu() const;

private:
    bool switchTables(const QString& batchTable, const QString& descTable);
    void setReadOnlyBrowsing(bool on);
    void leaveOtherBatch();

    TForm1& m_main;
    EntryLinks& m_entry;
    QString m_programDir;
    std::unique_ptr<OtherBatchSnapshot> m_snapshot;
    QPointer<TUsersF> m_usersWindow;
    // The transaction date field's warnings while another batch is viewed.
    struct SavedWarnings {
        QString days;
        int past = 0;
        bool pastOn = false;
        int future = 0;
        bool futureOn = false;
    } m_savedWarnings;
    // What read-only browsing disabled, to give back exactly.
    std::vector<std::pair<QPointer<QObject>, bool>> m_disabled;
};

} // namespace qvw
