// Running the unzip program of the program folder the way the restore of validation
// files runs it: "pkunzip -o ARCHIVE TARGET", each path one argument (never through a
// shell, so blanks and quotes in a path change nothing), waited for with the window still
// repainting but taking no input, for at most 60 seconds and only while the program is not
// ending. Only the exit code is used.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace qvw::validation {

// The system's "still active" code: what a run that did not end in time counts as.
inline constexpr int kStillActive = 259;
inline constexpr std::uint32_t kUnzipWaitMs = 60000;

struct UnzipRun {
    bool started = false; // false: the program could not be started (error says why)
    int exitCode = 0;     // PKUNZIP's code; kStillActive when stopped after the wait
    QString error;
};

// Runs `program` (the path of pkunzip) with "-o", `archive` and `targetDir`. A run still
// going after `waitMs` on the program's clock, or when `programEnding` says so, is stopped
// and counts as kStillActive. The unzip program dies with this program.
UnzipRun runUnzip(const QString& program, const QString& archive, const QString& targetDir,
                  const std::function<bool()>& programEnding = {}, std::uint32_t waitMs = kUnzipWaitMs);

} // namespace qvw::validation
