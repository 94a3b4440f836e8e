// Reading the case notes.
#include "notes/CaseNotes.h"

#include "data/BFilesU2.h"
#include "data/ValidationLayouts.h"
#include "platform/Abort.h"
#include "platform/FileNames.h"

#include <QFileInfo>
#include <QLocale>

namespace qvw::notes {

namespace L = qvw::layout;

namespace {

constexpr int kSlot = 199;
constexpr int kCaseLineKey = 1;
// The search mode FindRecord is given to land on the first record whose key is at or after the one
// passed.
constexpr int kSearchGreaterOrEqual = 3;

// Appends the notes stored under `caseKey` (14 characters) to `out`.
void readNotesOf(const QByteArray& caseKey, bool clientWide, std::vector<NoteLine>& out)
{
    namespace N = L::Note;
    TDynCharArr r;
    bool atEnd = false;
    // The read starts at the first record at or after caseKey and goes on while the stored client
    // and case fields equal caseKey byte for byte. caseKey must therefore carry the same padding
    // as the stored fields.
    FindRecord(kSlot, caseKey, r, atEnd, kSearchGreaterOrEqual);
    while (!atEnd) {
        const QByteArray key = L::fieldBytes(r, N::ClientCode) + L::fieldBytes(r, N::CaseSuffix);
        // Records come in key order, so the first record of another client or case ends the run
        // and no later record can match.
        if (key != caseKey)
            break;
        NoteLine line;
        line.date = L::fieldDate(r, N::NoteDate);
        line.author = L::fieldTrimmed(r, N::Author);
        line.text = L::fieldTrimmed(r, N::Text);
        line.clientWide = clientWide;
        line.delinquent = L::fieldText(r, N::NoteType) == QLatin1String("D");
        out.push_back(line);
        ReadNextRecord(kSlot, r, atEnd);
    }
}

QString lineText(const NoteLine& n)
{
    QString head;
    if (n.date.isValid())
        head = QLocale().toString(n.date, QLocale::ShortFormat);
    if (!n.author.isEmpty())
        head += (head.isEmpty() ? QString() : QStringLiteral(" ")) + n.author;
    QString text = n.delinquent ? QStringLiteral("[Delinquent account] ") + n.text : n.text;
    return head.isEmpty() ? text : head + QStringLiteral(": ") + text;
}

} // namespace

CaseNotes readCaseNotes(const QString& masterDir, const QString& clientCode, const QString& caseSuffix)
{
    CaseNotes out;
    out.clientCode = clientCode.trimmed().toUpper();
    out.caseSuffix = caseSuffix.trimmed().toUpper();
    // A blank client code or no master directory gives an empty result with ok true, without
    // touching the file.
    if (masterDir.isEmpty() || out.clientCode.isEmpty())
        return out;
    const QString path = findNoCase(masterDir, QString::fromLatin1(L::Note::file.fileName));
    // No notes file is not an error: ok stays true and the list is empty.
    if (!QFileInfo::exists(path))
        return out;
    try {
        OpenRecordFile(kSlot, path + QStringLiteral(";NT"));
        try {
            SetRecordKey(kSlot, kCaseLineKey);
            // Client-wide notes are read under a blank suffix first. The matter's notes are read
            // only for a non-blank suffix; otherwise that second read would fetch the same client
            // notes again.
            readNotesOf(L::caseKey(out.clientCode, QString()), true, out.lines);
            if (!out.caseSuffix.isEmpty())
                readNotesOf(L::caseKey(out.clientCode, out.caseSuffix), false, out.lines);
        } catch (...) {
            CloseRecordFile(kSlot);
            throw;
        }
        CloseRecordFile(kSlot);
    } catch (const Abort& a) {
        out.ok = false;
        out.error = QStringLiteral("The case notes could not be read.\r\r") + a.message();
        // Lines read before the failure are dropped, so a failed read lists no notes.
        out.lines.clear();
    }
    return out;
}

QString notesText(const CaseNotes& notes)
{
    QStringList parts;
    bool clientHeading = false;
    bool caseHeading = false;
    for (const NoteLine& n : notes.lines) {
        // Each heading is written once, at the first line of its kind. readCaseNotes appends all
        // client-wide lines before the case lines, so each group sits under its own heading.
        if (n.clientWide && !clientHeading) {
            parts << QStringLiteral("Client %1:").arg(notes.clientCode);
            clientHeading = true;
        } else if (!n.clientWide && !caseHeading) {
            // A blank line separates the case heading from client notes above it. It is left out
            // when the case notes come first.
            if (!parts.isEmpty())
                parts << QString();
            parts << QStringLiteral("Case %1-%2:").arg(notes.clientCode, notes.caseSuffix);
            caseHeading = true;
        }
        parts << QStringLiteral("  ") + lineText(n);
    }
    if (parts.isEmpty())
        return QStringLiteral("There are no notes for this case.");
    return parts.join(QLatin1Char('\n'));
}

} // namespace qvw::notes
