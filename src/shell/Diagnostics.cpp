// The diagnostic switch and the numbered start-up checkpoints.
#include "shell/Diagnostics.h"

#include "platform/Prompter.h"

namespace qvw {

namespace {

// The switch shared by every function here; it stays empty, meaning no diagnostics, until
// setArguments runs.
QString g_switch;

// Checkpoint n is entry n-1 of this table.
const char* const kCheckpoints[] = {
    "About to create grouping code list     (01)",
    "Opened YTABLE;RES     (02)",
    "Checked YTABLE supplemental index     (03)",
    "Finished reading YTABLE     (04)",
    "Finished grouping code lists subroutine: no errors     (05)",
    "About to create narrative code list     (06)",
    "About to create case list     (07)",
    "Able to create YCASE object     (08)",
    "About to create client list     (09)",
    "Finished sorting client name list     (10)",
    "Finished client indexing     (11)",
    "About to open employee file     (12)",
    "End of subroutine: no errors     (13)",
    "system date is entered     (14)",
    "qvwremu - 4826     (15)",
    "qvwremu - 4880     (16)",
    "qvwremu - 4882 - connected to batch tables     (17)",
};
constexpr int kCheckpointCount = static_cast<int>(sizeof kCheckpoints / sizeof kCheckpoints[0]);

} // namespace

void Diagnostics::setArguments(const QStringList& arguments)
{
    // Only the first argument is kept; any later ones are ignored.
    g_switch = arguments.isEmpty() ? QString() : arguments.first();
}

QString Diagnostics::diagnosticSwitch() { return g_switch; }

bool Diagnostics::allCheckpoints() { return g_switch == QLatin1String("D"); }
bool Diagnostics::exportNotes() { return g_switch == QLatin1String("E"); }
bool Diagnostics::noteRateFileClosing() { return g_switch == QLatin1String("X"); }

QString Diagnostics::checkpointText(int number)
{
    // Numbers outside 1 to the table's size give an empty text.
    if (number < 1 || number > kCheckpointCount)
        return QString();
    return QString::fromLatin1(kCheckpoints[number - 1]);
}

bool Diagnostics::showsCheckpoint(int number)
{
    if (allCheckpoints())
        return true;
    // Exactly two digits name one checkpoint.
    if (g_switch.size() != 2 || !g_switch.at(0).isDigit() || !g_switch.at(1).isDigit())
        return false;
    return g_switch.toInt() == number;
}

void Diagnostics::checkpoint(int number) { checkpoint(number, checkpointText(number)); }

void Diagnostics::checkpoint(int number, const QString& text)
{
    // Under "D" even a number outside the table passes this test, and its box then shows the given
    // text, empty for checkpoint(n).
    if (showsCheckpoint(number))
        showMessage(MsgKind::Plain, text, kOk);
}

} // namespace qvw
