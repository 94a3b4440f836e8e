// The employee and group rate files; see RateFiles.h.
#include "entry/RateFiles.h"

#include "data/ValidationLayouts.h"
#include "entry/EntryTypes.h"
#include "platform/FileNames.h"
#include "recman/RecordManager.h"
#include "recman/Status.h"

#include <QFile>

namespace qvw::entry {

namespace {

constexpr int kKeyNumber = 1;
constexpr int kRateLength = 5;

// The name is found without regard to case; a file with at most one key lacks key number 1 and is
// refused.
std::unique_ptr<recman::RecordFile> openFile(const QString& masterDir, const char* name)
{
    const QString path = findNoCase(masterDir, QLatin1String(name));
    std::unique_ptr<recman::RecordFile> file;
    if (recman::engine().open(QFile::encodeName(path).toStdString(), file) != recman::Ok)
        return nullptr;
    // A file without the rate key cannot be searched.
    if (file->keyCount() <= kKeyNumber)
        return nullptr;
    return file;
}

// Only the low four bits of v choose the digit.
char hexDigit(unsigned v) { return "0123456789ABCDEF"[v & 0x0f]; }

} // namespace

RateFiles::RateFiles() = default;
RateFiles::~RateFiles() = default;

bool RateFiles::open(const QString& masterDir)
{
    // Both files are closed first, so reopening drops the old handles; opening is all-or-nothing.
    close();
    m_employeeRates = openFile(masterDir, "yemrt.lf");
    m_groupRates = openFile(masterDir, "ygrate.lf");
    if (!m_employeeRates || !m_groupRates) {
        close();
        return false;
    }
    return true;
}

void RateFiles::close(const std::function<void(const QString&)>& note)
{
    // The note is sent only for a file that was actually open.
    if (m_employeeRates) {
        m_employeeRates.reset();
        if (note)
            note(QStringLiteral("closed YEMRT"));
    }
    if (m_groupRates) {
        m_groupRates.reset();
        if (note)
            note(QStringLiteral("closed YGRATE"));
    }
}

bool RateFiles::isOpen() const { return m_employeeRates && m_groupRates; }

std::optional<std::int64_t> RateFiles::readRate(QByteArrayView bytes)
{
    if (bytes.size() != kRateLength)
        return std::nullopt;
    QByteArray hex;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned b = static_cast<unsigned char>(bytes[i]);
        // A zero byte is skipped only among the first two and only while nothing has been kept, so
        // a zero second byte after a nonzero first one stays. For example, 00 00 12 34 5C gives
        // "12345C": the sign is C (positive) and the value is 12345 hundredths, or 123.45.
        if (i < 2 && b == 0 && hex.isEmpty())
            continue;
        hex.append(hexDigit(b >> 4));
        hex.append(hexDigit(b));
    }
    // At least the sign and the two decimals.
    if (hex.size() < 3)
        return std::nullopt;
    const char sign = hex.back();
    hex.chop(1);
    std::int64_t hundredths = 0;
    for (char c : hex) {
        // Any digit A to F before the sign makes the rate unreadable.
        if (c < '0' || c > '9')
            return std::nullopt;
        hundredths = hundredths * 10 + (c - '0');
    }
    return sign == 'D' ? -hundredths : hundredths;
}

RateFiles::Hit RateFiles::lookUp(recman::RecordFile* file, const QByteArray& key, int rateOffset, int kindOffset)
{
    Hit hit;
    hit.key = key;
    if (!file) {
        hit.outcome = Outcome::NotFound;
        return hit;
    }
    recman::Bytes record;
    const int st = file->getEqual(kKeyNumber, std::string_view(key.constData(), static_cast<std::size_t>(key.size())),
                                  record);
    // Key-not-found and end-of-file both mean there is no rate; any other failing status is
    // reported as an Error along with its status.
    if (st == recman::KeyNotFound || st == recman::EndOfFile) {
        hit.outcome = Outcome::NotFound;
        return hit;
    }
    if (st != recman::Ok) {
        hit.outcome = Outcome::Error;
        hit.status = st;
        return hit;
    }
    if (static_cast<int>(record.size()) < rateOffset + kRateLength) {
        hit.outcome = Outcome::ReadFailed;
        return hit;
    }
    // The kind is read before the rate, so an Unreadable hit still carries the kind letter; -1
    // (employee rates) skips it.
    if (kindOffset >= 0)
        hit.kind = QLatin1Char(record[static_cast<std::size_t>(kindOffset)]);
    const std::optional<std::int64_t> rate =
        readRate(QByteArrayView(record.data() + rateOffset, kRateLength));
    if (!rate) {
        hit.outcome = Outcome::Unreadable;
        return hit;
    }
    hit.outcome = Outcome::Found;
    hit.hundredths = *rate;
    return hit;
}

RateFiles::Hit RateFiles::employeeRate(const QString& employeeCode, const QString& rateCode)
{
    // The key is the employee code text followed by the rate code left-justified to 2 characters,
    // in Latin-1.
    const QByteArray key = (employeeCodeText(employeeCode) + leftJustified(rateCode, 2)).toLatin1();
    return lookUp(m_employeeRates.get(), key, layout::YEmrt::Rate.offset(), -1);
}

RateFiles::Hit RateFiles::groupRate(const QByteArray& key)
{
    // The key is cut or blank-padded to the key's length: for example, "ABC" becomes "ABC"
    // followed by seven blanks in a 10-character key.
    QByteArray k = key.left(layout::YGrate::RateKey.length);
    k.append(QByteArray(layout::YGrate::RateKey.length - k.size(), ' '));
    return lookUp(m_groupRates.get(), k, layout::YGrate::Rate.offset(), layout::YGrate::RateKind.offset());
}

} // namespace qvw::entry
