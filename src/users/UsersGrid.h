// The rows of the remote users maintenance window, kept apart from the window so the
// rules can be tested on their own. Each row has the five cells of the window's grid:
//   0 ID, 1 name, 2 the ID as read from the file, 3 the name as read (or "add" for a row
//   added since the window opened), 4 the ethical-wall character.
// A row without an ID is an empty row; after any change the rows are sorted and the empty
// ones dropped, leaving one empty row when no user is left.
#pragma once

#include "users/RemoteUsers.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace qvw {

struct UsersGridRow {
    QString id;
    QString name;
    QString fileId;
    QString fileName;
    QString wall;
    bool empty() const { return id.trimmed().isEmpty(); }
};

class UsersGrid {
public:
    UsersGrid() { m_rows.resize(1); }

    // One row per entry of ReadUsersList, in list order (names trimmed); one empty row
    // when the list is empty.
    void fill(const QStringList& entries);
    // "File may not be accessed at this time." in the first name cell (a failed read).
    void showUnreadable();

    const std::vector<UsersGridRow>& rows() const { return m_rows; }
    bool hasUsers() const { return !m_rows.empty() && !m_rows.front().empty(); }

    // True when a row with ID `ownId` has an ethical-wall character.
    bool ethicalWallViolation(const QString& ownId) const;

    // Adds a user to the first empty row (or a new last row) with "add" as its file name
    // and re-sorts. Refused with ID + " already in use!" when the ID is listed; the
    // message, or empty when added.
    QString add(const QString& id, const QString& name, const QString& wall);
    // Gives row `row` a new ID, name and wall and re-sorts; refused with
    // ID + " already in use!" when another row has the ID.
    QString modify(int row, const QString& id, const QString& name, const QString& wall);
    // Empties row `row`'s ID and re-sorts.
    void remove(int row);
    // The rows with an ID, sorted as the text "%2s%-39.39s%2s%-39.39s%1s" of their cells.
    void resort();

    // The rows to write: from the first up to the first row without an ID.
    std::vector<UserRow> rowsToWrite() const;

private:
    int rowWithId(const QString& id, int except = -1) const;

    std::vector<UsersGridRow> m_rows;
};

} // namespace qvw
