// The entry program's diagnostic switch, its first command-line argument: "D" shows every
// numbered start-up checkpoint (and the diagnostic boxes of the settings code), "01" to
// "17" only that checkpoint, "E" the export's progress notes, "X" notes the closing of the
// rate files on the clipboard. Code anywhere in the program reaches a checkpoint with
// checkpoint(n) and asks the switch through these functions.
#pragma once

#include <QString>
#include <QStringList>

namespace qvw {

class Diagnostics {
public:
    // Takes the switch from the program's arguments (without the program name); no
    // argument means no diagnostics.
    static void setArguments(const QStringList& arguments);
    // The first argument as given ("" when none).
    static QString diagnosticSwitch();

    // "D": every checkpoint and the diagnostic boxes of the other parts.
    static bool allCheckpoints();
    // "E": the export shows its notes.
    static bool exportNotes();
    // "X": the closing of the rate files is noted on the clipboard.
    static bool noteRateFileClosing();

    // The checkpoint's text (1-17), as the table of checkpoints gives it; checkpoint 14
    // is the beginning of its text, the sizes follow.
    static QString checkpointText(int number);
    // Shows checkpoint `number` in a plain box when the switch asks for it.
    static void checkpoint(int number);
    static void checkpoint(int number, const QString& text);
    // True when checkpoint `number` would be shown.
    static bool showsCheckpoint(int number);
};

} // namespace qvw
