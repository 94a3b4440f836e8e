// The top-level windows that programs look for in each other: a second copy of the entry
// program looks for the running copy's main window ("TForm1" with its exact caption) and
// restores or activates its owner, the application window; the companion looks for
// another companion and for its entry program's application window. Each program
// registers such windows in <runtime>/windows/<id>.win, beside the window's message
// endpoint <id>.sock (MessageBus). A window of a process that has died no longer counts
// and its entry is removed. Restoring or activating another program's window is a
// request to its endpoint; the owning program carries it out on its own window.
#pragma once

#include "platform/MessageBus.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

namespace qvw {

struct WindowInfo {
    QString id;          // the registry entry's and the endpoint's id
    QString className;   // the window class ("TForm1", "TApplication")
    QString caption;     // the exact caption
    QString ownerId;     // the owner window's id; empty for an unowned window
    bool minimized = false;
    qint64 pid = 0;      // the process that owns the window

    bool hasOwner() const { return !ownerId.isEmpty(); }
    quint64 handle() const { return MessageBus::endpointHandle(id); }
};

// A window of this program that others can find and message. A Delphi-style program
// registers its application window (class "TApplication", caption = application title,
// no owner) and the forms it owns. The entry lives as long as the object.
class RegisteredWindow : public QObject {
    Q_OBJECT
public:
    RegisteredWindow(const QString& className, const QString& caption, const RegisteredWindow* owner = nullptr,
                     QObject* parent = nullptr);
    ~RegisteredWindow() override;

    bool isOpen() const { return m_open; }
    QString errorString() const { return m_error; }
    const WindowInfo& info() const { return m_info; }
    QString id() const { return m_info.id; }
    quint64 handle() const { return m_endpoint.handle(); }
    MessageEndpoint& endpoint() { return m_endpoint; }

    // Keep the entry in step with the window; false (errorString) when it could not be
    // written, in which case the entry keeps its old state.
    bool setCaption(const QString& caption);
    bool setMinimized(bool minimized);

signals:
    // Another program asks for this window to be restored to its normal state.
    void restoreRequested();
    // Another program asks for this window to be brought to the foreground.
    void bringToFrontRequested();
    // Every other message that reaches the window, broadcasts included.
    void messageReceived(const qvw::WindowMessage& message);

private:
    bool writeEntry(const WindowInfo& info);
    void onMessage(const WindowMessage& message);

    MessageEndpoint m_endpoint;
    WindowInfo m_info;
    QString m_entryPath;
    QString m_error;
    bool m_open = false;
};

class WindowRegistry {
public:
    // The requests behind restore() and bringToFront(), in the range the system leaves
    // to applications.
    static constexpr quint32 kRestoreRequest = 0x8051;
    static constexpr quint32 kBringToFrontRequest = 0x8052;

    // Every live registered window, this process's included.
    static QList<WindowInfo> topLevelWindows();
    // The window with exactly this class name and caption (case and blanks count).
    static std::optional<WindowInfo> findWindow(const QString& className, const QString& caption);
    // A window whose caption begins with `prefix`.
    static std::optional<WindowInfo> findWindowCaptionStartsWith(const QString& prefix);
    // The live window with this id (an owner's, say).
    static std::optional<WindowInfo> window(const QString& id);

    // Ask the owning program to restore the window / bring it to the front. False
    // (with `error`) when the window is gone.
    static bool restore(const WindowInfo& window, QString* error = nullptr);
    static bool bringToFront(const WindowInfo& window, QString* error = nullptr);
};

} // namespace qvw
