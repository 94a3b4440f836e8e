// Window messages between the programs of one desktop session: registered message
// numbers, global-atom texts carried with a message, and posting or sending to one
// window or to every top-level window. Each window that takes messages has an endpoint,
// a Unix-domain datagram socket <runtime>/windows/<id>.sock; messages arrive through the
// Qt event loop. The kernel stamps every datagram with the sender's credentials, so the
// sender's pid is the real one and a datagram of another user is dropped.
#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class QSocketNotifier;

namespace qvw {

struct WindowMessage {
    quint32 message = 0;         // a registered number (0xC000-0xFFFF) or a fixed one
    quint64 wParam = 0;          // parameter 1 (the programs put their window's handle here)
    qint64 lParam = 0;           // parameter 2
    std::optional<QString> atom; // the global atom's text, when one goes with the message
    qint64 senderPid = 0;        // on receipt: the sending process, as the kernel reports it
};

// What became of a post or a send.
struct Delivery {
    bool ok = false;   // false: refused (atom too long, bus folder unusable) or the one
                       // addressed window was not reached; broadcasts are ok when accepted
    int delivered = 0; // windows the message reached
    int handled = 0;   // windows that had handled a sent message before the call returned
    QString error;     // why it was refused or not reached
};

// A window's message endpoint. Messages posted to it arrive through the event loop, in
// the order each sender posted them; messages sent to it are handled at once when the
// sender is this process, else as soon as the event loop (or a send this process is
// waiting on) reads them, and acknowledged.
// Lives on the thread that runs the event loop.
class MessageEndpoint : public QObject {
    Q_OBJECT
public:
    explicit MessageEndpoint(QObject* parent = nullptr);
    ~MessageEndpoint() override;

    bool isOpen() const { return m_fd >= 0; }
    QString errorString() const { return m_error; }
    // The endpoint's name in the bus folder: 16 hexadecimal digits of handle().
    QString id() const { return m_id; }
    // The same, as a number that fits a message parameter.
    quint64 handle() const { return m_handle; }

signals:
    // Every message posted or sent to this endpoint, broadcasts included.
    void messageReceived(const qvw::WindowMessage& message);

private:
    friend struct BusAccess;
    void onReadable();
    // Reads what is queued. While a send of this process waits (`sendsOnly`), only sent
    // messages are handled; posted ones keep their order for the event loop.
    void drain(bool sendsOnly);
    void dispatch(const WindowMessage& message);
    // Queues a posted message for the event loop.
    void enqueue(const WindowMessage& message);

    QString m_id;
    quint64 m_handle = 0;
    QString m_path;
    QString m_error;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QList<WindowMessage> m_deferred; // posted messages waiting for the event loop
    bool m_flushQueued = false;
};

class MessageBus {
public:
    static constexpr quint32 kFirstRegistered = 0xC000;
    static constexpr quint32 kLastRegistered = 0xFFFF;
    static constexpr int kMaxAtomLength = 255;
    // How long a send waits for its receivers before it gives up on them.
    static constexpr int kSendTimeoutMs = 1000;

    // The number of a registered window message: the same for a name (ignoring case) in
    // every process, 0xC000-0xFFFF, 0 for an empty name or one longer than 255. The name
    // travels with the message, so a receiver maps it to its own number and a clash of
    // two names can never confuse it.
    static quint32 registerWindowMessage(const QString& name);
    // The name registered under `message` in this process; empty when none.
    static QString registeredName(quint32 message);

    // To one window (its endpoint id). "post" returns at once; "send" returns when the
    // window has handled the message or after `timeoutMs` (0 or more).
    static Delivery post(const QString& endpointId, const WindowMessage& message);
    static Delivery send(const QString& endpointId, const WindowMessage& message, int timeoutMs = kSendTimeoutMs);
    // To every live endpoint, this process's included. Endpoints left by dead processes
    // are skipped and removed.
    static Delivery broadcastPost(const WindowMessage& message);
    static Delivery broadcastSend(const WindowMessage& message, int timeoutMs = kSendTimeoutMs);

    // Ids of the live endpoints; dead ones found on the way are removed.
    static QStringList liveEndpoints();
    // True when an endpoint with this id is open in some process; a dead one's socket
    // file is removed.
    static bool endpointAlive(const QString& endpointId);
    // The bus folder (<runtime>/windows), private to this user. Empty, with `error` set,
    // when it cannot be used.
    static QString busDir(QString* error = nullptr);
    // The id for a handle, and back (0 for a malformed id).
    static QString endpointId(quint64 handle);
    static quint64 endpointHandle(const QString& endpointId);
};

} // namespace qvw

Q_DECLARE_METATYPE(qvw::WindowMessage)
