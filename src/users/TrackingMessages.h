// The window messages between an entry program and its companion: two registered
// messages, "WM_QVWREM_RUNNING" for texts from an entry program and "WM_QVWREM2_RUNNING"
// for texts from a companion, each carrying a short text as its atom and the sending
// window's handle as parameter 1. They go to every top-level window of the desktop
// session, so every entry program and companion on the machine sees them; the "Gone"
// texts name the workstation ID so a companion can tell whether they concern it.
#pragma once

#include "platform/MessageBus.h"

#include <QString>
#include <optional>

namespace qvw::tracking {

inline const char* const kEntryMessageName = "WM_QVWREM_RUNNING";
inline const char* const kCompanionMessageName = "WM_QVWREM2_RUNNING";

inline const char* const kHere = "Here";
inline const char* const kHalt = "Halt";
inline const char* const kExecuting = "Executing";
inline const char* const kGone = "Gone";
inline const char* const kGoneCleanup = "Gone - cleanup needed";

// A receiver keeps this much of an atom's text.
inline constexpr int kKeptTextLength = 30;

// The registered numbers (registering is idempotent).
quint32 entryRunningMessage();
quint32 companionRunningMessage();

// "Gone" + " " + ID and "Gone - cleanup needed" + " " + ID.
QString goneText(const QString& id);
QString goneCleanupText(const QString& id);

// To every top-level window: posted (queued) or sent (waits for each receiver).
Delivery postText(quint32 message, quint64 senderWindow, const QString& text);
Delivery sendText(quint32 message, quint64 senderWindow, const QString& text);

// The text a message carries when it is `listenedTo`: the atom's first 30 characters,
// trimmed. Nothing for another message or one whose atom cannot be read.
std::optional<QString> messageText(const WindowMessage& message, quint32 listenedTo);

} // namespace qvw::tracking
