// Shared pieces of the views' tests: host files described record by record (clients,
// cases, bills, phases, fees, code tables) and written into a master directory with the
// keys the program reads them by, and a fixture with a scratch folder, the test prompter
// and a fake clock.
#pragma once

#include "RecordBuilder.h"
#include "TestSupport.h"

#include "data/ValidationLayouts.h"
#include "recman/RecordManager.h"

#include <QDate>
#include <QDir>
#include <QString>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Readable texts in failure reports.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace qvw::views::test {

namespace L = qvw::layout;
using qvw::qvwhost::RecordBuilder;

// HostFiles gathers records in memory, keyed by host file name, and nothing reaches the disk until
// write(). The adding methods may be called in any order; within one file, records keep the order
// they were added in, and write() inserts them in that order.
class HostFiles {
public:
    // Each member fills one YClient field; a client that is not given an `active` letter is
    // written with '0'.
    struct Client {
        std::string code{};
        std::string last{};
        std::string first{};
        char active = '0';
        std::string city{};
        std::string state{};
        std::string phone{};
    };
    void client(const Client& c)
    {
        RecordBuilder b(L::YClient::file);
        b.text(L::YClient::Code, c.code);
        b.text(L::YClient::LastName, c.last);
        b.text(L::YClient::FirstName, c.first);
        b.letter(L::YClient::Active, c.active);
        b.text(L::YClient::City, c.city);
        b.text(L::YClient::StateZip, c.state);
        b.text(L::YClient::Phone1, c.phone);
        add("YClient.LF", b);
    }

    // The suffix given here feeds four fields of the case record (see matter()); a case that is
    // not given a department is written with "LT".
    struct Case {
        std::string client{};
        std::string suffix{};
        std::string description{};
        std::string altId{};
        char status1 = ' ';
        std::int64_t feeBudget = 0; // cents
        std::string dept = "LT";
    };
    // The suffix goes into the record four times: right-justified in CaseSuffix, left-justified in
    // LeftJustCaseSfx, and as the front half of the two combined suffix-and-client keys.
    void matter(const Case& c)
    {
        RecordBuilder b(L::YCase::file);
        b.text(L::YCase::ClientCode, c.client);
        b.rightText(L::YCase::CaseSuffix, c.suffix);
        b.text(L::YCase::LeftJustCaseSfx, c.suffix);
        b.text(L::YCase::AltID, c.altId);
        b.text(L::YCase::DescLine1, c.description);
        b.text(L::YCase::DeptCode, c.dept);
        b.letter(L::YCase::Status1, c.status1);
        b.packed(L::YCase::FeeBudget, c.feeBudget);
        // resize pads with blanks or cuts to seven characters, so each half of a combined key has
        // a fixed width.
        std::string left = c.suffix;
        left.resize(7, ' ');
        std::string client = c.client;
        client.resize(7, ' ');
        // For suffix "12" and client "JONES" this stores "12     JONES  " (suffix padded to 7,
        // then client padded to 7).
        b.text(L::YCase::LeftCaseClient, left + client);
        // The same case gives "     12JONES  ": blanks in front right-justify the suffix in seven
        // characters before the padded client.
        b.text(L::YCase::RightCaseClient, std::string(7 - c.suffix.size(), ' ') + c.suffix + client);
        add("YCase.LF", b);
    }

    // One record of Bill.lf; amounts in cents.
    struct Bill {
        std::string client{};
        std::string suffix{};
        char type = 'B';
        QDate date{};
        std::string invoice{};
        std::int64_t fees = 0;
        std::int64_t directCosts = 0;
        std::int64_t retainer = 0;
        char status = ' ';
        std::string rawDate{}; // stored as is instead of `date` when not empty
    };
    // Suffix, dates and amounts go through the builder's right-justified, date and packed writers,
    // as the Bill layout has them.
    void bill(const Bill& r)
    {
        namespace B = L::Bill;
        RecordBuilder b(B::file);
        b.text(B::ClientCode, r.client);
        b.rightText(B::CaseSuffix, r.suffix);
        b.letter(B::Type, r.type);
        // A non-empty rawDate is written as plain text, so a test can store date bytes that the
        // date writer would never produce.
        if (r.rawDate.empty())
            b.date(B::TransactionDate, r.date);
        else
            b.text(B::TransactionDate, r.rawDate);
        b.letter(B::Status, r.status);
        b.text(B::InvoiceNumber, r.invoice);
        b.packed(B::Fees, r.fees);
        b.packed(B::DirectCosts, r.directCosts);
        b.packed(B::Retainer, r.retainer);
        add("bill.lf", b);
    }

    // Hours and dollars are passed as text and stored right-justified, not packed.
    void phase(const std::string& client, const std::string& suffix, const std::string& code, const std::string& hours,
               const std::string& dollars)
    {
        namespace P = L::BPhases;
        RecordBuilder b(P::file);
        b.text(P::ClientCode, client);
        b.rightText(P::CaseSuffix, suffix);
        b.text(P::PhaseCode, code);
        b.rightText(P::HoursBudget, hours);
        b.rightText(P::DollarBudget, dollars);
        add("BPhases.lf", b);
    }

    // A fee (or another type) in "Fee.lf" or "HFee.lf"; hours in hundredths, amount in cents.
    void fee(const char* file, const std::string& client, const std::string& suffix, char type,
             const std::string& group, std::int64_t hours, std::int64_t amount)
    {
        namespace F = L::Fee;
        // Both "Fee.lf" and "HFee.lf" use the one Fee layout; `file` only chooses which file the
        // record is added to.
        RecordBuilder b(F::file);
        b.text(F::ClientCode, client);
        b.rightText(F::CaseSuffix, suffix);
        b.letter(F::TrType, type);
        b.text(F::GroupCode, group);
        b.packed(F::BilHrs, hours);
        b.packed(F::BilAmt, amount);
        add(file, b);
    }

    // A YTable row is keyed by its type letter, transaction letter and code; the description is
    // the text shown for it.
    void code(char type, char letter, const std::string& code, const std::string& description)
    {
        RecordBuilder b(L::YTable::file);
        b.letter(L::YTable::TypeCode, type);
        b.letter(L::YTable::TransactionType, letter);
        b.text(L::YTable::Code, code);
        b.text(L::YTable::Description, description);
        add("YTable.LF", b);
    }

    // Writes `names` (every master file when empty) into `dir`, with the records given.
    void write(const QString& dir, const std::vector<std::string>& names = {}) const
    {
        // The folder is created first, so each file can be created inside it.
        QDir().mkpath(dir);
        for (const L::MasterFile& m : L::masterFiles) {
            const std::string name = m.fileName;
            // Names are compared exactly, case included, with each master file's fileName; records
            // added under a name that is not a master file are never written.
            if (!names.empty() && std::find(names.begin(), names.end(), name) == names.end())
                continue;
            const std::string path = (dir + QLatin1Char('/') + QString::fromStdString(name)).toStdString();
            // An ASSERT failure returns from write() at once, so the master files after the
            // failing one are not created.
            ASSERT_EQ(recman::engine().create(path, L::fileDefinition(m), false), recman::Ok) << name;
            std::unique_ptr<recman::RecordFile> f;
            ASSERT_EQ(recman::engine().open(path, f), recman::Ok) << name;
            // A master file with no records added is still created, empty.
            if (auto it = m_records.find(name); it != m_records.end()) {
                // `r` is a copy, so zeroing its first four bytes before the insert leaves the
                // records kept in m_records unchanged, and write() can run again with the same
                // contents.
                for (recman::Bytes r : it->second) {
                    std::memset(r.data(), 0, 4);
                    ASSERT_EQ(f->insert(r), recman::Ok) << name;
                }
            }
        }
    }

private:
    // Stores the record bytes the builder holds at this moment, under the given file name.
    void add(const std::string& file, RecordBuilder& b) { m_records[file].push_back(b.record()); }
    std::map<std::string, std::vector<recman::Bytes>> m_records;
};

} // namespace qvw::views::test
