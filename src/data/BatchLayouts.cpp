// The record-manager definitions of the batch templates, built from the layout tables so
// the templates, the resources and the code that reads the records cannot disagree.
#include "data/BatchLayouts.h"

#include "platform/FileNames.h"

#include <QFile>

#include <span>

namespace qvw::layout {

namespace {

recman::FileDefinition definitionOf(const FileLayout& file, std::span<const recman::KeySegment> keys)
{
    recman::FileDefinition def;
    def.recordLength = file.recordLength;
    def.segments.assign(keys.begin(), keys.end());
    return def;
}

} // namespace

recman::FileDefinition batchFileDefinition() { return definitionOf(RemBatch::file, RemBatch::keys); }

recman::FileDefinition descFileDefinition() { return definitionOf(RemBatchD::file, RemBatchD::keys); }

int createBatchTemplates(const QString& dir, QString* failedFile)
{
    const struct {
        const FileLayout& file;
        recman::FileDefinition def;
    } templates[] = {
        {RemBatch::file, batchFileDefinition()},
        {RemBatchD::file, descFileDefinition()},
    };
    for (const auto& t : templates) {
        const QString path = joinPath(dir, QString::fromLatin1(t.file.fileName));
        const int status = recman::engine().create(QFile::encodeName(path).toStdString(), t.def, false);
        if (status != recman::Ok) {
            if (failedFile)
                *failedFile = path;
            return status;
        }
    }
    return recman::Ok;
}

} // namespace qvw::layout
