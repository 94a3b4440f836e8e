// Lookups over the master validation file set. The checks below keep the layouts of this
// unit whole at compile time: fields without gaps that fill the record exactly, and keys
// that lie inside the record.
#include "data/ValidationLayouts.h"

namespace qvw::layout {

namespace {

constexpr bool fillsRecord(const FileLayout& file)
{
    int next = 1;
    for (const Field& f : file.fields) {
        if (f.position != next || f.length <= 0)
            return false;
        next = f.end();
    }
    return next == file.recordLength + 1;
}

constexpr bool keysInside(const MasterFile& m)
{
    if (m.keys.empty() || !m.keys.front().autoincrement || m.keys.front().length != 4)
        return false;
    for (const recman::KeySegment& s : m.keys)
        if (s.position < 1 || s.length <= 0 || s.position + s.length > m.layout->recordLength + 1)
            return false;
    return true;
}

constexpr bool allKeysInside()
{
    for (const MasterFile& m : masterFiles)
        if (!keysInside(m))
            return false;
    return true;
}

static_assert(fillsRecord(YEmrt::file));
static_assert(fillsRecord(YGrate::file));
static_assert(fillsRecord(BPhases::file));
static_assert(fillsRecord(Note::file));
static_assert(allKeysInside());

} // namespace

const MasterFile* masterFile(const QString& fileName)
{
    for (const MasterFile& m : masterFiles)
        if (fileName.compare(QLatin1String(m.fileName), Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}

recman::FileDefinition fileDefinition(const MasterFile& file)
{
    recman::FileDefinition def;
    def.recordLength = file.layout->recordLength;
    def.segments.assign(file.keys.begin(), file.keys.end());
    return def;
}

} // namespace qvw::layout
