// The extraction of pkunzip; see Unzip.h. Every entry is checked before anything is
// written, then each file is written relative to an open folder descriptor (never through
// a path that a link could redirect) under a temporary name and renamed into place.
#include "Unzip.h"

#include "platform/FileSystem.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fnmatch.h>
#include <memory>
#include <ostream>
#include <random>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

namespace qvw::pkunzip {

namespace {

// Deleter for the archive handle: zip_discard closes it without writing any change back, which
// suits an archive opened read-only.
struct ZipDiscard {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Archive = std::unique_ptr<zip_t, ZipDiscard>;

struct ZipFileClose {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using ArchiveFile = std::unique_ptr<zip_file_t, ZipFileClose>;

// Owns one file descriptor and closes it when destroyed; -1 means none. It can be moved but not
// copied, so each descriptor is closed once.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        reset(std::exchange(other.m_fd, -1));
        return *this;
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // The descriptor held until now is closed before the new one is taken; reset() with no
    // argument just closes.
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    // Closes now and reports whether the close succeeded.
    bool close()
    {
        // The descriptor is released before closing, so it is never closed twice even if close
        // fails; an empty Descriptor reports success.
        const int fd = std::exchange(m_fd, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd = -1;
};

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// The name's parts between separators, without empty and "." parts.
std::vector<std::string> nameParts(const std::string& name)
{
    // For example "a//./b\\c" gives {"a", "b", "c"}. A ".." part would be kept, but survey() has
    // already refused such names through unsafeNameReason().
    std::vector<std::string> parts;
    std::string part;
    auto flush = [&] {
        if (!part.empty() && part != ".")
            parts.push_back(part);
        part.clear();
    };
    for (const char c : name) {
        if (isSeparator(c))
            flush();
        else
            part += c;
    }
    flush();
    return parts;
}

struct Entry {
    zip_uint64_t index = 0;
    std::string name;
    std::vector<std::string> parts;
    std::uint64_t size = 0;
    time_t mtime = 0;
    bool hasMtime = false;
    bool stored = false; // not compressed ("Extracting" rather than "Inflating")
};

// No patterns selects every entry. Otherwise a pattern may match the whole name or only its last
// part, ignoring case, so "*.txt" picks "docs/READ.TXT". e.parts must not be empty; survey() skips
// entries without parts before calling this.
bool matches(const std::vector<std::string>& patterns, const Entry& e)
{
    if (patterns.empty())
        return true;
    for (const std::string& p : patterns)
        if (::fnmatch(p.c_str(), e.name.c_str(), FNM_CASEFOLD) == 0
            || ::fnmatch(p.c_str(), e.parts.back().c_str(), FNM_CASEFOLD) == 0)
            return true;
    return false;
}

// Checks only the first four bytes against the zip local file header signature; a file that cannot
// be opened or read counts as no zip.
bool startsLikeAZip(const std::string& path)
{
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    char head[4] = {};
    return fd.valid() && ::read(fd.get(), head, 4) == 4 && std::memcmp(head, "PK\x03\x04", 4) == 0;
}

// The exit code of an archive that libzip could not open.
int openFailureCode(int zipError, const std::string& path)
{
    // Maps libzip's open error onto the program's exit codes; any error not listed counts as a
    // severe zip error.
    switch (zipError) {
    case ZIP_ER_NOENT:
    case ZIP_ER_OPEN:
        return ArchiveNotFound;
    case ZIP_ER_MEMORY:
        return NoMemory;
    case ZIP_ER_EOF:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
        return UnexpectedEof;
    case ZIP_ER_NOZIP:
        // The archive's end record is missing: a file that begins as a zip archive was
        // cut short, anything else is no zip archive at all.
        return startsLikeAZip(path) ? UnexpectedEof : SevereZipError;
    default:
        return SevereZipError;
    }
}

// The exit code of a failure while reading an entry's data, and whether the extraction
// may go on with the next entry.
std::pair<int, bool> readFailureCode(int zipError)
{
    // A CRC mismatch is the only read failure that lets extraction go on: that file is left out
    // with a Warning. Every other failure stops the run.
    switch (zipError) {
    case ZIP_ER_CRC:
        return {Warning, true};
    case ZIP_ER_EOF:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
        return {UnexpectedEof, false};
    case ZIP_ER_MEMORY:
        return {NoMemory, false};
    default:
        return {SevereZipError, false};
    }
}

// A full disk or an exceeded quota gives DiskFull; every other write failure gives ZipError.
int writeFailureCode(int err) { return err == ENOSPC || err == EDQUOT ? DiskFull : ZipError; }

std::string systemText(int err) { return std::strerror(err); }

std::string temporaryName()
{
    // One generator, seeded once per process, serves every call. The 12 hex digits come from the
    // low 48 bits, four bits per digit, and the leading dot keeps the temporary file hidden.
    static std::mt19937_64 random{std::random_device{}()};
    static const char hex[] = "0123456789abcdef";
    std::string name = ".pkunzip-";
    std::uint64_t bits = random();
    for (int i = 0; i < 12; ++i, bits >>= 4)
        name += hex[bits & 15];
    return name;
}

bool writeAll(int fd, const char* data, std::size_t size, int& err)
{
    // ::write may write less than asked, so the loop goes on from where it stopped. A write
    // interrupted by a signal is retried; any other failure puts errno into `err` and returns
    // false.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// survey() must run before extractAll(), because only survey() fills m_files. The archive handle
// and the target descriptor are borrowed: extract() owns them and keeps them open while the
// Extraction is used.
class Extraction {
public:
    Extraction(zip_t* za, int targetFd, std::string target, const Options& options, std::ostream& out,
               std::ostream& err)
        : m_za(za), m_targetFd(targetFd), m_target(std::move(target)), m_options(options), m_out(out), m_err(err)
    {
    }

    // Reads and checks every entry; false (with m_code set) when the archive is refused.
    bool survey();
    // Writes the chosen files; returns the exit code.
    int extractAll();
    // The exit code of a refused archive (survey() said why).
    int refusal() const { return m_code; }

private:
    // With no stop flag given, extraction is never stopped.
    bool stopped() const { return m_options.stop && *m_options.stop != 0; }
    // Returns false so that survey() can end with `return refuse(...)`; the message says that
    // nothing was written.
    bool refuse(int code, const std::string& why)
    {
        m_err << "pkunzip: " << why << "; nothing was extracted.\n";
        m_code = code;
        return false;
    }
    // The folder of an entry (created with -d), opened without following links.
    bool openFolder(const Entry& e, Descriptor& folder, std::string& folderPath);
    // One file; returns Done, Warning (left out, go on) or the code that stops.
    int extractOne(const Entry& e);

    zip_t* m_za;
    int m_targetFd;
    std::string m_target;
    const Options& m_options;
    std::ostream& m_out;
    std::ostream& m_err;
    std::vector<Entry> m_files;
    int m_code = Done;
};

bool Extraction::survey()
{
    // The entry count is checked against maxEntries before any entry is read.
    const zip_int64_t count = zip_get_num_entries(m_za, 0);
    if (count < 0)
        return refuse(SevereZipError, "the archive's directory cannot be read");
    if (static_cast<std::uint64_t>(count) > m_options.maxEntries)
        return refuse(SevereZipError, "the archive holds " + std::to_string(count) + " entries, more than the "
                                          + std::to_string(m_options.maxEntries) + " allowed");
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(m_za, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
            return refuse(SevereZipError, "entry " + std::to_string(i + 1) + " of the archive is damaged");
        const std::string name = st.name;
        // Every entry's name is checked, folders and entries the patterns leave out included, so
        // one unsafe name refuses the whole archive.
        if (const std::string why = unsafeNameReason(name); !why.empty())
            return refuse(SevereZipError, "the entry \"" + name + "\" " + why);

        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        bool folder = !name.empty() && isSeparator(name.back());
        // Unix archives keep the file type in the high 16 bits of the external attributes. A type
        // of 0 (none recorded) is let through as a plain file.
        if (zip_file_get_external_attributes(m_za, index, 0, &opsys, &attributes) == 0 && opsys == ZIP_OPSYS_UNIX) {
            const mode_t type = static_cast<mode_t>(attributes >> 16) & S_IFMT;
            if (type == S_IFLNK)
                return refuse(SevereZipError, "the entry \"" + name + "\" is a symbolic link");
            if (type != 0 && type != S_IFREG && type != S_IFDIR)
                return refuse(SevereZipError, "the entry \"" + name + "\" is not a plain file");
            folder = folder || type == S_IFDIR;
        }
        Entry e;
        e.index = index;
        e.name = name;
        e.parts = nameParts(name);
        // Folder entries and names with no parts are skipped before the encryption, method and
        // size checks, and add nothing to the total.
        if (folder || e.parts.empty())
            continue;
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return refuse(SevereZipError, "the entry \"" + name + "\" is encrypted");
        if ((st.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(st.comp_method, 0))
            return refuse(SevereZipError, "the entry \"" + name + "\" is compressed in a way this program cannot read");
        e.size = st.size;
        e.stored = (st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method == ZIP_CM_STORE;
        e.hasMtime = (st.valid & ZIP_STAT_MTIME) != 0;
        e.mtime = st.mtime;
        // Written so the sum cannot overflow: with a limit of 100, a total of 60 and an entry of
        // 50, 60 > 100 - 50 refuses. The total counts every file entry, not only those that match.
        if (e.size > m_options.maxTotalBytes || total > m_options.maxTotalBytes - e.size)
            return refuse(SevereZipError, "the archive expands to more than " + std::to_string(m_options.maxTotalBytes)
                                              + " bytes");
        total += e.size;
        if (matches(m_options.patterns, e))
            m_files.push_back(std::move(e));
    }
    // This refusal sets its own code and message, without "nothing was extracted".
    if (m_files.empty()) {
        m_err << "pkunzip: no files found to extract.\n";
        m_code = NothingToExtract;
        return false;
    }
    std::uint64_t wanted = 0;
    for (const Entry& e : m_files)
        wanted += e.size;
    struct statvfs fs {};
    // Only the matched files' sizes are compared with the space free to unprivileged users
    // (f_bavail × f_frsize). If fstatvfs fails, the check is skipped.
    if (::fstatvfs(m_targetFd, &fs) == 0) {
        const std::uint64_t room = static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
        if (wanted > room)
            return refuse(DiskFull, "the files need " + std::to_string(wanted) + " bytes and " + m_target + " has "
                                        + std::to_string(room) + " free");
    }
    return true;
}

bool Extraction::openFolder(const Entry& e, Descriptor& folder, std::string& folderPath)
{
    // The target descriptor is duplicated, so `folder` owns its own copy and m_targetFd stays open
    // for the next entry.
    folderPath = m_target;
    folder.reset(::fcntl(m_targetFd, F_DUPFD_CLOEXEC, 0));
    if (!folder.valid()) {
        m_err << "pkunzip: " << m_target << ": " << systemText(errno) << '\n';
        return false;
    }
    // Without -d every file goes straight into the target under its last part, so entries from
    // different folders with the same last part meet at one name.
    if (!m_options.keepFolders)
        return true;
    // The last part is the file itself, so only the parts before it become folders.
    for (std::size_t i = 0; i + 1 < e.parts.size(); ++i) {
        const std::string& part = e.parts[i];
        // A folder that already exists is accepted here; the openat below then makes sure it is a
        // real folder.
        if (::mkdirat(folder.get(), part.c_str(), 0777) != 0 && errno != EEXIST) {
            m_err << "pkunzip: the folder " << folderPath << '/' << part << " cannot be made: " << systemText(errno)
                  << '\n';
            return false;
        }
        // O_NOFOLLOW: a link put where a folder is expected never leads elsewhere.
        Descriptor next(::openat(folder.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.valid()) {
            m_err << "pkunzip: " << folderPath << '/' << part << " is not a folder: " << systemText(errno) << '\n';
            return false;
        }
        folder = std::move(next);
        folderPath += '/' + part;
    }
    return true;
}

int Extraction::extractOne(const Entry& e)
{
    // The file is always opened relative to the folder descriptor from openFolder(), never through
    // a path.
    Descriptor folder;
    std::string folderPath;
    if (!openFolder(e, folder, folderPath))
        return ZipError;
    const std::string& leaf = e.parts.back();

    struct stat existing {};
    // AT_SYMLINK_NOFOLLOW makes a link at the file's name count as existing, and only the link
    // itself is examined.
    if (::fstatat(folder.get(), leaf.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!m_options.overwrite) {
            m_out << "  Skipping: " << e.name << " (it exists; -o replaces it)\n";
            return Done;
        }
        if (S_ISDIR(existing.st_mode)) {
            m_err << "pkunzip: " << folderPath << '/' << leaf << " is a folder and cannot be replaced.\n";
            return ZipError;
        }
    }

    std::string temp;
    Descriptor out;
    // O_EXCL never opens a file that already exists, so on EEXIST a new name is tried, up to 100
    // times; any other error ends this file at once.
    for (int attempt = 0; attempt < 100 && !out.valid(); ++attempt) {
        temp = temporaryName();
        out.reset(::openat(folder.get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (!out.valid() && errno != EEXIST) {
            const int err = errno;
            m_err << "pkunzip: " << e.name << " cannot be written in " << folderPath << ": " << systemText(err) << '\n';
            return writeFailureCode(err);
        }
    }
    if (!out.valid()) {
        m_err << "pkunzip: no temporary name is free in " << folderPath << ".\n";
        return ZipError;
    }
    // The folder's group and sharing, as every station's files have them.
    shareLikeFolder(out.get(), folderPath);
    // Closes the temporary file, then removes it, so nothing partly written stays behind.
    auto dropTemp = [&] {
        out.reset();
        ::unlinkat(folder.get(), temp.c_str(), 0);
    };

    ArchiveFile in(zip_fopen_index(m_za, e.index, 0));
    if (!in) {
        const auto [code, goOn] = readFailureCode(zip_error_code_zip(zip_get_error(m_za)));
        m_err << "pkunzip: " << e.name << ": " << zip_strerror(m_za) << '\n';
        dropTemp();
        return goOn ? Warning : code;
    }
    // Data is read in 1 MiB chunks, and the stop flag is checked before each one.
    std::vector<char> buffer(1 << 20);
    std::uint64_t written = 0;
    for (;;) {
        if (stopped()) {
            dropTemp();
            return Interrupted;
        }
        const zip_int64_t n = zip_fread(in.get(), buffer.data(), buffer.size());
        if (n < 0) {
            const auto [code, goOn] = readFailureCode(zip_error_code_zip(zip_file_get_error(in.get())));
            m_err << "pkunzip: " << e.name << ": " << zip_file_strerror(in.get())
                  << (goOn ? "; the file was left out.\n" : ".\n");
            dropTemp();
            return goOn ? Warning : code;
        }
        if (n == 0)
            break;
        written += static_cast<std::uint64_t>(n);
        // This is checked before the chunk is written, so the file never grows past its declared
        // size.
        if (written > e.size) {
            // More data than the entry declares: the limits were checked on the
            // declared sizes, so such a file is never kept.
            m_err << "pkunzip: " << e.name << " holds more data than its entry declares.\n";
            dropTemp();
            return SevereZipError;
        }
        int err = 0;
        if (!writeAll(out.get(), buffer.data(), static_cast<std::size_t>(n), err)) {
            m_err << "pkunzip: " << folderPath << '/' << leaf << ": " << systemText(err) << '\n';
            dropTemp();
            return writeFailureCode(err);
        }
    }
    if (written != e.size) {
        m_err << "pkunzip: " << e.name << " holds less data than its entry declares.\n";
        dropTemp();
        return SevereZipError;
    }
    // The access time is left as it is (UTIME_OMIT) and only the modification time is set; a
    // failure here is ignored.
    if (e.hasMtime) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, {e.mtime, 0}};
        ::futimens(out.get(), times);
    }
    // The data is flushed to disk before the name is placed, so a file that appears under its
    // final name is complete.
    if (::fsync(out.get()) != 0 || !out.close()) {
        const int err = errno;
        m_err << "pkunzip: " << folderPath << '/' << leaf << ": " << systemText(err) << '\n';
        ::unlinkat(folder.get(), temp.c_str(), 0);
        return writeFailureCode(err);
    }
    int placed = 0;
    if (m_options.overwrite) {
        // renameat replaces any existing file in one step.
        placed = ::renameat(folder.get(), temp.c_str(), folder.get(), leaf.c_str());
    } else {
        // Without -o a file that appeared meanwhile is not replaced either.
        placed = ::linkat(folder.get(), temp.c_str(), folder.get(), leaf.c_str(), 0);
        // The temporary name is removed whether or not the link succeeded, and errno is restored
        // for the check below.
        const int err = errno;
        ::unlinkat(folder.get(), temp.c_str(), 0);
        errno = err;
        if (placed != 0 && err == EEXIST) {
            m_out << "  Skipping: " << e.name << " (it exists; -o replaces it)\n";
            return Done;
        }
    }
    if (placed != 0) {
        const int err = errno;
        m_err << "pkunzip: " << folderPath << '/' << leaf << ": " << systemText(err) << '\n';
        ::unlinkat(folder.get(), temp.c_str(), 0);
        return writeFailureCode(err);
    }
    m_out << (e.stored ? "  Extracting: " : "  Inflating: ") << e.name << '\n';
    return Done;
}

int Extraction::extractAll()
{
    // A Warning is remembered and the next file follows; any other code than Done stops at once,
    // and the files already placed stay.
    int result = Done;
    for (const Entry& e : m_files) {
        const int code = extractOne(e);
        if (code == Warning) {
            result = Warning;
            continue;
        }
        if (code != Done)
            return code;
    }
    return result;
}

// stat follows links, so a link to an existing file counts as existing.
bool exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Only a dot after the last separator counts: "dir.d/arch" has none, while ".hidden" has one.
bool hasExtension(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

} // namespace

// Refuses empty names, names beginning with a separator, drive names such as "C:x", and any part
// that is exactly "..". For example "a/../b" is refused, but "a/..b" passes. A safe name gets an
// empty reason.
std::string unsafeNameReason(const std::string& name)
{
    if (name.empty())
        return "has no name";
    if (isSeparator(name.front()))
        return "is an absolute name";
    if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':')
        return "names a drive";
    std::string part;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || isSeparator(name[i])) {
            if (part == "..")
                return "leads out of the target folder";
            part.clear();
        } else {
            part += name[i];
        }
    }
    return {};
}

int extract(const std::string& archive, const std::string& target, const Options& options, std::ostream& out,
            std::ostream& err)
{
    // The checks run in order: the archive must be a regular file, then the target must open as a
    // folder, then libzip must open the archive with its consistency check. Each failure gives its
    // own exit code.
    struct stat st {};
    if (::stat(archive.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        err << "pkunzip: the archive " << archive << " was not found.\n";
        return ArchiveNotFound;
    }
    Descriptor targetFd(::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!targetFd.valid()) {
        err << "pkunzip: the target folder " << target << " cannot be used: " << systemText(errno) << '\n';
        return BadParameters;
    }
    int zipError = 0;
    Archive za(zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &zipError));
    if (!za) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, zipError);
        err << "pkunzip: " << archive << ": " << zip_error_strerror(&ze) << '\n';
        zip_error_fini(&ze);
        return openFailureCode(zipError, archive);
    }
    out << "Extracting " << archive << " into " << target << '\n';
    // Both the target descriptor and the archive are closed when extract() returns, after the
    // Extraction has finished with them.
    Extraction extraction(za.get(), targetFd.get(), target, options, out, err);
    if (!extraction.survey())
        return extraction.refusal();
    return extraction.extractAll();
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const volatile std::sig_atomic_t* stop)
{
    Options options;
    options.stop = stop;
    std::vector<std::string> positional;
    for (const std::string& a : args) {
        // Options count only before the first positional argument, and letters may be combined
        // ("-od"), in either case. A lone "-" and any later "-x" are taken as positional.
        if (positional.empty() && a.size() > 1 && a[0] == '-') {
            for (std::size_t i = 1; i < a.size(); ++i) {
                switch (std::tolower(static_cast<unsigned char>(a[i]))) {
                case 'o':
                    options.overwrite = true;
                    break;
                case 'd':
                    options.keepFolders = true;
                    break;
                default:
                    err << "pkunzip: unknown option -" << a[i] << '\n';
                    return BadParameters;
                }
            }
            continue;
        }
        positional.push_back(a);
    }
    if (positional.empty()) {
        err << "usage: pkunzip [-o] [-d] ARCHIVE [TARGET] [FILES...]\n"
               "  -o  overwrite existing files\n"
               "  -d  recreate the archive's folders in TARGET\n";
        return BadParameters;
    }
    std::string archive = positional[0];
    // ".zip" and then ".ZIP" are tried only when the name as given does not exist and has no
    // extension.
    if (!exists(archive) && !hasExtension(archive)) {
        for (const char* ext : {".zip", ".ZIP"})
            if (exists(archive + ext)) {
                archive += ext;
                break;
            }
    }
    const std::string target = positional.size() > 1 ? positional[1] : std::string(".");
    // Every positional argument after the archive and the target is a pattern; std::min keeps the
    // start at the end when fewer than two were given.
    options.patterns.assign(positional.begin() + std::min<std::ptrdiff_t>(2, static_cast<std::ptrdiff_t>(positional.size())),
                            positional.end());
    return extract(archive, target, options, out, err);
}

} // namespace qvw::pkunzip
