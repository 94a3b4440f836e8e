// pkunzip: the archive extraction program of the program folder, on libzip. The entry
// program restores validation files by running
//
//   pkunzip -o ARCHIVE TARGET
//
// and reads nothing but the exit code, so the codes are PKUNZIP's own:
//
//   0 done              1 warning (a file failed its CRC check and was left out)
//   2 error in the archive or while writing a file
//   3 severe error in the archive: not a zip archive, damaged, an unsafe entry, or
//     larger than the limit
//   9 the archive was not found   10 bad command line   11 no files to extract
//   50 disk full        51 unexpected end of the archive (truncated)
//   255 interrupted
//
// Safety. Nothing is ever written outside TARGET: an entry whose name is absolute
// ("/etc/x", "C:\x") or climbs out ("../x", "a/../../x"), and an entry that is a
// symbolic link or another special file, makes the whole archive refused before anything
// is written. An archive whose entries would expand to more than a limit (by default
// 4 GiB, and never more than the free space of TARGET) or that holds more entries than a
// limit is refused the same way; a file whose data turns out longer than its entry says is
// dropped and the extraction stops. Each file is written under a temporary name in its
// folder and renamed into place when complete, so a file that existed stays whole until
// its replacement is.
//
// As PKUNZIP, the folders inside the archive are not recreated unless asked (-d): every
// file lands in TARGET under its last name part.
#pragma once

#include <csignal>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace qvw::pkunzip {

enum ExitCode : int {
    Done = 0,
    Warning = 1,
    ZipError = 2,
    SevereZipError = 3,
    NoMemory = 4,
    ArchiveNotFound = 9,
    BadParameters = 10,
    NothingToExtract = 11,
    DiskFull = 50,
    UnexpectedEof = 51,
    Interrupted = 255,
};

inline constexpr std::uint64_t kDefaultMaxTotalBytes = 4ull << 30;
inline constexpr std::uint64_t kDefaultMaxEntries = 65535;

struct Options {
    bool overwrite = false;   // -o: replace existing files (otherwise they are left and named)
    bool keepFolders = false; // -d: recreate the archive's folders inside the target
    std::vector<std::string> patterns; // only entries whose name or last part matches (any case; * and ?)
    std::uint64_t maxTotalBytes = kDefaultMaxTotalBytes;
    std::uint64_t maxEntries = kDefaultMaxEntries;
    // Set (by a signal handler) to stop between blocks; the file being written is dropped.
    const volatile std::sig_atomic_t* stop = nullptr;
};

// Extracts `archive` into the existing folder `target`. Progress goes to `out`, problems
// to `err`; returns the exit code.
int extract(const std::string& archive, const std::string& target, const Options& options, std::ostream& out,
            std::ostream& err);

// The whole command line after the program name: [-options] ARCHIVE [TARGET] [FILES...].
// Options: -o overwrite, -d recreate folders (letters may be combined, any case). TARGET
// defaults to the current folder; an ARCHIVE without extension that does not exist is
// tried with ".zip".
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const volatile std::sig_atomic_t* stop = nullptr);

// Why an entry name cannot be extracted safely (empty when it can): absolute names and
// names with a ".." part. Backslashes count as separators.
std::string unsafeNameReason(const std::string& name);

} // namespace qvw::pkunzip
