// The automatic shutdown on the main window: the hour items of Options "Set Automatic
// Shutdown Time", the check at every tick of `Timer`, the blinking warning on the export
// panel and the close without the exit question.
#pragma once

namespace qvw {

class Startup;
class TForm1;

void linkAutoShutdown(Startup& startup);

// The warning: the Notes and Export buttons give way to the two labels, which blink six
// times with a beep, one second apart, without letting anything else run; then the
// buttons come back.
void ShowShutdownWarning(TForm1& main);

} // namespace qvw
