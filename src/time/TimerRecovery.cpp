// The interrupted timing on disk; see TimerRecovery.h.
#include "time/TimerRecovery.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace qvw::timer {

namespace {

// Written into every file and required by load(): a file whose "format" differs is treated as
// damaged.
constexpr int kFormat = 1;

// The texts kept, by the names of their fields.
struct TextField {
    const char* name;
    // A pointer to a QString member of EntryState, so one loop can read or write each listed field
    // under its JSON name.
    QString entry::EntryState::*member;
};
// These names are the keys of the "texts" object on disk. Renaming one means a file already
// written loses that field on load, since applyTo only sets fields whose key it finds.
const TextField kTexts[] = {
    {"EmpCode", &entry::EntryState::EmpCode},
    {"EmpName", &entry::EntryState::EmpName},
    {"BillEmpCode", &entry::EntryState::BillEmpCode},
    {"BillEmpName", &entry::EntryState::BillEmpName},
    {"ClientCode", &entry::EntryState::ClientCode},
    {"ClientName", &entry::EntryState::ClientName},
    {"CaseSuffix", &entry::EntryState::CaseSuffix},
    {"AltId", &entry::EntryState::AltId},
    {"GroupCode", &entry::EntryState::GroupCode},
    {"GroupDescription", &entry::EntryState::GroupDescription},
    {"Hours", &entry::EntryState::Hours},
    {"Rate", &entry::EntryState::Rate},
    {"Amount", &entry::EntryState::Amount},
    {"BillableHours", &entry::EntryState::BillableHours},
    {"BillableRate", &entry::EntryState::BillableRate},
    {"BillableAmount", &entry::EntryState::BillableAmount},
    {"DateEdit", &entry::EntryState::DateEdit},
    {"Description", &entry::EntryState::Description},
    {"NarrativeCodes", &entry::EntryState::NarrativeCodes},
    {"NarrativeDescs", &entry::EntryState::NarrativeDescs},
    {"Task", &entry::EntryState::Task},
    {"Activity", &entry::EntryState::Activity},
    {"Expense", &entry::EntryState::Expense},
};

} // namespace

// Copies only the screen part: recordNumber, sequenceNumber, numSecs and both times stay at their
// defaults for the caller to fill.
TimedEntry TimedEntry::fromState(const entry::EntryState& s)
{
    TimedEntry e;
    e.editing = s.editing;
    e.type = static_cast<int>(s.type);
    for (const TextField& f : kTexts)
        e.texts.insert(QLatin1String(f.name), s.*(f.member));
    e.hold = s.Hold;
    e.noBill = s.NoBill;
    return e;
}

void TimedEntry::applyTo(entry::EntryState& s) const
{
    // A type tag outside 1 to 5 leaves s.type unchanged, so a stray number in the file cannot
    // become a transaction type.
    if (type >= 1 && type <= 5)
        s.type = static_cast<entry::TransactionType>(type);
    // A field missing from `texts` keeps its current value in `s` rather than being cleared.
    for (const TextField& f : kTexts)
        if (const auto it = texts.constFind(QLatin1String(f.name)); it != texts.constEnd())
            s.*(f.member) = it.value();
    s.Hold = hold;
    s.NoBill = noBill;
}

TimerRecovery::TimerRecovery(QString filePath) : m_path(std::move(filePath)) {}

QString TimerRecovery::pathFor(const QString& dataDir, const QString& workstationId)
{
    // The ID is trimmed first, so " 12 " and "12" both give "Timer12.sav".
    return QDir(dataDir).filePath(QStringLiteral("Timer") + workstationId.trimmed() + QStringLiteral(".sav"));
}

bool TimerRecovery::save(const TimedEntry& e, QString* error) const
{
    QJsonObject o;
    o.insert(QStringLiteral("format"), kFormat);
    o.insert(QStringLiteral("editing"), e.editing);
    o.insert(QStringLiteral("recordNumber"), static_cast<qint64>(e.recordNumber));
    o.insert(QStringLiteral("sequenceNumber"), e.sequenceNumber);
    o.insert(QStringLiteral("numSecs"), e.numSecs);
    o.insert(QStringLiteral("type"), e.type);
    QJsonObject texts;
    for (auto it = e.texts.constBegin(); it != e.texts.constEnd(); ++it)
        texts.insert(it.key(), it.value());
    o.insert(QStringLiteral("texts"), texts);
    o.insert(QStringLiteral("hold"), e.hold);
    o.insert(QStringLiteral("noBill"), e.noBill);
    o.insert(QStringLiteral("time1"), e.time1);
    o.insert(QStringLiteral("time2"), e.time2);

    // QSaveFile writes a temporary file and replaces m_path only on commit. On an early return the
    // temporary file is discarded, so a failed save leaves the previous file as it was.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    f.write(QJsonDocument(o).toJson(QJsonDocument::Compact));
    // QSaveFile syncs the temporary file before it renames it over the old one.
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

TimerRecovery::Load TimerRecovery::load(TimedEntry& e) const
{
    QFile f(m_path);
    // No file means nothing was interrupted, which is reported differently from a file that cannot
    // be read.
    if (!f.exists())
        return Load::None;
    QJsonParseError parseError{};
    QJsonDocument doc;
    // If the file cannot be opened, doc stays null and fails the isObject test below, so an
    // unopenable file counts as damaged too.
    if (f.open(QIODevice::ReadOnly))
        doc = QJsonDocument::fromJson(f.readAll(), &parseError);
    f.close();
    const QJsonObject o = doc.object();
    // Besides being valid JSON, the file must carry this format, a numeric "numSecs" and a "texts"
    // object. Every other field is optional and falls back to a default below.
    const bool usable = parseError.error == QJsonParseError::NoError && doc.isObject()
                        && o.value(QStringLiteral("format")).toInt() == kFormat && o.value(QStringLiteral("numSecs")).isDouble()
                        && o.value(QStringLiteral("texts")).isObject();
    if (!usable) {
        const QString bad = m_path + QStringLiteral(".bad");
        // Any older ".bad" is removed first because QFile::rename does not overwrite. If the
        // rename still fails, the file is deleted so the next start does not report the same
        // damage again.
        QFile::remove(bad);
        if (!QFile::rename(m_path, bad))
            QFile::remove(m_path);
        return Load::Damaged;
    }
    // Resets every field first, so values from an earlier use of `e` cannot survive into fields
    // the file lacks.
    e = TimedEntry{};
    e.editing = o.value(QStringLiteral("editing")).toBool();
    e.recordNumber = static_cast<std::uint32_t>(o.value(QStringLiteral("recordNumber")).toInteger());
    e.sequenceNumber = o.value(QStringLiteral("sequenceNumber")).toString();
    // Negative seconds are read as 0.
    e.numSecs = std::max(0, o.value(QStringLiteral("numSecs")).toInt());
    // A missing type reads as 1.
    e.type = o.value(QStringLiteral("type")).toInt(1);
    const QJsonObject texts = o.value(QStringLiteral("texts")).toObject();
    for (auto it = texts.constBegin(); it != texts.constEnd(); ++it)
        e.texts.insert(it.key(), it.value().toString());
    e.hold = o.value(QStringLiteral("hold")).toBool();
    e.noBill = o.value(QStringLiteral("noBill")).toBool();
    e.time1 = o.value(QStringLiteral("time1")).toString();
    e.time2 = o.value(QStringLiteral("time2")).toString();
    return Load::Loaded;
}

void TimerRecovery::remove() const { QFile::remove(m_path); }

bool TimerRecovery::exists() const { return QFile::exists(m_path); }

} // namespace qvw::timer
