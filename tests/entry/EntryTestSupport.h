// Shared pieces of the entry rules' tests: a master validation directory built record by
// record (so each test states the clients, cases, employees, codes and rates it relies
// on), the small demo directory of the host stand-in, and a fixture that builds the
// lookup lists over either and wires the rules to a screen.
#pragma once

#include "DemoData.h"
#include "RecordBuilder.h"
#include "TestSupport.h"

#include "data/BFilesU2.h"
#include "data/QVWDataModU.h"
#include "data/ValidationLayouts.h"
#include "entry/CodeRules.h"
#include "entry/EntryLookups.h"
#include "entry/RateRules.h"
#include "platform/Registry.h"
#include "recman/RecordManager.h"
#include "recman/Status.h"
#include "shell/Settings.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>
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

namespace qvw::entry::test {

namespace L = qvw::layout;
using qvw::qvwhost::RecordBuilder;

// A master validation directory described record by record and written in one go.
class MasterFiles {
public:
    void client(const std::string& code, const std::string& last, const std::string& first = {}, char status = '0',
                const std::string& phone = {}, const std::string& city = {})
    {
        RecordBuilder b(L::YClient::file);
        b.text(L::YClient::Code, code);
        b.text(L::YClient::LastName, last);
        b.text(L::YClient::FirstName, first);
        b.letter(L::YClient::Active, status);
        b.text(L::YClient::Phone1, phone);
        b.text(L::YClient::City, city);
        m_records["YClient.LF"].push_back(b.record());
    }

    struct Case {
        std::string client{};
        std::string suffix{};
        std::string description{};
        char status1 = ' ';
        char status2 = ' ';
        std::string rateCode{};
        std::string altId{};
        std::string dept = "LT";
        char finance = 'N';
        std::string atty = "JDS";
    };
    void matter(const Case& c)
    {
        RecordBuilder b(L::YCase::file);
        b.text(L::YCase::ClientCode, c.client);
        b.rightText(L::YCase::CaseSuffix, c.suffix);
        b.text(L::YCase::LeftJustCaseSfx, c.suffix);
        b.text(L::YCase::AltID, c.altId);
        b.text(L::YCase::DescLine1, c.description);
        b.text(L::YCase::RespAtty1, c.atty);
        b.text(L::YCase::DeptCode, c.dept);
        b.letter(L::YCase::FinanceCharge, c.finance);
        b.letter(L::YCase::Status1, c.status1);
        b.letter(L::YCase::Status2, c.status2);
        b.text(L::YCase::BillRateCode, c.rateCode);
        std::string left = c.suffix;
        left.resize(7, ' ');
        std::string client = c.client;
        client.resize(7, ' ');
        b.text(L::YCase::LeftCaseClient, left + client);
        b.text(L::YCase::RightCaseClient, std::string(7 - c.suffix.size(), ' ') + c.suffix + client);
        m_records["YCase.LF"].push_back(b.record());
    }

    void employee(const std::string& code, const std::string& first, const std::string& last,
                  const std::string& dept = "LT", const std::string& cls = "PA", bool inactive = false)
    {
        RecordBuilder b(L::YEmpl::file);
        b.text(L::YEmpl::EmployeeCode, code);
        b.text(L::YEmpl::FirstName, first);
        b.text(L::YEmpl::LastName, last);
        b.text(L::YEmpl::Dept, dept);
        b.text(L::YEmpl::EmpClass, cls);
        b.text(L::YEmpl::Unassigned, inactive ? "N" : "");
        m_records["YEmpl.LF"].push_back(b.record());
    }

    void code(char type, char letter, const std::string& code, const std::string& description)
    {
        RecordBuilder b(L::YTable::file);
        b.letter(L::YTable::TypeCode, type);
        b.letter(L::YTable::TransactionType, letter);
        b.text(L::YTable::Code, code);
        b.text(L::YTable::Description, description);
        m_records["YTable.LF"].push_back(b.record());
    }

    // A rate in hundredths.
    void employeeRate(const std::string& employee, const std::string& rateCode, std::int64_t hundredths)
    {
        RecordBuilder b(L::YEmrt::file);
        b.text(L::YEmrt::EmployeeCode, employee);
        b.text(L::YEmrt::RateCode, rateCode);
        b.packed(L::YEmrt::Rate, hundredths);
        m_records["YEmrt.LF"].push_back(b.record());
    }

    void groupRate(const std::string& key, char kind, std::int64_t hundredths)
    {
        RecordBuilder b(L::YGrate::file);
        b.text(L::YGrate::RateKey, key);
        b.letter(L::YGrate::RateKind, kind);
        b.packed(L::YGrate::Rate, hundredths);
        m_records["YGrate.LF"].push_back(b.record());
    }

    // A group rate whose five rate bytes are given as they are stored.
    void groupRateBytes(const std::string& key, char kind, const std::string& rateBytes)
    {
        RecordBuilder b(L::YGrate::file);
        b.text(L::YGrate::RateKey, key);
        b.letter(L::YGrate::RateKind, kind);
        b.record().replace(static_cast<std::size_t>(L::YGrate::Rate.offset()), 5, rateBytes);
        m_records["YGrate.LF"].push_back(b.record());
    }

    // Writes the six files of the validation set (empty ones included) into `dir`.
    // `skip` leaves files out; `keysOf` replaces a file's key definition.
    void write(const QString& dir, const std::vector<std::string>& skip = {},
               const std::map<std::string, recman::FileDefinition>& keysOf = {}) const
    {
        QDir().mkpath(dir);
        for (const char* name : {"YClient.LF", "YCase.LF", "YTable.LF", "YEmpl.LF", "YEmrt.LF", "YGrate.LF"}) {
            if (std::find(skip.begin(), skip.end(), name) != skip.end())
                continue;
            const L::MasterFile* mf = L::masterFile(QLatin1String(name));
            ASSERT_NE(mf, nullptr);
            recman::FileDefinition def = L::fileDefinition(*mf);
            if (auto it = keysOf.find(name); it != keysOf.end())
                def = it->second;
            const std::string path = (dir + QLatin1Char('/') + QLatin1String(name)).toStdString();
            ASSERT_EQ(recman::engine().create(path, def, false), recman::Ok) << name;
            std::unique_ptr<recman::RecordFile> f;
            ASSERT_EQ(recman::engine().open(path, f), recman::Ok) << name;
            if (auto it = m_records.find(name); it != m_records.end()) {
                for (recman::Bytes r : it->second) {
                    r.resize(static_cast<std::size_t>(def.recordLength), ' ');
                    std::memset(r.data(), 0, 4);
                    ASSERT_EQ(f->insert(r), recman::Ok) << name;
                }
            }
        }
    }

private:
    std::map<std::string, std::vector<recman::Bytes>> m_records;
};

// The host stand-in's small demo directory, written once per test binary.
inline QString demoDir()
{
    static QTemporaryDir dir;
    static bool written = false;
    if (!written) {
        qvwhost::DemoOptions options;
        options.today = QDate(2026, 3, 2);
        const qvwhost::DemoResult result = qvwhost::writeDemo(dir.path(), options);
        EXPECT_TRUE(result.ok) << result.message.toStdString();
        written = true;
    }
    return dir.path();
}

// A screen over built lists: the lookups, the rules and the options, with the settings
// main key in place so options and the default employee can be stored.
class EntryFixture : public qvw::test::QvwTest {
protected:
    void SetUp() override
    {
        QvwTest::SetUp();
        RegEdit edit;
        edit.createKey(mainSettingsKey());
        ASSERT_EQ(Registry().apply(edit), RegStatus::Ok);
        options.Validate = true;
        screen.Hours = QStringLiteral("    0.00");
        screen.Rate = QStringLiteral("        0.00");
        screen.Amount = QStringLiteral("        0.00");
        screen.BillableHours = screen.Hours;
        screen.BillableRate = screen.Rate;
        screen.BillableAmount = screen.Amount;
        screen.rememberAll();
    }

    void TearDown() override
    {
        lookups.close();
        dm.Codes_.close();
        QvwTest::TearDown();
    }

    // Builds the lists over `dir`; the build's messages are checked to be none.
    void build(const QString& dir, bool hideClosed = false)
    {
        dm.setMasterDir(dir);
        BuildOptions b;
        b.hideClosedCases = hideClosed;
        ASSERT_TRUE(lookups.BuildLookupLists(dm, b)) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
        ASSERT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    }

    // Builds `files` into a fresh master directory.
    void build(const MasterFiles& files, bool hideClosed = false)
    {
        const QString dir = env->mkdir(QStringLiteral("master"));
        files.write(dir);
        build(dir, hideClosed);
    }

    TQVWDataMod dm;
    EntryLookups lookups;
    EntryOptions options;
    EntryHooks hooks;
    RateRules rates{lookups, options, hooks};
    CodeRules codes{lookups, rates, options, hooks};
    EntryScreen screen;
};

} // namespace qvw::entry::test
