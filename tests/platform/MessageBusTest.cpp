// Window messages between processes: registered numbers, posted and sent messages with
// atoms both ways, broadcasts past a dead endpoint, sends to a window that does not
// answer, and datagrams that are not the bus's own or come from another user.
#include "platform/MessageBus.h"
#include "PeerProcess.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace qvw;
using qvw::test::Peer;
using qvw::test::tell;
using qvw::test::waitUntil;

namespace {

const QString kEntryMsg = QStringLiteral("WM_QVWREM_RUNNING");
const QString kCompanionMsg = QStringLiteral("WM_QVWREM2_RUNNING");
// Two names on one number of the registration hash: registered in this order, the
// second is moved to another number here, and the other way round in a fresh process.
const QString kClashA = QStringLiteral("WM_CLASH_8");
const QString kClashB = QStringLiteral("WM_CLASH_570");

WindowMessage msg(quint32 number, quint64 wParam, qint64 lParam, std::optional<QString> atom)
{
    WindowMessage m;
    m.message = number;
    m.wParam = wParam;
    m.lParam = lParam;
    m.atom = std::move(atom);
    return m;
}

// Everything one endpoint receives.
struct Inbox {
    explicit Inbox(MessageEndpoint& ep)
    {
        QObject::connect(&ep, &MessageEndpoint::messageReceived, &ep,
                         [this](const WindowMessage& m) { messages.push_back(m); });
    }
    std::optional<WindowMessage> withAtom(const QString& text) const
    {
        for (const auto& m : messages)
            if (m.atom == text)
                return m;
        return std::nullopt;
    }
    std::vector<WindowMessage> messages;
};

QString socketFile(const QString& id) { return MessageBus::busDir() + QLatin1Char('/') + id + QStringLiteral(".sock"); }

class MessageBusTest : public test::QvwTest {};

} // namespace

// Prints "ready <id>", then for every "WM_QVWREM_RUNNING" from another process prints
// "got <atom> <sender pid> <wParam> <lParam>" and answers on "WM_QVWREM2_RUNNING" with
// "echo:" + atom, the way it came: "post:..." posted, "send:..." sent.
QVW_TEST_CHILD(bus_echo)
{
    const quint32 entry = MessageBus::registerWindowMessage(kEntryMsg);
    const quint32 companion = MessageBus::registerWindowMessage(kCompanionMsg);
    MessageEndpoint ep;
    if (!ep.isOpen())
        return 2;
    QObject::connect(&ep, &MessageEndpoint::messageReceived, [&](const WindowMessage& m) {
        if (m.message != entry || m.senderPid == ::getpid())
            return;
        const QString text = m.atom.value_or(QStringLiteral("<none>"));
        tell(QStringLiteral("got %1 %2 %3 %4").arg(text).arg(m.senderPid).arg(m.wParam).arg(m.lParam));
        const WindowMessage back = msg(companion, ep.handle(), m.lParam, QStringLiteral("echo:") + text);
        if (text.startsWith(QLatin1String("send:")))
            tell(QStringLiteral("sent handled=%1").arg(MessageBus::broadcastSend(back, 5000).handled));
        else if (text.startsWith(QLatin1String("post:")))
            MessageBus::broadcastPost(back);
    });
    tell(QStringLiteral("ready ") + ep.id());
    test::serveCommands([](const QString&) {});
    return 0;
}

// Prints the registered number of each name in args, registering them last to first.
QVW_TEST_CHILD(bus_numbers)
{
    QStringList out;
    for (auto it = args.rbegin(); it != args.rend(); ++it)
        out.prepend(QString::number(MessageBus::registerWindowMessage(*it)));
    tell(out.join(QLatin1Char(' ')));
    return 0;
}

// Posts args[1] messages numbered by wParam to the endpoint args[0]; prints "done" and
// how many failed.
QVW_TEST_CHILD(bus_flood)
{
    int failed = 0;
    for (quint64 i = 0; i < args.value(1).toULongLong(); ++i)
        failed += MessageBus::post(args.value(0), msg(0x0400, i, 0, std::nullopt)).ok ? 0 : 1;
    tell(QStringLiteral("done %1").arg(failed));
    test::serveCommands([](const QString&) {});
    return 0;
}

// Registers args in the order given and prints "<number> <name>" of every message
// that arrives.
QVW_TEST_CHILD(bus_names)
{
    for (const QString& name : args)
        MessageBus::registerWindowMessage(name);
    MessageEndpoint ep;
    QObject::connect(&ep, &MessageEndpoint::messageReceived, [&](const WindowMessage& m) {
        tell(QStringLiteral("%1 %2").arg(m.message).arg(MessageBus::registeredName(m.message)));
    });
    tell(QStringLiteral("ready ") + ep.id() + QLatin1Char(' ') + QString::number(MessageBus::registerWindowMessage(args.value(1))));
    test::serveCommands([](const QString&) {});
    return 0;
}

TEST_F(MessageBusTest, RegisteredNumbersAreEqualAcrossProcesses)
{
    const QStringList names{kEntryMsg, kCompanionMsg, QStringLiteral("wm_qvwrem_running"), QStringLiteral("Other")};
    QStringList mine;
    for (const QString& n : names)
        mine << QString::number(MessageBus::registerWindowMessage(n));
    Peer child(QStringLiteral("bus_numbers"), names);
    EXPECT_EQ(child.readLine(), mine.join(QLatin1Char(' ')));

    const quint32 entry = MessageBus::registerWindowMessage(kEntryMsg);
    const quint32 companion = MessageBus::registerWindowMessage(kCompanionMsg);
    EXPECT_NE(entry, companion);
    EXPECT_EQ(MessageBus::registerWindowMessage(QStringLiteral("wm_qvwrem_running")), entry); // case ignored
    for (quint32 n : {entry, companion}) {
        EXPECT_GE(n, 0xC000u);
        EXPECT_LE(n, 0xFFFFu);
    }
    EXPECT_EQ(MessageBus::registeredName(entry), kEntryMsg);
    EXPECT_EQ(MessageBus::registerWindowMessage(QString()), 0u);
    EXPECT_EQ(MessageBus::registerWindowMessage(QString(256, QLatin1Char('x'))), 0u);
}

TEST_F(MessageBusTest, PostedAndSentMessagesWithAtomsGoBothWays)
{
    const quint32 entry = MessageBus::registerWindowMessage(kEntryMsg);
    const quint32 companion = MessageBus::registerWindowMessage(kCompanionMsg);
    MessageEndpoint mine;
    ASSERT_TRUE(mine.isOpen()) << mine.errorString().toStdString();
    Inbox inbox(mine);
    Peer child(QStringLiteral("bus_echo"));
    const QString ready = child.readLine();
    ASSERT_TRUE(ready.startsWith(QLatin1String("ready "))) << ready.toStdString();
    const quint64 childHandle = MessageBus::endpointHandle(ready.mid(6));
    const QString me = QString::number(::getpid());

    // Posted: returns at once; the answer comes through the event loop.
    Delivery d = MessageBus::broadcastPost(msg(entry, 7, -3, QStringLiteral("post:Here")));
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.delivered, 2); // the child's window and our own
    EXPECT_EQ(child.readLine(), QStringLiteral("got post:Here %1 7 -3").arg(me));
    ASSERT_TRUE(waitUntil([&] { return inbox.withAtom(QStringLiteral("echo:post:Here")).has_value(); }));
    const WindowMessage echo = *inbox.withAtom(QStringLiteral("echo:post:Here"));
    EXPECT_EQ(echo.message, companion);
    EXPECT_EQ(echo.senderPid, child.pid());
    EXPECT_EQ(echo.wParam, childHandle);
    EXPECT_EQ(echo.lParam, -3);

    // Sent: the child answers with a send of its own while ours still waits; we take
    // that meanwhile, so neither waits on the other and both are handled.
    inbox.messages.clear();
    d = MessageBus::broadcastSend(msg(entry, 9, 42, QStringLiteral("send:Executing")), 5000);
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.delivered, 2);
    EXPECT_EQ(d.handled, 2);
    ASSERT_TRUE(inbox.withAtom(QStringLiteral("echo:send:Executing")).has_value()); // already here
    EXPECT_EQ(inbox.withAtom(QStringLiteral("echo:send:Executing"))->senderPid, child.pid());
    EXPECT_TRUE(inbox.withAtom(QStringLiteral("send:Executing")).has_value()); // our own window too
    EXPECT_EQ(child.readLine(), QStringLiteral("got send:Executing %1 9 42").arg(me));
    EXPECT_EQ(child.readLine(), QStringLiteral("sent handled=2"));

    // Addressed to the one window, without an atom.
    d = MessageBus::send(ready.mid(6), msg(entry, 1, 2, std::nullopt), 5000);
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.handled, 1);
    EXPECT_EQ(child.readLine(), QStringLiteral("got <none> %1 1 2").arg(me));
    EXPECT_EQ(child.quit(), 0);
}

TEST_F(MessageBusTest, BroadcastReachesEveryLiveEndpointAndRemovesADeadOne)
{
    const quint32 entry = MessageBus::registerWindowMessage(kEntryMsg);
    MessageEndpoint mine;
    Peer first(QStringLiteral("bus_echo"));
    Peer second(QStringLiteral("bus_echo"));
    Peer dead(QStringLiteral("bus_echo"));
    for (Peer* p : {&first, &second})
        ASSERT_TRUE(p->readLine().startsWith(QLatin1String("ready ")));
    const QString deadId = dead.readLine().mid(6);
    dead.killHard();
    ASSERT_TRUE(QFileInfo::exists(socketFile(deadId))); // left behind by the killed process

    const Delivery d = MessageBus::broadcastPost(msg(entry, 0, 5, QStringLiteral("Here")));
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.delivered, 3);
    const QString got = QStringLiteral("got Here %1 0 5").arg(::getpid());
    EXPECT_EQ(first.readLine(), got);
    EXPECT_EQ(second.readLine(), got);
    EXPECT_FALSE(QFileInfo::exists(socketFile(deadId)));
    EXPECT_EQ(MessageBus::liveEndpoints().size(), 3);

    const Delivery toDead = MessageBus::post(deadId, msg(entry, 0, 0, QStringLiteral("Here")));
    EXPECT_FALSE(toDead.ok);
    EXPECT_FALSE(toDead.error.isEmpty());
}

// A sender killed while it waited for its receivers leaves its reply socket behind;
// the next program to open a window clears it away.
TEST_F(MessageBusTest, AKilledSendersReplySocketIsClearedAway)
{
    const QString reply = MessageBus::busDir() + QStringLiteral("/00000000000000aa.reply");
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un a {};
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path, QFile::encodeName(reply).constData(), static_cast<size_t>(QFile::encodeName(reply).size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    MessageEndpoint whileBound;
    EXPECT_TRUE(QFileInfo::exists(reply)); // still someone's
    ::close(fd);
    MessageEndpoint afterwards;
    EXPECT_FALSE(QFileInfo::exists(reply));
}

TEST_F(MessageBusTest, SendGivesUpOnAWindowThatDoesNotAnswer)
{
    const quint32 entry = MessageBus::registerWindowMessage(kEntryMsg);
    MessageEndpoint mine;
    Peer child(QStringLiteral("bus_echo"));
    ASSERT_TRUE(child.readLine().startsWith(QLatin1String("ready ")));
    child.signal(SIGSTOP);
    const Delivery d = MessageBus::broadcastSend(msg(entry, 0, 0, QStringLiteral("Here")), 200);
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.delivered, 2);
    EXPECT_EQ(d.handled, 1); // only our own window
    // Once it runs again it still gets the message; the sender has long gone.
    child.signal(SIGCONT);
    EXPECT_EQ(child.readLine(), QStringLiteral("got Here %1 0 0").arg(::getpid()));
    EXPECT_EQ(child.quit(), 0);
}

TEST_F(MessageBusTest, AtomsUpTo255CharactersTravelLongerOnesAreRefused)
{
    const quint32 entry = MessageBus::registerWindowMessage(kEntryMsg);
    Peer child(QStringLiteral("bus_echo"));
    const QString childId = child.readLine().mid(6);
    struct Row {
        const char* name;
        std::optional<QString> atom;
        bool ok;
    } rows[] = {
        {"no atom", std::nullopt, true},
        {"empty", QString(), true},
        {"255 characters", QString(255, QChar(0x00E9)), true},
        {"workstation text", QStringLiteral("Gone - cleanup needed AB"), true},
        {"256 characters", QString(256, QLatin1Char('x')), false},
    };
    for (const auto& r : rows) {
        const Delivery d = MessageBus::post(childId, msg(entry, 0, 0, r.atom));
        EXPECT_EQ(d.ok, r.ok) << r.name;
        EXPECT_EQ(d.delivered, r.ok ? 1 : 0) << r.name;
        if (r.ok) {
            EXPECT_EQ(child.readLine(),
                      QStringLiteral("got %1 %2 0 0").arg(r.atom.value_or(QStringLiteral("<none>"))).arg(::getpid()))
                << r.name;
        }
    }
    EXPECT_FALSE(MessageBus::broadcastSend(msg(entry, 0, 0, QString(300, QLatin1Char('y')))).ok);
    EXPECT_EQ(child.quit(), 0); // nothing of the refused ones arrived before this
}

TEST_F(MessageBusTest, PostedMessagesKeepTheirOrder)
{
    MessageEndpoint mine;
    Inbox inbox(mine);
    // From another process, more than the socket queue holds at once.
    Peer flood(QStringLiteral("bus_flood"), {mine.id(), QStringLiteral("40")});
    ASSERT_TRUE(waitUntil([&] { return inbox.messages.size() == 40; }));
    EXPECT_EQ(flood.readLine(), QStringLiteral("done 0"));
    // From this process, where nothing arrives before the event loop runs.
    for (quint64 i = 40; i < 60; ++i)
        ASSERT_TRUE(MessageBus::post(mine.id(), msg(0x0400, i, 0, std::nullopt)).ok) << i;
    EXPECT_EQ(inbox.messages.size(), 40u);
    ASSERT_TRUE(waitUntil([&] { return inbox.messages.size() == 60; }));
    for (size_t i = 0; i < 60; ++i) {
        EXPECT_EQ(inbox.messages[i].wParam, i);
        EXPECT_EQ(inbox.messages[i].message, 0x0400u); // a fixed number passes unchanged
        EXPECT_EQ(inbox.messages[i].senderPid, i < 40 ? flood.pid() : ::getpid());
    }
}

TEST_F(MessageBusTest, ANameClashCannotConfuseReceivers)
{
    const quint32 a = MessageBus::registerWindowMessage(kClashA);
    const quint32 b = MessageBus::registerWindowMessage(kClashB);
    ASSERT_NE(a, b);
    // The child registers them the other way round, so there B has A's number here.
    Peer child(QStringLiteral("bus_names"), {kClashB, kClashA});
    const QStringList ready = child.readLine().split(QLatin1Char(' '));
    ASSERT_EQ(ready.size(), 3);
    const quint32 childA = ready[2].toUInt();
    ASSERT_EQ(childA, b) << "the two names no longer share a number; pick another pair";

    ASSERT_TRUE(MessageBus::post(ready[1], msg(b, 0, 0, std::nullopt)).ok);
    EXPECT_EQ(child.readLine(), QStringLiteral("%1 %2").arg(a).arg(kClashB));
    ASSERT_TRUE(MessageBus::post(ready[1], msg(a, 0, 0, std::nullopt)).ok);
    EXPECT_EQ(child.readLine(), QStringLiteral("%1 %2").arg(b).arg(kClashA));
    EXPECT_EQ(child.quit(), 0);
}

namespace {

// A raw socket in the bus folder posing as an endpoint, to capture what the bus sends.
struct RawEndpoint {
    RawEndpoint()
    {
        id = MessageBus::endpointId(0x0123456789abcdefULL);
        path = socketFile(id);
        fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un a = address(path);
        ok = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~RawEndpoint()
    {
        ::close(fd);
        QFile::remove(path);
    }
    static sockaddr_un address(const QString& p)
    {
        sockaddr_un a {};
        a.sun_family = AF_UNIX;
        const QByteArray b = QFile::encodeName(p);
        std::memcpy(a.sun_path, b.constData(), static_cast<size_t>(b.size()));
        return a;
    }
    QByteArray receive()
    {
        QByteArray buf(4096, '\0');
        const ssize_t n = ::recv(fd, buf.data(), static_cast<size_t>(buf.size()), 0);
        buf.truncate(n < 0 ? 0 : n);
        return buf;
    }
    QString id, path;
    int fd = -1;
    bool ok = false;
};

// A socket connected to `path`, for sending raw datagrams.
int connectedTo(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const sockaddr_un a = RawEndpoint::address(path);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

TEST_F(MessageBusTest, DatagramsThatAreNotTheBussOwnAreDropped)
{
    const quint32 entry = MessageBus::registerWindowMessage(kEntryMsg);
    RawEndpoint raw;
    ASSERT_TRUE(raw.ok);
    ASSERT_TRUE(MessageBus::post(raw.id, msg(entry, 1, 2, QStringLiteral("Here"))).ok);
    const QByteArray genuine = raw.receive();
    ASSERT_GT(genuine.size(), 32);

    MessageEndpoint mine;
    Inbox inbox(mine);
    const int fd = connectedTo(socketFile(mine.id()));
    ASSERT_GE(fd, 0);
    QByteArray lyingLength = genuine;
    lyingLength[genuine.size() - 6] = '\x7f'; // the atom's length runs past the end
    QByteArray badVersion = genuine;
    badVersion[4] = 9;
    const QByteArray bad[] = {QByteArray("hello"), genuine.chopped(1), genuine + "x", lyingLength, badVersion, QByteArray()};
    for (const QByteArray& b : bad)
        ASSERT_EQ(::send(fd, b.constData(), static_cast<size_t>(b.size()), 0), b.size());
    ASSERT_EQ(::send(fd, genuine.constData(), static_cast<size_t>(genuine.size()), 0), genuine.size());
    ::close(fd);

    ASSERT_TRUE(waitUntil([&] { return !inbox.messages.empty(); }));
    test::waitUntil([] { return false; }, 50); // anything else that might still arrive
    ASSERT_EQ(inbox.messages.size(), 1u);
    EXPECT_EQ(inbox.messages[0].atom, QStringLiteral("Here"));
    EXPECT_EQ(inbox.messages[0].message, entry);
    EXPECT_EQ(inbox.messages[0].wParam, 1u);
    EXPECT_EQ(inbox.messages[0].lParam, 2);
}

// The folder keeps other users out; should one get hold of a socket all the same, the
// kernel's credentials give it away.
TEST_F(MessageBusTest, MessagesFromAnotherUserAreDropped)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to send as another user";
    const quint32 entry = MessageBus::registerWindowMessage(kEntryMsg);
    RawEndpoint raw;
    ASSERT_TRUE(raw.ok);
    ASSERT_TRUE(MessageBus::post(raw.id, msg(entry, 0, 0, QStringLiteral("Halt"))).ok);
    const QByteArray genuine = raw.receive();

    MessageEndpoint mine;
    Inbox inbox(mine);
    auto sendAs = [&](uid_t uid) {
        const int fd = connectedTo(socketFile(mine.id()));
        ASSERT_GE(fd, 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::setgid(uid) != 0 || ::setuid(uid) != 0)
                ::_exit(3);
            ::_exit(::send(fd, genuine.constData(), static_cast<size_t>(genuine.size()), 0) == genuine.size() ? 0 : 4);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(fd);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    };
    sendAs(65534);
    sendAs(::getuid());
    ASSERT_TRUE(waitUntil([&] { return !inbox.messages.empty(); }));
    test::waitUntil([] { return false; }, 50);
    ASSERT_EQ(inbox.messages.size(), 1u); // only our own user's
    EXPECT_EQ(inbox.messages[0].atom, QStringLiteral("Halt"));
    EXPECT_NE(inbox.messages[0].senderPid, ::getpid()); // the forked sender's real pid
}
