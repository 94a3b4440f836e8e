#include "data/RecordFileOps.h"

#include "recman/RecordManager.h"

#include <QFile>

namespace qvw {

namespace {

std::string native(const QString& path) { return QFile::encodeName(path).toStdString(); }

} // namespace

int copyRecordFile(const QString& from, const QString& to, bool replace)
{
    return recman::engine().copy(native(from), native(to), replace);
}

int moveRecordFile(const QString& from, const QString& to, bool replace)
{
    return recman::engine().move(native(from), native(to), replace);
}

int deleteRecordFile(const QString& path) { return recman::engine().remove(native(path)); }

} // namespace qvw
