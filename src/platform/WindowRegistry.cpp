// Window entries are small JSON files, replaced whole (temporary file and rename), so a
// reader sees either the old entry or the new one:
//   {"class": "TForm1", "caption": "...", "owner": "<id>" or "", "minimized": false, "pid": 1234}
// The file's name is the window's id. An entry counts while its endpoint is open.
#include "platform/WindowRegistry.h"

#include "platform/FileNames.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <unistd.h>

namespace qvw {

namespace {

// Entries are found by this suffix, and the file name without it is the window's id: "abc.win"
// gives the id "abc".
const QString kEntrySuffix = QStringLiteral(".win");
// An entry is a few hundred bytes; anything far larger is not one of ours.
constexpr qint64 kMaxEntrySize = 64 * 1024;

// The pid goes in as a double because JSON numbers are doubles; readEntry casts it back.
QJsonObject toJson(const WindowInfo& w)
{
    return QJsonObject{
        {QStringLiteral("class"), w.className},
        {QStringLiteral("caption"), w.caption},
        {QStringLiteral("owner"), w.ownerId},
        {QStringLiteral("minimized"), w.minimized},
        {QStringLiteral("pid"), static_cast<double>(w.pid)},
    };
}

// Returns nothing for a file that is too large, unreadable, not a JSON object, or without string
// "class" and "caption". A missing owner, minimized or pid reads as empty, false and 0. The id
// comes from the file name, not from the JSON.
std::optional<WindowInfo> readEntry(const QString& path, const QString& id)
{
    QFile f(path);
    // The size is checked before opening, so an oversized file is never read into memory.
    if (f.size() > kMaxEntrySize || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError err {};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    const QJsonValue cls = o.value(QStringLiteral("class"));
    const QJsonValue caption = o.value(QStringLiteral("caption"));
    if (!cls.isString() || !caption.isString())
        return std::nullopt;
    WindowInfo w;
    w.id = id;
    w.className = cls.toString();
    w.caption = caption.toString();
    w.ownerId = o.value(QStringLiteral("owner")).toString();
    w.minimized = o.value(QStringLiteral("minimized")).toBool();
    w.pid = static_cast<qint64>(o.value(QStringLiteral("pid")).toDouble());
    return w;
}

// Only the message number is set; every other field keeps its default.
WindowMessage request(quint32 message)
{
    WindowMessage m;
    m.message = message;
    return m;
}

// `error` is written only on failure, and only when it is non-null.
bool ask(const WindowInfo& window, quint32 message, QString* error)
{
    const Delivery d = MessageBus::post(window.id, request(message));
    if (!d.ok && error)
        *error = d.error;
    return d.ok;
}

} // namespace

// The endpoint must be open first, because the window's id is the endpoint's id. On any failure
// m_open stays false and m_error holds the reason.
RegisteredWindow::RegisteredWindow(const QString& className, const QString& caption, const RegisteredWindow* owner,
                                   QObject* parent)
    : QObject(parent)
{
    m_info.className = className;
    m_info.caption = caption;
    m_info.ownerId = owner ? owner->id() : QString();
    m_info.pid = ::getpid();
    if (!m_endpoint.isOpen()) {
        m_error = m_endpoint.errorString();
        return;
    }
    m_info.id = m_endpoint.id();
    connect(&m_endpoint, &MessageEndpoint::messageReceived, this, &RegisteredWindow::onMessage);
    const QString dir = MessageBus::busDir(&m_error);
    if (dir.isEmpty())
        return;
    // The endpoint is open before the entry appears, so a listed window always answers.
    m_entryPath = joinPath(dir, m_info.id + kEntrySuffix);
    m_open = writeEntry(m_info);
    // Cleared so the destructor does not remove a file this object never wrote.
    if (!m_open)
        m_entryPath.clear();
}

RegisteredWindow::~RegisteredWindow()
{
    // The entry goes before the endpoint, the reverse of their making.
    if (!m_entryPath.isEmpty())
        QFile::remove(m_entryPath);
}

// QSaveFile writes a temporary file and renames it on commit. With the direct-write fallback off,
// the entry is never overwritten in place. m_info changes only after a successful commit, so it
// always matches what readers see.
bool RegisteredWindow::writeEntry(const WindowInfo& info)
{
    QSaveFile f(m_entryPath);
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly)) {
        m_error = f.errorString();
        return false;
    }
    f.write(QJsonDocument(toJson(info)).toJson(QJsonDocument::Compact));
    if (!f.commit()) {
        m_error = f.errorString();
        return false;
    }
    m_info = info;
    return true;
}

bool RegisteredWindow::setCaption(const QString& caption)
{
    if (!m_open)
        return false;
    // This works on a copy so that a failed write leaves m_info as it was.
    WindowInfo next = m_info;
    next.caption = caption;
    return writeEntry(next);
}

bool RegisteredWindow::setMinimized(bool minimized)
{
    if (!m_open)
        return false;
    WindowInfo next = m_info;
    next.minimized = minimized;
    return writeEntry(next);
}

void RegisteredWindow::onMessage(const WindowMessage& message)
{
    // The two reserved request numbers become their own signals and are not passed on through
    // messageReceived.
    if (message.message == WindowRegistry::kRestoreRequest)
        emit restoreRequested();
    else if (message.message == WindowRegistry::kBringToFrontRequest)
        emit bringToFrontRequested();
    else
        emit messageReceived(message);
}

// Besides listing, this deletes entries whose endpoint is no longer alive. Entries that cannot be
// parsed are skipped but left in place.
QList<WindowInfo> WindowRegistry::topLevelWindows()
{
    QList<WindowInfo> windows;
    const QString dir = MessageBus::busDir();
    if (dir.isEmpty())
        return windows;
    const QStringList files = QDir(dir).entryList(QStringList{QLatin1Char('*') + kEntrySuffix}, QDir::Files);
    for (const QString& file : files) {
        const QString id = file.chopped(kEntrySuffix.size());
        // An id that yields handle 0 is skipped without touching its file.
        if (MessageBus::endpointHandle(id) == 0)
            continue;
        const QString path = joinPath(dir, file);
        if (!MessageBus::endpointAlive(id)) {
            // Left by a program that died (or one that is closing this very moment).
            QFile::remove(path);
            continue;
        }
        if (auto w = readEntry(path, id))
            windows << *w;
    }
    return windows;
}

// Returns the first match in directory listing order; the comparison is exact and case-sensitive.
std::optional<WindowInfo> WindowRegistry::findWindow(const QString& className, const QString& caption)
{
    for (const WindowInfo& w : topLevelWindows())
        if (w.className == className && w.caption == caption)
            return w;
    return std::nullopt;
}

// An empty prefix matches the first listed window.
std::optional<WindowInfo> WindowRegistry::findWindowCaptionStartsWith(const QString& prefix)
{
    for (const WindowInfo& w : topLevelWindows())
        if (w.caption.startsWith(prefix))
            return w;
    return std::nullopt;
}

// Applies the same handle and liveness checks as topLevelWindows, but leaves a dead entry's file
// in place.
std::optional<WindowInfo> WindowRegistry::window(const QString& id)
{
    const QString dir = MessageBus::busDir();
    if (dir.isEmpty() || MessageBus::endpointHandle(id) == 0 || !MessageBus::endpointAlive(id))
        return std::nullopt;
    return readEntry(joinPath(dir, id + kEntrySuffix), id);
}

bool WindowRegistry::restore(const WindowInfo& window, QString* error)
{
    // The request goes to the window's endpoint. The owning RegisteredWindow::onMessage turns it
    // into restoreRequested, and that program acts on its own window.
    return ask(window, kRestoreRequest, error);
}

bool WindowRegistry::bringToFront(const WindowInfo& window, QString* error)
{
    return ask(window, kBringToFrontRequest, error);
}

} // namespace qvw
