// The rate files of the validation set, read through raw record handles opened by
// BuildLookupLists and kept open until the program ends (or validation files are
// restored). Both have 24-byte records whose first four bytes are the autoincrement
// number:
//
//   yemrt.lf  (employee rates)  key 1: 6 characters at offset 4, employee code (4) +
//             billing rate code (2); rate: 5-byte packed decimal, 2 decimals, offset 10
//   ygrate.lf (group rates)     key 1: 10 characters at offset 4 (the key forms are the
//             rate rules'); rate kind letter at offset 14 ("H" or "M" hourly, anything
//             else fixed); rate: 5 bytes, 2 decimals, at offset 15
//
// Rates are read as the hexadecimal digits of their five bytes (leading zero bytes among
// the first two left out), the last digit being the sign (hexadecimal D negative,
// anything else positive) and the two digits before it the decimals. This reader is not
// the packed-decimal field reader: only D is negative here.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace qvw::recman {
class RecordFile;
}

namespace qvw::entry {

class RateFiles {
public:
    RateFiles();
    ~RateFiles();
    RateFiles(const RateFiles&) = delete;
    RateFiles& operator=(const RateFiles&) = delete;

    // Opens both files from the master validation directory; false (and both closed)
    // when either cannot be opened.
    bool open(const QString& masterDir);
    // Closes both; `note` receives "closed YEMRT" and "closed YGRATE" as each is closed.
    void close(const std::function<void(const QString&)>& note = {});
    bool isOpen() const;

    enum class Outcome {
        Found,      // the rate was read
        NotFound,   // no record of that key
        Unreadable, // found, but its rate cannot be read as a number
        ReadFailed, // found, but the record is too short to hold the rate
        Error,      // the record manager failed (status in `status`)
    };
    struct Hit {
        Outcome outcome = Outcome::NotFound;
        std::int64_t hundredths = 0; // the rate in hundredths (when found)
        QChar kind;                  // group rates: the rate kind letter
        int status = 0;              // the record manager's status of an error
        QByteArray key;              // the key looked up
        double value() const { return static_cast<double>(hundredths) / 100.0; }
        // Group rates: "H" or "M" is an hourly rate (or, for a cost, a markup factor).
        bool hourly() const { return kind == QLatin1Char('H') || kind == QLatin1Char('M'); }
    };

    // The employee rate of an employee and billing rate code.
    Hit employeeRate(const QString& employeeCode, const QString& rateCode);
    // The group rate of a 10-character key (shorter keys are blank-padded).
    Hit groupRate(const QByteArray& key);

    // The rate in the five bytes, in hundredths; nothing when it cannot be read.
    static std::optional<std::int64_t> readRate(QByteArrayView bytes);

private:
    Hit lookUp(recman::RecordFile* file, const QByteArray& key, int rateOffset, int kindOffset);

    std::unique_ptr<recman::RecordFile> m_employeeRates;
    std::unique_ptr<recman::RecordFile> m_groupRates;
};

} // namespace qvw::entry
