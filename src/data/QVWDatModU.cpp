// The inquiry views' data module: its host tables, all read-only.
#include "data/QVWDatModU.h"

#include "platform/FileNames.h"

namespace qvw {

// Gives each of the four tables its name and lists them in m_tables. Every table is then set
// read-only, so the views cannot write to the host's files.
TDM::TDM(QObject* parent)
    : QObject(parent),
      Client(QStringLiteral("Client")),
      Case(QStringLiteral("Case")),
      Bill(QStringLiteral("Bill")),
      Codes(QStringLiteral("Codes")),
      m_tables{&Client, &Case, &Bill, &Codes}
{
    setObjectName(QStringLiteral("DM"));
    // This system only reads the host's files.
    for (TitanTable* t : m_tables)
        t->setReadOnly(true);
}

TDM::~TDM() = default;

// m_masterDir is always updated, so the table-name getters use the new folder at once. An active
// table is skipped and keeps its old database directory.
void TDM::setMasterDir(const QString& dir)
{
    m_masterDir = dir;
    for (TitanTable* t : m_tables) {
        if (!t->active())
            t->setDatabaseDir(dir);
    }
}

// Each table name joins the current master directory with a fixed file specification, and the
// three getters below follow the same pattern.
QString TDM::clientTableName() const { return joinPath(m_masterDir, QStringLiteral("yclient.lf;RES:YCLIENT")); }

QString TDM::caseTableName() const { return joinPath(m_masterDir, QStringLiteral("ycase.lf;RES:YCASE")); }

QString TDM::billTableName() const { return joinPath(m_masterDir, QStringLiteral("bill.lf;RES:BILLS")); }

QString TDM::codesTableName() const { return joinPath(m_masterDir, QStringLiteral("YTable.lf;RES:Simple")); }

// Closes all four tables in m_tables order, whether or not each one was open.
void TDM::closeAll()
{
    for (TitanTable* t : m_tables)
        t->close();
}

} // namespace qvw
