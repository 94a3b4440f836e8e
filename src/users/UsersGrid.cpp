// The maintenance window's rows; see UsersGrid.h.
#include "users/UsersGrid.h"

#include <algorithm>
#include <utility>

namespace qvw {

namespace {

// Builds the fixed-width text of the "%2s%-39.39s%2s%-39.39s%1s" layout: IDs and wall
// right-aligned, names left-aligned, each cut to its width, so ID "A" becomes " A" and sorts
// before "AB".
QString sortKey(const UsersGridRow& r)
{
    const auto right = [](const QString& s, int n) { return s.left(n).rightJustified(n, QLatin1Char(' ')); };
    const auto left = [](const QString& s, int n) { return s.left(n).leftJustified(n, QLatin1Char(' ')); };
    return right(r.id, 2) + left(r.name, 39) + right(r.fileId, 2) + left(r.fileName, 39) + right(r.wall, 1);
}

} // namespace

void UsersGrid::fill(const QStringList& entries)
{
    m_rows.clear();
    for (const QString& e : entries) {
        UsersGridRow r;
        r.id = entryId(e);
        r.name = entryName(e).trimmed();
        // The hidden cells keep the ID and name as read, so they are not changed when the visible
        // cells are edited later.
        r.fileId = r.id;
        r.fileName = r.name;
        r.wall = entryEthicalWall(e).trimmed();
        m_rows.push_back(r);
    }
    // An empty list still leaves one empty row, which hasUsers reports as no users.
    if (m_rows.empty())
        m_rows.resize(1);
}

void UsersGrid::showUnreadable()
{
    m_rows.clear();
    m_rows.resize(1);
    // Only the name cell is set; the ID stays empty, so the row counts as empty and hasUsers is
    // false.
    m_rows.front().name = QStringLiteral("File may not be accessed at this time.");
}

bool UsersGrid::ethicalWallViolation(const QString& ownId) const
{
    return std::any_of(m_rows.begin(), m_rows.end(),
                       [&](const UsersGridRow& r) { return r.id == ownId && !r.wall.trimmed().isEmpty(); });
}

int UsersGrid::rowWithId(const QString& id, int except) const
{
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i)
        if (i != except && !m_rows[i].empty() && m_rows[i].id == id)
            return i;
    return -1;
}

QString UsersGrid::add(const QString& id, const QString& name, const QString& wall)
{
    if (rowWithId(id) >= 0)
        return id + QStringLiteral(" already in use!");
    // Reuses an empty row, such as the placeholder row of an empty list, before appending.
    auto it = std::find_if(m_rows.begin(), m_rows.end(), [](const UsersGridRow& r) { return r.empty(); });
    if (it == m_rows.end())
        it = m_rows.insert(m_rows.end(), UsersGridRow{});
    *it = UsersGridRow{id, name, QString(), QStringLiteral("add"), wall};
    resort();
    return QString();
}

QString UsersGrid::modify(int row, const QString& id, const QString& name, const QString& wall)
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return QString();
    if (rowWithId(id, row) >= 0)
        return id + QStringLiteral(" already in use!");
    UsersGridRow& r = m_rows[row];
    r.id = id;
    r.name = name;
    r.wall = wall;
    resort();
    return QString();
}

void UsersGrid::remove(int row)
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    // Clearing only the ID makes the row empty; resort then drops it.
    m_rows[row].id.clear();
    resort();
}

void UsersGrid::resort()
{
    std::vector<std::pair<QString, UsersGridRow>> keyed;
    for (const UsersGridRow& r : m_rows)
        if (!r.empty())
            keyed.emplace_back(sortKey(r), r);
    // Stable, so rows with equal keys keep their order; the keys are compared as QString code
    // units.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    m_rows.clear();
    for (auto& [key, row] : keyed)
        m_rows.push_back(std::move(row));
    if (m_rows.empty())
        m_rows.resize(1);
}

std::vector<UserRow> UsersGrid::rowsToWrite() const
{
    std::vector<UserRow> out;
    for (const UsersGridRow& r : m_rows) {
        // After resort, empty rows can only be the single trailing placeholder, so stopping here
        // loses no user.
        if (r.empty())
            break;
        out.push_back(UserRow{r.id, r.name, r.wall});
    }
    return out;
}

} // namespace qvw
