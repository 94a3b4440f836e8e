// The program's main routine connects the parts of the program to the start-up and the
// main window here: who creates which window, and which unit answers which of the main
// window's hooks and commands. A part that is not in this build is simply not linked.
#pragma once

namespace qvw {

class Startup;

// Links every part of the program that exists to `startup` (before start()).
void linkProgramParts(Startup& startup);

} // namespace qvw
