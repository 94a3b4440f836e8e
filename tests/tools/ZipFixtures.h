// Small zip archives for the tests of the unzip program and of restoring validation
// files: named entries with given contents, including the kinds an archive must never be
// allowed to write (names that climb out or are absolute, symbolic links), and archives
// damaged on purpose.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <zip.h>

namespace qvw::test {

struct ZipEntry {
    enum class Kind {
        File,   // a plain file
        Link,   // a symbolic link whose target is `data`
        Folder, // a folder entry ("name/")
        Fifo,   // a named pipe
    };
    std::string name;
    QByteArray data;
    Kind kind = Kind::File;
    bool stored = false; // kept uncompressed, so a byte of `data` can be found in the archive
};

// Writes the archive; false when libzip refused.
inline bool writeZip(const QString& path, const std::vector<ZipEntry>& entries)
{
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!za)
        return false;
    for (const ZipEntry& e : entries) {
        zip_int64_t index = -1;
        if (e.kind == ZipEntry::Kind::Folder) {
            index = zip_dir_add(za, e.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // The buffer is copied (freep 0 keeps ownership with the caller until close).
            zip_source_t* src = zip_source_buffer(za, e.data.constData(), static_cast<zip_uint64_t>(e.data.size()), 0);
            index = src ? zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
            if (index < 0 && src)
                zip_source_free(src);
        }
        if (index < 0) {
            zip_discard(za);
            return false;
        }
        const auto i = static_cast<zip_uint64_t>(index);
        if (e.stored)
            zip_set_file_compression(za, i, ZIP_CM_STORE, 0);
        mode_t mode = 0;
        switch (e.kind) {
        case ZipEntry::Kind::File:
            mode = S_IFREG | 0644;
            break;
        case ZipEntry::Kind::Link:
            mode = S_IFLNK | 0777;
            break;
        case ZipEntry::Kind::Folder:
            mode = S_IFDIR | 0755;
            break;
        case ZipEntry::Kind::Fifo:
            mode = S_IFIFO | 0644;
            break;
        }
        zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_UNIX, static_cast<zip_uint32_t>(mode) << 16);
    }
    return zip_close(za) == 0;
}

// An archive of files from a folder, under the names given (each read from the folder).
inline bool writeZipOfFiles(const QString& path, const QString& folder, const QStringList& names)
{
    std::vector<ZipEntry> entries;
    for (const QString& name : names) {
        QFile f(folder + QLatin1Char('/') + name);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        entries.push_back({name.toStdString(), f.readAll()});
    }
    return writeZip(path, entries);
}

// Cuts the file down to `keep` bytes.
inline bool truncateFile(const QString& path, qint64 keep)
{
    QFile f(path);
    return f.resize(keep);
}

} // namespace qvw::test
