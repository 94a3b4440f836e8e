/*
 * Copies, moves and deletes record files through a recman engine, passing paths in
 * QFile::encodeName form and returning its status; setRecordFileOpsEngine swaps in another engine,
 * nullptr restores recman::engine().
 */
#include "data/RecordFileOps.h"

#include "recman/RecordManager.h"

#include <QFile>

namespace qvw {

namespace {

std::string native(const QString& path) { return QFile::encodeName(path).toStdString(); }

recman::Engine* g_engine = nullptr;

// Read on every call, so a swap applies at once.
recman::Engine& ops() { return g_engine ? *g_engine : recman::engine(); }

} // namespace

int copyRecordFile(const QString& from, const QString& to, bool replace)
{
    return ops().copy(native(from), native(to), replace);
}

int moveRecordFile(const QString& from, const QString& to, bool replace)
{
    return ops().move(native(from), native(to), replace);
}

int deleteRecordFile(const QString& path) { return ops().remove(native(path)); }

void setRecordFileOpsEngine(recman::Engine* engine) { g_engine = engine; }

recman::Engine& recordFileOpsEngine() { return ops(); }

} // namespace qvw
