// The real message boxes: a QMessageBox for each request, the "\r" of the system's texts
// shown as line breaks.
#pragma once

#include "platform/Prompter.h"

namespace qvw {

class QtPrompter final : public Prompter {
public:
    MsgButton ask(const MessageRequest& request) override;
};

// Installs a QtPrompter as the default prompter (call once QApplication exists).
void installQtPrompter();

// The prompter of a program that runs on the desktop: the QtPrompter, unless the
// environment variable QVW_CONSOLE_PROMPTS is set to a non-empty value. Then the boxes
// stay with the console prompter (written to standard error and answered with their
// first button): how a test that runs the program as a process of its own reads them.
void installProgramPrompter();

} // namespace qvw
