// The zip command on libzip; see ArchivePack.h.
#include "ArchivePack.h"

#include "RecordFileOpen.h"

#include "data/ValidationLayouts.h"
#include "platform/FileNames.h"

#include <QFile>
#include <QFileInfo>
#include <zip.h>

namespace qvw::qvwhost {

namespace {

// Checks that `path` is a readable record file of the master file's record length.
bool checkRecordFile(const QString& path, const layout::MasterFile& master, QString& problem)
{
    std::unique_ptr<recman::RecordFile> file = openForReading(path, problem);
    if (!file)
        return false;
    // The record length comes from the file's own statistics and must equal the layout's length
    // exactly; a file with 120-byte records checked against a 128-byte layout is refused, and the
    // message names both lengths.
    recman::FileStat stat;
    if (const int status = file->stat(stat); status != recman::Ok) {
        problem = QStringLiteral("%1 cannot be read (%2).").arg(path, statusPhrase(status));
        return false;
    }
    if (stat.recordLength != master.layout->recordLength) {
        problem = QStringLiteral("%1 has %2-byte records; %3 has %4-byte records.")
                      .arg(path)
                      .arg(stat.recordLength)
                      .arg(QLatin1String(master.fileName))
                      .arg(master.layout->recordLength);
        return false;
    }
    return true;
}

// zip_strerror describes the last error recorded on the open archive, so this is called after a
// failed libzip call and before zip_discard frees `za`.
QString zipError(zip_t* za)
{
    return QString::fromLocal8Bit(zip_strerror(za));
}

} // namespace

PackResult packValidationSet(const QString& dir, const QString& archive, bool all)
{
    PackResult result;
    if (!QFileInfo(dir).isDir()) {
        result.message = QStringLiteral("%1: no such folder.").arg(dir);
        return result;
    }

    // Every file is found and checked before the archive is opened, so a missing or wrong file
    // returns before anything is created or truncated.
    QStringList paths;
    for (const layout::MasterFile& m : layout::masterFiles) {
        if (!m.restoreSet && !all)
            continue;
        const QString name = QString::fromLatin1(m.fileName);
        // A missing restore-set file ends the pack, while other files are added only with `all`
        // and only when present.
        if (!existsNoCase(dir, name)) {
            if (m.restoreSet) {
                result.message = QStringLiteral("%1 lacks %2, one of the validation files.").arg(dir, name);
                return result;
            }
            continue;
        }
        const QString path = findNoCase(dir, name);
        if (!checkRecordFile(path, m, result.message))
            return result;
        paths << path;
    }

    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!za) {
        // zip_open reports only an error code, so a temporary zip_error_t turns it into text and
        // is then released.
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        result.message = QStringLiteral("%1 cannot be created (%2).").arg(archive, QString::fromLocal8Bit(zip_error_strerror(&ze)));
        zip_error_fini(&ze);
        return result;
    }
    for (const QString& path : paths) {
        const QString name = QFileInfo(path).fileName();
        zip_source_t* src = zip_source_file(za, QFile::encodeName(path).constData(), 0, -1);
        if (!src || zip_file_add(za, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            // A source that zip_file_add rejected still belongs to the caller and is freed here;
            // once it is added, the archive owns it.
            if (src)
                zip_source_free(src);
            result.message = QStringLiteral("%1 cannot be added to %2 (%3).").arg(path, archive, zipError(za));
            zip_discard(za);
            return result;
        }
        result.files << name;
    }
    // The files are written only when zip_close runs; if it fails, `za` stays open and must be
    // discarded, and no file counts as packed.
    if (zip_close(za) < 0) {
        result.message = QStringLiteral("%1 cannot be written (%2).").arg(archive, zipError(za));
        zip_discard(za);
        result.files.clear();
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace qvw::qvwhost
