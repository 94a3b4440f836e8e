// Posting, sending and reading the texts of the tracking messages.
#include "users/TrackingMessages.h"

namespace qvw::tracking {

namespace {

// Packs one tracking message: the registered number, the sending window's handle in wParam so a
// receiver can tell who sent it, and the text as the atom.
WindowMessage textMessage(quint32 message, quint64 senderWindow, const QString& text)
{
    WindowMessage m;
    m.message = message;
    m.wParam = senderWindow;
    m.atom = text;
    return m;
}

} // namespace

// Registering by name gives the same number in every program that registers the same name, so
// entry programs and companions agree on it.
quint32 entryRunningMessage() { return MessageBus::registerWindowMessage(QString::fromLatin1(kEntryMessageName)); }

quint32 companionRunningMessage()
{
    return MessageBus::registerWindowMessage(QString::fromLatin1(kCompanionMessageName));
}

QString goneText(const QString& id) { return QString::fromLatin1(kGone) + QLatin1Char(' ') + id; }

QString goneCleanupText(const QString& id) { return QString::fromLatin1(kGoneCleanup) + QLatin1Char(' ') + id; }

Delivery postText(quint32 message, quint64 senderWindow, const QString& text)
{
    return MessageBus::broadcastPost(textMessage(message, senderWindow, text));
}

Delivery sendText(quint32 message, quint64 senderWindow, const QString& text)
{
    return MessageBus::broadcastSend(textMessage(message, senderWindow, text));
}

std::optional<QString> messageText(const WindowMessage& message, quint32 listenedTo)
{
    // A zero `listenedTo` is never matched, so a listener whose registration gave 0 reads no text
    // at all.
    if (listenedTo == 0 || message.message != listenedTo || !message.atom)
        return std::nullopt;
    // E.g. goneCleanupText("A1") is 24 characters, so it survives the cut to 30 whole.
    return message.atom->left(kKeptTextLength).trimmed();
}

} // namespace qvw::tracking
