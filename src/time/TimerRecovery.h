// The interrupted timing kept on disk, so that a timing cut short by a crash, a power
// failure or a killed program is picked up again at the next start.
//
// While a transaction is timed, every tick (each second) writes the screen's values, the
// start and stop times and the elapsed seconds into "Timer" + workstation ID + ".sav" in
// the data directory; the same is written while a timed new transaction is set aside
// (the interrupted entry, SavedRec). The file goes when the timing ends in a save, a
// stop or a clear. At most one tick of seconds is lost.
//
// The file is JSON written to a temporary file, synced and renamed over the old one, so
// a crash leaves either the old or the new file, never half of one. A file that cannot be
// read is renamed to ".bad" (kept for support) and the user is told; nothing else
// changes.
#pragma once

#include "entry/EntryState.h"

#include <QMap>
#include <QString>
#include <cstdint>
#include <optional>

namespace qvw::timer {

// What a timed entry brings back: the screen's texts and marks, its times and seconds,
// and for a stored transaction which record it was.
struct TimedEntry {
    bool editing = false;            // a stored transaction was being timed
    std::uint32_t recordNumber = 0;  // its autoincrement number
    QString sequenceNumber;          // its "SequenceNumber"
    std::int32_t numSecs = 0;        // the elapsed seconds
    int type = 1;                    // the transaction type tag (1 fee ... 5 trust debit)
    QMap<QString, QString> texts;    // field name -> text
    bool hold = false;
    bool noBill = false;
    QString time1;                   // "HH:mm:ss", empty when the picker was empty
    QString time2;

    // The screen's values (Task, Activity, Expense included).
    static TimedEntry fromState(const entry::EntryState& s);
    // The values into `s` (type, texts, marks; times are the caller's).
    void applyTo(entry::EntryState& s) const;
};

class TimerRecovery {
public:
    explicit TimerRecovery(QString filePath);
    // "Timer" + ID + ".sav" in `dataDir`.
    static QString pathFor(const QString& dataDir, const QString& workstationId);
    const QString& filePath() const { return m_path; }

    // Writes the file whole; false (and `error`) when it could not be written.
    bool save(const TimedEntry& entry, QString* error = nullptr) const;

    enum class Load {
        None,    // no file: nothing was interrupted
        Loaded,  // `entry` holds the interrupted timing
        Damaged, // the file could not be read; it was set aside as ".bad"
    };
    Load load(TimedEntry& entry) const;
    void remove() const;
    bool exists() const;

private:
    QString m_path;
};

} // namespace qvw::timer
