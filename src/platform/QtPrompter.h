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

} // namespace qvw
