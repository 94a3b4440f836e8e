// The table of known record layouts; see LayoutCatalog.h.
#include "LayoutCatalog.h"

#include "data/BatchLayouts.h"
#include "data/ValidationLayouts.h"

#include <QRegularExpression>
#include <array>

namespace qvw::qvwhost {

namespace {

namespace L = qvw::layout;

constexpr std::array<CatalogEntry, 19> kCatalog{{
    {"YClient.lf", &L::YClient::file, "clients"},
    {"YCase.lf", &L::YCase::file, "cases"},
    {"YEmpl.lf", &L::YEmpl::file, "employees"},
    {"YTable.lf", &L::YTable::file, "code tables"},
    {"YEmrt.lf", &L::YEmrt::file, "employee rates"},
    {"YGrate.lf", &L::YGrate::file, "group rates"},
    {"Cdesc.lf", &L::Cdesc::file, "case description lines"},
    {"Bill.lf", &L::Bill::file, "bills"},
    {"HBill.lf", &L::HBill::file, "history bills"},
    {"note.lf", &L::Note::file, "case notes"},
    {"BPhases.lf", &L::BPhases::file, "budget phases"},
    {"Fee.lf", &L::Fee::file, "current fee transactions"},
    {"HFee.lf", &L::HFee::file, "history fee transactions"},
    {"Cal.lf", &L::Cal::file, "calendar items"},
    {"CaseAddr.lf", &L::CaseAddr::file, "case addresses"},
    {"TrDesc.lf", &L::TrDesc::file, "transaction descriptions"},
    {"Conflict.lc", &L::Conflict::file, "conflict records"},
    // The workstation's batch pair and its copies (templates, exports, backups).
    {"trin*", &L::RemBatch::file, "batch transactions"},
    {"desc*", &L::RemBatchD::file, "batch description lines"},
}};

// Tests whether a file name fits a row's pattern. The wildcard is converted unanchored, so a match
// could start or end anywhere; requiring it to start at 0 and cover the whole name makes it a
// whole-name test. For example, "trin*" finds a match in "xtrin1" at position 1, which is
// rejected. Because case is ignored, "fee.lf" fits "Fee.lf". The regular expression is rebuilt on
// every call.
bool matches(const CatalogEntry& e, const QString& fileName)
{
    const QRegularExpression re(
        QRegularExpression::wildcardToRegularExpression(QLatin1String(e.pattern),
                                                        QRegularExpression::UnanchoredWildcardConversion),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(fileName);
    return m.hasMatch() && m.capturedStart() == 0 && m.capturedLength() == fileName.size();
}

} // namespace

std::span<const CatalogEntry> layoutCatalog() { return kCatalog; }

// The cheap record-length test runs before the pattern test. Rows are tried in table order and the
// first row that passes both tests is returned.
const CatalogEntry* findLayout(const QString& fileName, int recordLength)
{
    // With 19 as the array size, every row must be filled. A missing initializer would leave a row
    // with null pointers, and the loop would dereference them here.
    for (const CatalogEntry& e : kCatalog)
        if (e.layout->recordLength == recordLength && matches(e, fileName))
            return &e;
    return nullptr;
}

// Returns the first row in table order whose pattern fits the name; the record length is not
// looked at.
const CatalogEntry* findLayoutByName(const QString& fileName)
{
    for (const CatalogEntry& e : kCatalog)
        if (matches(e, fileName))
            return &e;
    return nullptr;
}

} // namespace qvw::qvwhost
