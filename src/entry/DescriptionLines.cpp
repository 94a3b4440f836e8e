// Cutting a description into stored lines and joining them back; see DescriptionLines.h.
#include "entry/DescriptionLines.h"

#include "data/BatchLayouts.h"

#include <algorithm>

namespace qvw::entry {

namespace {

// The 36 suffix characters are also the hard cap on lines: descriptionLines never writes more than
// this many, whatever maxLines asks for.
constexpr int kSuffixCount = 36; // "0".."9", "A".."Z"

QString fieldName(const layout::Field& f) { return QLatin1String(f.resourceName); }

} // namespace

DescriptionLimits descriptionLimits(bool olderHostFormat)
{
    DescriptionLimits limits;
    // maxChars is always derived from maxLines, so the two limits cannot disagree: 10 lines give
    // 10 × 78 = 780 characters, 36 give 2808.
    limits.maxLines = olderHostFormat ? 10 : 36;
    limits.maxChars = limits.maxLines * DescriptionLineLength;
    return limits;
}

QChar sequenceSuffix(int index)
{
    // Example: index 10 gives 'A' + 10 - 10 = 'A', and 35 gives 'Z'; -1 or 36 return a null QChar.
    if (index < 0 || index >= kSuffixCount)
        return {};
    if (index < 10)
        return QLatin1Char(static_cast<char>('0' + index));
    return QLatin1Char(static_cast<char>('A' + index - 10));
}

std::vector<DescriptionLine> descriptionLines(const QString& text, int maxLines, const QString& prefix)
{
    std::vector<DescriptionLine> lines;
    // The min with kSuffixCount keeps every written line supplied with a suffix; a maxLines of
    // zero or less writes no lines at all.
    const int limit = std::min(maxLines, kSuffixCount);
    const QString lead = prefix.left(DescriptionLineLength);
    QString rest = text;
    for (int n = 0; n < limit; ++n) {
        // With a non-empty prefix the first line is written even when the text is blank, so chosen
        // codes are stored without a narrative.
        const bool codesOnly = n == 0 && !lead.isEmpty();
        if (rest.trimmed().isEmpty() && !codesOnly)
            break;
        const QString front = n == 0 ? lead : QString();
        const QString piece = rest.left(DescriptionLineLength - front.size());
        rest.remove(0, piece.size());
        lines.push_back({sequenceSuffix(n),
                         (front + piece).leftJustified(DescriptionLineLength, QLatin1Char(' '), true)});
    }
    return lines;
}

QString descriptionNotTaken(const QString& text, int linesTaken, const QString& prefix)
{
    if (linesTaken <= 0)
        return text;
    // This mirrors the cut in descriptionLines, including the prefix capped at 78. Example: 2
    // lines with a 10-character prefix took 156 - 10 = 146 narrative characters; mid(146) is empty
    // when the text is shorter.
    const qsizetype taken = qsizetype(DescriptionLineLength) * linesTaken - prefix.left(DescriptionLineLength).size();
    return text.mid(taken);
}

QString joinDescriptionLines(const QStringList& lines)
{
    QString joined;
    for (const QString& line : lines) {
        joined += line;
        // A full 78-character line runs straight into the next one, while a shorter line (its
        // trailing blanks removed) gets one blank to keep its last word apart from the next line's
        // first.
        if (line.size() < DescriptionLineLength)
            joined += QLatin1Char(' ');
    }
    return joined;
}

QString descriptionTooLongMessage(int maxChars)
{
    // The limit appears twice in the text. "\r" separates its lines.
    const QString n = QString::number(maxChars);
    return QStringLiteral("This transaction description exceeds a length of ") + n + QStringLiteral(" characters.\r")
        + QStringLiteral("This is not permissible.  Please edit the description and try again.\r")
        + QStringLiteral("Use narrative codes whenever possible to create descriptions that will\r")
        + QStringLiteral("expand to lengths far greater than you are likely to need.  The caret\r")
        + QStringLiteral("will appear at the maximum length of ") + n + QStringLiteral(".\r\r")
        + QStringLiteral("Please call NVX, Inc. if you need assistance.");
}

QString ReadDescription(TitanTable& batch, TitanTable& desc)
{
    if (!batch.active() || batch.isEmpty())
        return {};
    // The lines are looked up by the raw stored bytes of the current batch row's SequenceNumber.
    return ReadDescription(desc, batch.field(fieldName(layout::RemBatch::SequenceNumber)).rawBytes());
}

QString ReadDescription(TitanTable& desc, const QByteArray& sequenceNumber)
{
    if (!desc.active() || desc.isEmpty())
        return {};
    // findKey below needs index "1". The index is switched only when another one is active, and it
    // stays switched afterwards.
    if (desc.indexNumber() != 1)
        desc.setIndexName(QStringLiteral("1"));
    const QString sequenceField = fieldName(layout::RemBatchD::SequenceNumber);
    QStringList lines;
    // The loop starts at the first key match and gathers rows in index order until a row with
    // other SequenceNumber bytes or the end of the table. A failed findKey gathers nothing and
    // yields an empty string.
    for (bool more = desc.findKey({QString::fromLatin1(sequenceNumber)});
         more && desc.field(sequenceField).rawBytes() == sequenceNumber; more = !desc.eof()) {
        lines << desc.field(fieldName(layout::RemBatchD::Description)).asString();
        desc.next();
    }
    return joinDescriptionLines(lines);
}

} // namespace qvw::entry
