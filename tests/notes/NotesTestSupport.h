// Host files for the notes tests: calendar items, notes, clients, cases, case addresses
// and conflict records written with the layouts the program reads.
#pragma once

#include "data/DateFmtu.h"
#include "data/ValidationLayouts.h"
#include "recman/RecordManager.h"

#include <QDate>
#include <QString>
#include <cstring>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

namespace qvw::notes::test {

namespace L = qvw::layout;

using Fill = std::function<void(QByteArray&)>;

// Writes one record file `name` (a master file's name) into `dir`, one record per fill.
inline void writeHostFile(const QString& dir, const char* name, const std::vector<Fill>& fills)
{
    // ASSERT_NE in a void function returns only from this function, so an unknown file name fails
    // the test and writes nothing.
    const L::MasterFile* m = L::masterFile(QLatin1String(name));
    ASSERT_NE(m, nullptr) << name;
    const std::string path = (dir + QLatin1Char('/') + QLatin1String(name)).toStdString();
    // The file is created from the definition of the master file's layout.
    ASSERT_EQ(recman::engine().create(path, L::fileDefinition(*m), false), recman::Ok);
    // The opened file is destroyed when the function returns.
    std::unique_ptr<recman::RecordFile> f;
    ASSERT_EQ(recman::engine().open(path, f), recman::Ok);
    for (const Fill& fill : fills) {
        // Each record starts as spaces with its first four bytes zeroed. conflictRecord writes its
        // text from offset 4, right after those bytes.
        QByteArray r(m->layout->recordLength, ' ');
        std::memset(r.data(), 0, 4);
        fill(r);
        recman::Bytes bytes(r.constData(), static_cast<std::size_t>(r.size()));
        ASSERT_EQ(f->insert(bytes), recman::Ok);
    }
}

// Converts a date into the text form the record fields hold, with the flag set to true.
inline QString fileDate(const QDate& d) { return DateToQVFileDate(d, true); }

inline Fill calItem(const char* atty, const QDate& date, const char* time, const char* text, const char* client = "ACME",
                    const char* kase = "1")
{
    return [=](QByteArray& r) {
        namespace C = L::Cal;
        L::setFieldText(r, C::Client, QLatin1String(client));
        // The suffix is right-aligned in seven characters, so "1" becomes six spaces then "1".
        L::setFieldText(r, C::Case, QStringLiteral("%1").arg(QLatin1String(kase), 7));
        L::setFieldText(r, C::Atty, QLatin1String(atty));
        L::setFieldText(r, C::Date, fileDate(date));
        L::setFieldText(r, C::Time, QLatin1String(time));
        L::setFieldText(r, C::ItemDesc, QLatin1String(text));
        L::setFieldText(r, C::PlaceName, QStringLiteral("Courtroom 2302"));
    };
}

inline Fill note(const char* client, const char* kase, int line, char type, const char* text)
{
    return [=](QByteArray& r) {
        namespace N = L::Note;
        L::setFieldText(r, N::ClientCode, QLatin1String(client));
        L::setFieldText(r, N::CaseSuffix, QStringLiteral("%1").arg(QLatin1String(kase), 7));
        // Line numbers are zero-padded to three digits, so 1 is "001" and text order matches
        // numeric order up to 999.
        L::setFieldText(r, N::LineNumber, QStringLiteral("%1").arg(line, 3, 10, QLatin1Char('0')));
        L::setFieldText(r, N::NoteType, QString(QLatin1Char(type)));
        // Every note gets the same date and author; the tests never compare them.
        L::setFieldText(r, N::NoteDate, fileDate(QDate(2026, 2, 10)));
        L::setFieldText(r, N::Author, QStringLiteral("JDS"));
        L::setFieldText(r, N::Text, QLatin1String(text));
    };
}

// Texts are Latin-1, as the host stores them.
inline Fill client(const char* code, const QString& first, const QString& last, const QString& second = {})
{
    return [=](QByteArray& r) {
        namespace C = L::YClient;
        L::setFieldText(r, C::Code, QLatin1String(code));
        L::setFieldText(r, C::FirstName, first);
        L::setFieldText(r, C::LastName, last);
        L::setFieldText(r, C::SecondNameLine, second);
        // Each client is written with Active set to "0".
        L::setFieldText(r, C::Active, QStringLiteral("0"));
    };
}

inline Fill matter(const char* clientCode, const char* suffix, const QString& description, bool closed = false)
{
    return [=](QByteArray& r) {
        namespace K = L::YCase;
        L::setFieldText(r, K::ClientCode, QLatin1String(clientCode));
        L::setFieldText(r, K::CaseSuffix, QStringLiteral("%1").arg(QLatin1String(suffix), 7));
        L::setFieldText(r, K::DescLine1, description);
        // "X" is written for a closed matter and "A" otherwise. The conflicts test reads these
        // back as Closed and Open.
        L::setFieldText(r, K::Status1, closed ? QStringLiteral("X") : QStringLiteral("A"));
    };
}

inline Fill address(const char* clientCode, const char* suffix, const QString& name)
{
    return [=](QByteArray& r) {
        // The address's code field holds the combined case key built by caseKey, read back as
        // Latin-1.
        L::setFieldText(r, L::CaseAddr::Code, QString::fromLatin1(L::caseKey(QLatin1String(clientCode), QLatin1String(suffix))));
        L::setFieldText(r, L::CaseAddr::FullName, name);
    };
}

inline Fill conflictRecord(const QString& text)
{
    // Writes the text raw from offset 4, replacing text.size() bytes, with no field layout. Each
    // character becomes one Latin-1 byte.
    return [=](QByteArray& r) { r.replace(4, text.size(), text.toLatin1()); };
}

} // namespace qvw::notes::test
