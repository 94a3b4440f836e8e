// The message bus on Unix-domain datagram sockets.
//
// Datagram layout (little endian):
//
//   Offset  Size  Field
//   0       4     magic "QVWM"
//   4       1     version (1)
//   5       1     kind: 1 posted, 2 sent (wants an acknowledgement), 3 acknowledgement
//   6       1     flags: bit 0 an atom follows, bit 1 a registered name follows
//   7       1     reserved (0)
//   8       4     sequence number (an acknowledgement repeats the one of its message)
//   12      4     message number
//   16      8     wParam
//   24      8     lParam
//   32      2+n   registered name, UTF-8 (an acknowledgement carries its endpoint's id)
//   34+n    2+m   atom text, UTF-8
//
// A sent message goes out from a socket bound to <bus>/<random>.reply, which is where
// the receivers' acknowledgements come back to.
#include "platform/MessageBus.h"

#include "platform/FileNames.h"
#include "platform/NamedMutex.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>
#include <QSocketNotifier>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace qvw {

namespace {

constexpr char kMagic[4] = {'Q', 'V', 'W', 'M'};
constexpr quint8 kVersion = 1;
constexpr int kHeaderSize = 32;
constexpr int kMaxDatagram = 4096;
constexpr int kMaxNameLength = 255;
// A receiver's queue holds only a few datagrams; a sender waits this long for room.
constexpr int kQueueFullWaitMs = 500;
// How long a receiver tries to hand an acknowledgement to a full reply queue.
constexpr int kAckWaitMs = 200;
constexpr quint8 kFlagAtom = 1;
constexpr quint8 kFlagName = 2;

enum class Kind : quint8 {
    Post = 1, // queued for the receiver's event loop
    Send = 2, // handled and acknowledged
    Ack = 3,  // "handled", back to the sender's reply socket
};

struct Datagram {
    Kind kind = Kind::Post;
    quint32 seq = 0;
    quint32 message = 0;
    quint64 wParam = 0;
    qint64 lParam = 0;
    std::optional<QString> name;
    std::optional<QString> atom;
};

const QString kSocketSuffix = QStringLiteral(".sock");
const QString kReplySuffix = QStringLiteral(".reply");

QString systemError(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

void appendText(QByteArray& out, const std::optional<QString>& text)
{
    const QByteArray utf8 = text ? text->toUtf8() : QByteArray();
    char len[2];
    qToLittleEndian<quint16>(static_cast<quint16>(utf8.size()), len);
    out.append(len, 2);
    out.append(utf8);
}

QByteArray encode(const Datagram& d)
{
    QByteArray out(kHeaderSize, '\0');
    char* p = out.data();
    std::memcpy(p, kMagic, 4);
    p[4] = static_cast<char>(kVersion);
    p[5] = static_cast<char>(d.kind);
    p[6] = static_cast<char>((d.atom ? kFlagAtom : 0) | (d.name ? kFlagName : 0));
    qToLittleEndian<quint32>(d.seq, p + 8);
    qToLittleEndian<quint32>(d.message, p + 12);
    qToLittleEndian<quint64>(d.wParam, p + 16);
    qToLittleEndian<qint64>(d.lParam, p + 24);
    appendText(out, d.name);
    appendText(out, d.atom);
    return out;
}

// Reads a length-prefixed text at `pos`; false when it runs past the end.
bool readText(const QByteArray& in, qsizetype& pos, QString& text)
{
    if (pos + 2 > in.size())
        return false;
    const quint16 len = qFromLittleEndian<quint16>(in.constData() + pos);
    pos += 2;
    if (pos + len > in.size())
        return false;
    text = QString::fromUtf8(in.constData() + pos, len);
    pos += len;
    return true;
}

// Anything that is not a well-formed datagram of this version is dropped.
std::optional<Datagram> decode(const QByteArray& in)
{
    if (in.size() < kHeaderSize + 4 || std::memcmp(in.constData(), kMagic, 4) != 0
        || static_cast<quint8>(in[4]) != kVersion)
        return std::nullopt;
    Datagram d;
    const auto kind = static_cast<quint8>(in[5]);
    if (kind < 1 || kind > 3)
        return std::nullopt;
    d.kind = static_cast<Kind>(kind);
    const auto flags = static_cast<quint8>(in[6]);
    d.seq = qFromLittleEndian<quint32>(in.constData() + 8);
    d.message = qFromLittleEndian<quint32>(in.constData() + 12);
    d.wParam = qFromLittleEndian<quint64>(in.constData() + 16);
    d.lParam = qFromLittleEndian<qint64>(in.constData() + 24);
    qsizetype pos = kHeaderSize;
    QString name;
    QString atom;
    if (!readText(in, pos, name) || !readText(in, pos, atom) || pos != in.size())
        return std::nullopt;
    if (name.size() > kMaxNameLength || atom.size() > MessageBus::kMaxAtomLength)
        return std::nullopt;
    if (flags & kFlagName)
        d.name = name;
    if (flags & kFlagAtom)
        d.atom = atom;
    return d;
}

bool makeAddress(const QString& path, sockaddr_un& addr, socklen_t& len)
{
    const QByteArray p = QFile::encodeName(path);
    if (p.isEmpty() || p.size() >= static_cast<qsizetype>(sizeof addr.sun_path))
        return false;
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, p.constData(), static_cast<size_t>(p.size()));
    len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + static_cast<size_t>(p.size()) + 1);
    return true;
}

int newSocket() { return ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0); }

// Binds `fd` to `path` and asks the kernel for the senders' credentials.
bool bindWithCredentials(int fd, const QString& path, QString* error)
{
    sockaddr_un addr {};
    socklen_t len = 0;
    if (!makeAddress(path, addr, len)) {
        *error = QStringLiteral("%1: the path is too long for a socket.").arg(path);
        return false;
    }
    const int on = 1;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), len) != 0
        || ::setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0) {
        *error = QStringLiteral("%1: %2").arg(path, systemError(errno));
        return false;
    }
    return true;
}

struct Incoming {
    Datagram datagram;
    qint64 pid = 0;
    QString fromPath;
};

// Reads one datagram from `fd`. Returns false when nothing is queued; `out` is empty for
// a datagram that is dropped: malformed, truncated, without credentials or from
// another user.
bool receiveOne(int fd, std::optional<Incoming>& out)
{
    out.reset();
    QByteArray buf(kMaxDatagram, '\0');
    iovec iov {buf.data(), static_cast<size_t>(buf.size())};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    sockaddr_un from {};
    msghdr mh {};
    mh.msg_name = &from;
    mh.msg_namelen = sizeof from;
    mh.msg_iov = &iov;
    mh.msg_iovlen = 1;
    mh.msg_control = control;
    mh.msg_controllen = sizeof control;
    ssize_t n;
    do
        n = ::recvmsg(fd, &mh, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return false;
    if (mh.msg_flags & (MSG_TRUNC | MSG_CTRUNC))
        return true;
    std::optional<ucred> cred;
    for (cmsghdr* c = CMSG_FIRSTHDR(&mh); c; c = CMSG_NXTHDR(&mh, c))
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS
            && c->cmsg_len >= CMSG_LEN(sizeof(ucred))) {
            ucred u {};
            std::memcpy(&u, CMSG_DATA(c), sizeof u);
            cred = u;
        }
    if (!cred || cred->uid != ::getuid())
        return true;
    buf.truncate(n);
    auto d = decode(buf);
    if (!d)
        return true;
    Incoming in;
    in.datagram = std::move(*d);
    in.pid = cred->pid;
    const auto pathLen = static_cast<qsizetype>(mh.msg_namelen) - static_cast<qsizetype>(offsetof(sockaddr_un, sun_path));
    if (pathLen > 0 && from.sun_path[0] != '\0')
        in.fromPath = QFile::decodeName(QByteArray(from.sun_path, static_cast<qsizetype>(::strnlen(from.sun_path, static_cast<size_t>(pathLen)))));
    out = std::move(in);
    return true;
}

enum class SendOutcome { Sent, Full, Dead, Failed };

SendOutcome sendDatagram(int fd, const QString& path, const QByteArray& data, int* error = nullptr)
{
    sockaddr_un addr {};
    socklen_t len = 0;
    if (!makeAddress(path, addr, len)) {
        if (error)
            *error = ENAMETOOLONG;
        return SendOutcome::Failed;
    }
    ssize_t n;
    do
        n = ::sendto(fd, data.constData(), static_cast<size_t>(data.size()), MSG_DONTWAIT | MSG_NOSIGNAL,
                     reinterpret_cast<const sockaddr*>(&addr), len);
    while (n < 0 && errno == EINTR);
    if (error)
        *error = n < 0 ? errno : 0;
    if (n >= 0)
        return SendOutcome::Sent;
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS)
        return SendOutcome::Full;
    if (errno == ECONNREFUSED || errno == ENOENT)
        return SendOutcome::Dead;
    return SendOutcome::Failed;
}

// Tells a waiting sender that its message was handled. Its reply queue is short, so a
// full one is given a moment to empty; a sender that has given up and gone needs nothing.
void sendAck(const QString& replyPath, quint32 seq, const QString& endpointId, int fd)
{
    Datagram ack;
    ack.kind = Kind::Ack;
    ack.seq = seq;
    ack.name = endpointId;
    const QByteArray data = encode(ack);
    const QDeadlineTimer deadline(kAckWaitMs);
    while (sendDatagram(fd, replyPath, data) == SendOutcome::Full && !deadline.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

QString socketPath(const QString& dir, const QString& id) { return joinPath(dir, id + kSocketSuffix); }

// The registration table of this process: name (case folded) to number and back.
struct Registrations {
    QHash<QString, quint32> byName;
    QHash<quint32, QString> byNumber;
};

Registrations& registrations()
{
    static Registrations r;
    return r;
}

// The endpoints of this process, in creation order.
std::vector<MessageEndpoint*>& localEndpoints()
{
    static std::vector<MessageEndpoint*> v;
    return v;
}

quint32 g_nextSeq = 1;

} // namespace

// The bus's way into the endpoints of this process.
struct BusAccess {
    static MessageEndpoint* local(const QString& id)
    {
        for (MessageEndpoint* e : localEndpoints())
            if (e->m_id == id)
                return e;
        return nullptr;
    }
    static int fd(const MessageEndpoint* e) { return e->m_fd; }
    static void drain(MessageEndpoint* e, bool sendsOnly) { e->drain(sendsOnly); }
    static void dispatch(MessageEndpoint* e, const WindowMessage& m) { e->dispatch(m); }
    static void enqueue(MessageEndpoint* e, const WindowMessage& m) { e->enqueue(m); }
};

namespace {

WindowMessage toMessage(const Datagram& d, qint64 pid)
{
    WindowMessage m;
    // A registered name stands for this process's own number of that name.
    m.message = d.name ? MessageBus::registerWindowMessage(*d.name) : d.message;
    if (d.name && m.message == 0)
        m.message = d.message;
    m.wParam = d.wParam;
    m.lParam = d.lParam;
    m.atom = d.atom;
    m.senderPid = pid;
    return m;
}

// Hands the acknowledgements waiting on `replyFd` to `acked`.
void collectAcks(int replyFd, quint32 seq, const QSet<QString>& expected, QSet<QString>& acked)
{
    std::optional<Incoming> in;
    while (receiveOne(replyFd, in)) {
        if (in && in->datagram.kind == Kind::Ack && in->datagram.seq == seq && in->datagram.name
            && expected.contains(*in->datagram.name))
            acked.insert(*in->datagram.name);
    }
}

// Lets this process's endpoints take the messages sent to them while it waits, so two
// programs sending to each other at once do not wait on each other; posted ones stay
// queued. Waits at most `ms` for something to arrive on `replyFd` or an endpoint.
void serveWhileWaiting(int replyFd, int ms)
{
    std::vector<pollfd> fds;
    std::vector<QPointer<MessageEndpoint>> eps;
    if (replyFd >= 0)
        fds.push_back({replyFd, POLLIN, 0});
    for (MessageEndpoint* e : localEndpoints()) {
        fds.push_back({BusAccess::fd(e), POLLIN, 0});
        eps.emplace_back(e);
    }
    if (::poll(fds.data(), fds.size(), ms) <= 0)
        return;
    const size_t first = replyFd >= 0 ? 1 : 0;
    for (size_t i = 0; i < eps.size(); ++i)
        if (eps[i] && (fds[first + i].revents & POLLIN))
            BusAccess::drain(eps[i], true);
}

Delivery refused(const QString& why)
{
    Delivery d;
    d.error = why;
    return d;
}

// Posts or sends `message` to the endpoints `ids`. `single`: one addressed window, whose
// absence is a failure.
Delivery deliver(const QStringList& ids, const QString& dir, const WindowMessage& message, Kind kind, int timeoutMs,
                 bool single)
{
    if (message.atom && message.atom->size() > MessageBus::kMaxAtomLength)
        return refused(QStringLiteral("The atom text is longer than %1 characters.").arg(MessageBus::kMaxAtomLength));
    Datagram d;
    d.kind = kind;
    d.seq = g_nextSeq++;
    d.message = message.message;
    d.wParam = message.wParam;
    d.lParam = message.lParam;
    d.atom = message.atom;
    const QString name = MessageBus::registeredName(message.message);
    if (!name.isEmpty())
        d.name = name;
    const QByteArray data = encode(d);

    Delivery result;
    result.ok = true;
    // Windows of this process take a sent message directly, as the same thread's do, and
    // find a posted one in their own queue, which never fills up as a socket's does.
    QStringList remote;
    WindowMessage own = message;
    own.senderPid = ::getpid();
    for (const QString& id : ids) {
        MessageEndpoint* e = BusAccess::local(id);
        if (!e) {
            remote << id;
            continue;
        }
        ++result.delivered;
        if (kind == Kind::Post) {
            BusAccess::enqueue(e, own);
        } else {
            BusAccess::dispatch(e, own);
            ++result.handled;
        }
    }

    const int fd = newSocket();
    if (fd < 0)
        return refused(systemError(errno));
    QString replyPath;
    if (kind == Kind::Send && !remote.isEmpty()) {
        replyPath = joinPath(dir, MessageBus::endpointId(QRandomGenerator::system()->generate64() >> 1) + kReplySuffix);
        if (!bindWithCredentials(fd, replyPath, &result.error)) {
            ::close(fd);
            ::unlink(QFile::encodeName(replyPath).constData());
            return refused(result.error);
        }
    }

    const int sendWaitMs = std::max(0, timeoutMs);
    const QDeadlineTimer deadline(kind == Kind::Send ? sendWaitMs : kQueueFullWaitMs);
    const QDeadlineTimer queueDeadline(kind == Kind::Send ? std::min(sendWaitMs, kQueueFullWaitMs) : kQueueFullWaitMs);
    QSet<QString> sent;
    QStringList pending = remote;
    while (!pending.isEmpty()) {
        QStringList full;
        for (const QString& id : pending) {
            const QString path = socketPath(dir, id);
            int err = 0;
            switch (sendDatagram(fd, path, data, &err)) {
            case SendOutcome::Sent:
                sent.insert(id);
                break;
            case SendOutcome::Full:
                full << id;
                break;
            case SendOutcome::Dead:
                // The socket file of a process that died: nobody will read it again.
                ::unlink(QFile::encodeName(path).constData());
                if (single)
                    result.error = QStringLiteral("The window %1 no longer exists.").arg(id);
                break;
            case SendOutcome::Failed:
                if (single)
                    result.error = QStringLiteral("%1: %2").arg(path, systemError(err));
                break;
            }
        }
        pending = full;
        if (pending.isEmpty())
            break;
        if (queueDeadline.hasExpired()) {
            if (single)
                result.error = QStringLiteral("The window %1 is not taking messages.").arg(pending.first());
            break;
        }
        // Room comes when the receiver reads; a sender serves its own endpoints meanwhile.
        if (kind == Kind::Send)
            serveWhileWaiting(-1, 2);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    result.delivered += static_cast<int>(sent.size());

    if (kind == Kind::Send) {
        QSet<QString> acked;
        for (;;) {
            collectAcks(fd, d.seq, sent, acked);
            if (acked.size() >= sent.size() || deadline.hasExpired())
                break;
            serveWhileWaiting(fd, static_cast<int>(std::clamp<qint64>(deadline.remainingTime(), 0, 50)));
        }
        result.handled += static_cast<int>(acked.size());
    }
    ::close(fd);
    if (!replyPath.isEmpty())
        ::unlink(QFile::encodeName(replyPath).constData());
    if (single && result.delivered == 0) {
        result.ok = false;
        if (result.error.isEmpty())
            result.error = QStringLiteral("The window %1 no longer exists.").arg(ids.value(0));
    }
    return result;
}

Delivery deliverTo(const QString& endpointId, const WindowMessage& message, Kind kind, int timeoutMs)
{
    QString error;
    const QString dir = MessageBus::busDir(&error);
    if (dir.isEmpty())
        return refused(error);
    if (MessageBus::endpointHandle(endpointId) == 0)
        return refused(QStringLiteral("\"%1\" is not a window.").arg(endpointId));
    return deliver(QStringList{endpointId}, dir, message, kind, timeoutMs, true);
}

// Every endpoint in the folder, live or not.
QStringList endpointIds(const QString& dir)
{
    QStringList ids;
    const QStringList files = QDir(dir).entryList(QStringList{QLatin1Char('*') + kSocketSuffix}, QDir::System | QDir::Files);
    for (const QString& f : files) {
        const QString id = f.chopped(kSocketSuffix.size());
        if (MessageBus::endpointHandle(id) != 0)
            ids << id;
    }
    return ids;
}

enum class Probe { Alive, Dead, Unknown };

// Whether a socket file has a process behind it. A file nobody is bound to any more
// refuses a connection; one that is missing is as dead.
Probe probeSocket(const QString& path)
{
    sockaddr_un addr {};
    socklen_t len = 0;
    if (!makeAddress(path, addr, len))
        return Probe::Unknown;
    const int fd = newSocket();
    if (fd < 0)
        return Probe::Unknown;
    const int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), len);
    const int err = errno;
    ::close(fd);
    if (rc == 0)
        return Probe::Alive;
    return err == ECONNREFUSED || err == ENOENT ? Probe::Dead : Probe::Unknown;
}

// Reply sockets left by senders killed while they waited: nobody answers on them.
void removeDeadReplySockets(const QString& dir)
{
    const QStringList files = QDir(dir).entryList(QStringList{QLatin1Char('*') + kReplySuffix}, QDir::System | QDir::Files);
    for (const QString& f : files) {
        const QString path = joinPath(dir, f);
        if (probeSocket(path) == Probe::Dead)
            ::unlink(QFile::encodeName(path).constData());
    }
}

Delivery broadcast(const WindowMessage& message, Kind kind, int timeoutMs)
{
    QString error;
    const QString dir = MessageBus::busDir(&error);
    if (dir.isEmpty())
        return refused(error);
    return deliver(endpointIds(dir), dir, message, kind, timeoutMs, false);
}

} // namespace

MessageEndpoint::MessageEndpoint(QObject* parent) : QObject(parent)
{
    const QString dir = MessageBus::busDir(&m_error);
    if (dir.isEmpty())
        return;
    // Random ids never repeat, so a dead process's leftovers cannot be mistaken for a
    // new window, and removing them can never hit a live one.
    do
        m_handle = QRandomGenerator::system()->generate64() >> 1;
    while (m_handle == 0);
    m_id = MessageBus::endpointId(m_handle);
    m_path = socketPath(dir, m_id);
    m_fd = newSocket();
    if (m_fd < 0) {
        m_error = systemError(errno);
        return;
    }
    if (!bindWithCredentials(m_fd, m_path, &m_error)) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    removeDeadReplySockets(dir);
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &MessageEndpoint::onReadable);
    localEndpoints().push_back(this);
}

MessageEndpoint::~MessageEndpoint()
{
    auto& v = localEndpoints();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    if (m_fd >= 0) {
        delete m_notifier;
        ::close(m_fd);
        ::unlink(QFile::encodeName(m_path).constData());
    }
}

void MessageEndpoint::onReadable()
{
    m_flushQueued = false;
    QPointer<MessageEndpoint> self(this);
    while (self && !m_deferred.isEmpty())
        dispatch(m_deferred.takeFirst());
    if (self)
        drain(false);
}

void MessageEndpoint::drain(bool sendsOnly)
{
    QPointer<MessageEndpoint> self(this);
    std::optional<Incoming> in;
    while (self && m_fd >= 0 && receiveOne(m_fd, in)) {
        if (!in || in->datagram.kind == Kind::Ack)
            continue;
        const WindowMessage m = toMessage(in->datagram, in->pid);
        if (in->datagram.kind == Kind::Post) {
            // Posted messages keep their order behind any that wait in the queue.
            if (sendsOnly || !m_deferred.isEmpty())
                enqueue(m);
            else
                dispatch(m);
            continue;
        }
        const quint32 seq = in->datagram.seq;
        const QString replyTo = in->fromPath;
        const QString id = m_id;
        dispatch(m);
        if (replyTo.isEmpty())
            continue;
        if (self) {
            sendAck(replyTo, seq, id, m_fd);
        } else if (const int tmp = newSocket(); tmp >= 0) {
            // The handler closed this window; the sender still hears that it was handled.
            sendAck(replyTo, seq, id, tmp);
            ::close(tmp);
        }
    }
}

void MessageEndpoint::dispatch(const WindowMessage& message) { emit messageReceived(message); }

void MessageEndpoint::enqueue(const WindowMessage& message)
{
    m_deferred.append(message);
    if (!m_flushQueued) {
        m_flushQueued = true;
        QMetaObject::invokeMethod(this, &MessageEndpoint::onReadable, Qt::QueuedConnection);
    }
}

quint32 MessageBus::registerWindowMessage(const QString& name)
{
    if (name.isEmpty() || name.size() > kMaxNameLength)
        return 0;
    Registrations& r = registrations();
    const QString folded = name.toCaseFolded();
    if (const auto it = r.byName.constFind(folded); it != r.byName.constEnd())
        return *it;
    // FNV-1a of the folded name: the same number in every process.
    quint32 h = 2166136261u;
    for (const char c : folded.toUtf8()) {
        h ^= static_cast<quint8>(c);
        h *= 16777619u;
    }
    constexpr quint32 span = kLastRegistered - kFirstRegistered + 1;
    quint32 n = kFirstRegistered + h % span;
    // Two names on one number get different numbers here; receivers go by the name.
    for (quint32 tries = 0; r.byNumber.contains(n); ++tries) {
        if (tries == span)
            return 0;
        n = kFirstRegistered + (n - kFirstRegistered + 1) % span;
    }
    r.byName.insert(folded, n);
    r.byNumber.insert(n, name);
    return n;
}

QString MessageBus::registeredName(quint32 message) { return registrations().byNumber.value(message); }

Delivery MessageBus::post(const QString& endpointId, const WindowMessage& message)
{
    return deliverTo(endpointId, message, Kind::Post, 0);
}

Delivery MessageBus::send(const QString& endpointId, const WindowMessage& message, int timeoutMs)
{
    return deliverTo(endpointId, message, Kind::Send, timeoutMs);
}

Delivery MessageBus::broadcastPost(const WindowMessage& message) { return broadcast(message, Kind::Post, 0); }

Delivery MessageBus::broadcastSend(const WindowMessage& message, int timeoutMs)
{
    return broadcast(message, Kind::Send, timeoutMs);
}

QStringList MessageBus::liveEndpoints()
{
    const QString dir = busDir();
    QStringList live;
    if (dir.isEmpty())
        return live;
    for (const QString& id : endpointIds(dir))
        if (endpointAlive(id))
            live << id;
    return live;
}

bool MessageBus::endpointAlive(const QString& endpointId)
{
    if (BusAccess::local(endpointId))
        return true;
    const QString dir = busDir();
    if (dir.isEmpty() || endpointHandle(endpointId) == 0)
        return false;
    const QString path = socketPath(dir, endpointId);
    switch (probeSocket(path)) {
    case Probe::Alive:
        return true;
    case Probe::Dead:
        ::unlink(QFile::encodeName(path).constData());
        return false;
    case Probe::Unknown:
        break;
    }
    return false;
}

QString MessageBus::busDir(QString* error) { return privateRuntimeDir(QStringLiteral("windows"), error); }

QString MessageBus::endpointId(quint64 handle) { return QStringLiteral("%1").arg(handle, 16, 16, QLatin1Char('0')); }

quint64 MessageBus::endpointHandle(const QString& endpointId)
{
    if (endpointId.size() != 16)
        return 0;
    for (const QChar c : endpointId)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return 0;
    bool ok = false;
    const quint64 h = endpointId.toULongLong(&ok, 16);
    return ok ? h : 0;
}

} // namespace qvw
