// The writing of the demo host files from the firm of DemoFirm.h; see DemoData.h. Each
// file is written in key order (clients by code, matters by client and case), which keeps
// firm-sized files quick to build.
#include "DemoData.h"

#include "DemoFirm.h"
#include "DemoNames.h"
#include "RecordBuilder.h"

#include "data/RecordFileOps.h"
#include "data/ValidationLayouts.h"
#include "platform/Abort.h"
#include "platform/FileNames.h"
#include "recman/RecordManager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace qvw::qvwhost {

namespace L = qvw::layout;
namespace N = qvw::qvwhost::names;

// The base date used when the options carry no valid date; writeDemo uses it as the "today" from
// which every generated date is counted back.
QDate defaultDemoToday() { return QDate(2026, 3, 2); }
// The earliest base date writeDemo accepts; an earlier one is refused before anything is written.
QDate earliestDemoToday() { return QDate(2005, 1, 1); }
// The latest base date writeDemo accepts; a later one is refused before anything is written.
QDate latestDemoToday() { return QDate(2079, 6, 30); }

namespace {

using demo::Case;
using demo::Client;
using demo::Employee;
using demo::Firm;
using demo::Phase;
using demo::Random;
using demo::format;
using demo::upperLetters;
using demo::amountFor;

// Page size of the large set's files.
constexpr int kFirmSizedPageSize = 16384;

// A failure while writing; carries the message for the caller.
struct DemoFailure {
    // The full sentence shown to the user, built by FileWriter::check with the file, path and
    // status text; writeDemo copies it into DemoResult::message.
    QString message;
};

// ---------------------------------------------------------------------------------------
// One record file being written: created under a temporary name, filled in one
// transaction. A writer that is not finished aborts its transaction and leaves the
// temporary file for the caller to remove.
class FileWriter {
public:
    // Creates the file, opens it and begins the one transaction every insert joins; any failing
    // step throws DemoFailure, and because the throw leaves the constructor the destructor does
    // not run.
    FileWriter(const QString& path, const L::MasterFile& master, int pageSize)
        : m_path(path), m_name(QString::fromLatin1(master.fileName))
    {
        // The process-wide record manager engine, used here only to create and open the file.
        recman::Engine& engine = recman::engine();
        // The record layout comes from the master file description, with only the page size
        // replaced by the writer's choice.
        recman::FileDefinition def = L::fileDefinition(master);
        def.pageSize = pageSize;
        check(engine.create(path.toStdString(), def, false), "create");
        check(engine.open(path.toStdString(), m_file), "open");
        check(m_file->beginTransaction(), "begin a transaction on");
    }
    // A writer destroyed before finish() succeeds, for example while a DemoFailure unwinds
    // writeAll, rolls back its open transaction; the file itself stays on disk for writeDemo to
    // delete.
    ~FileWriter()
    {
        if (m_file && m_inTransaction)
            m_file->abortTransaction();
    }
    // Copying is disabled because the destructor would otherwise abort one transaction twice, or
    // act on a file another copy has already closed.
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Adds the builder's current record to the file and counts it; the builder is left as it is,
    // so the caller resets it before building the next record.
    void insert(RecordBuilder& b)
    {
        // The first four bytes of every record are cleared before the insert, so every generator
        // writes its fields only after them, as conflicts() does with its text at offset 4.
        std::memset(b.record().data(), 0, 4);
        check(m_file->insert(b.record()), "write a record to");
        ++m_count;
    }

    // Commits everything inserted and releases the file; clearing m_inTransaction and m_file first
    // stops the destructor from aborting a committed transaction. Returns the number of records
    // inserted.
    std::int64_t finish()
    {
        check(m_file->endTransaction(), "commit");
        m_inTransaction = false;
        m_file.reset();
        return m_count;
    }

private:
    // Turns any status other than recman::Ok into a DemoFailure whose message names the action,
    // the master file name, the path, the numeric status and the record manager's text for it.
    void check(int status, const char* what)
    {
        if (status == recman::Ok)
            return;
        throw DemoFailure{QStringLiteral("Could not %1 %2 (%3): status %4, %5.")
                              .arg(QLatin1String(what), m_name, m_path)
                              .arg(status)
                              .arg(QLatin1String(recman::statusText(status)))};
    }

    QString m_path;
    QString m_name;
    std::unique_ptr<recman::RecordFile> m_file;
    // Starts true because the constructor always begins a transaction before it returns.
    bool m_inTransaction = true;
    // Records inserted so far; finish() returns it, and writeAll reports it for the file.
    std::int64_t m_count = 0;
};

// ---------------------------------------------------------------------------------------
// The writers, one per file.
class DemoWriter {
public:
    // `pageSize`: the page size of every file written, 0 for the record manager's usual one.
    DemoWriter(Firm& firm, QString dir, int pageSize) : m_firm(firm), m_dir(std::move(dir)), m_pageSize(pageSize) {}

    // Writes every file under its temporary name; returns the temporary paths in order.
    void writeAll(std::vector<DemoFileCount>& counts, std::vector<QString>& temps)
    {
        using Fn = void (DemoWriter::*)(FileWriter&);
        // One output file: its master file name and the member that fills it.
        struct Step { const char* name; Fn fn; };
        // The files are written in this fixed order, and each generator draws from the same firm
        // random stream, so moving, adding or removing a step changes the records of every later
        // file. The hand-written records at the end of some generators make no draws for that
        // reason.
        const std::array<Step, 16> steps{{
            {"YClient.LF", &DemoWriter::clients},   {"YCase.LF", &DemoWriter::cases},
            {"YTable.LF", &DemoWriter::codeTable},  {"YEmpl.LF", &DemoWriter::employees},
            {"YEmrt.LF", &DemoWriter::employeeRates}, {"YGrate.LF", &DemoWriter::groupRates},
            {"cdesc.lf", &DemoWriter::caseDescriptions}, {"bill.lf", &DemoWriter::bills},
            {"hbill.lf", &DemoWriter::historyBills}, {"note.lf", &DemoWriter::notes},
            {"BPhases.lf", &DemoWriter::phases},     {"Fee.lf", &DemoWriter::currentFees},
            {"HFee.lf", &DemoWriter::historyFees},   {"Cal.lf", &DemoWriter::calendar},
            {"CaseAddr.lf", &DemoWriter::caseAddresses}, {"Conflict.lc", &DemoWriter::conflicts},
        }};
        // counts gets one entry per file that was completed; temps gets one per file that was
        // started, so on a throw temps may hold one more path than counts.
        for (const Step& s : steps) {
            // Looks the layout up by the step's name; the walk relies on every name in the table
            // being a known master file.
            const L::MasterFile* master = L::masterFile(QString::fromLatin1(s.name));
            const QString temp = tempPath(s.name);
            // The temporary path is recorded before the file is created, so if creation or any
            // later write throws, writeDemo still knows which file to delete.
            temps.push_back(temp);
            QElapsedTimer timer;
            timer.start();
            // Destroyed at the end of each pass; after a successful finish() that does nothing
            // more.
            FileWriter out(temp, *master, m_pageSize);
            (this->*s.fn)(out);
            const std::int64_t records = out.finish();
            // The entry carries the file name, its record count and the time taken in
            // milliseconds, including the commit.
            counts.push_back({QString::fromLatin1(s.name), records, timer.elapsed()});
        }
    }

    // The temporary name is the final name with a leading dot and a suffix, in the same directory,
    // so the later move stays within one directory; for "Fee.lf" it is ".Fee.lf.qvwhost-new".
    QString tempPath(const char* name) const
    {
        return joinPath(m_dir, QStringLiteral(".%1.qvwhost-new").arg(QLatin1String(name)));
    }

private:
    // An index into the firm's employee list, as the cases and timekeeper lists store them;
    // negative values must be checked by the caller, as cases() does for the second and third
    // attorneys.
    const Employee& employee(int i) const { return m_firm.employees[static_cast<std::size_t>(i)]; }
    // A case refers to its client by index into the firm's client list.
    const Client& clientOf(const Case& k) const { return m_firm.clients[static_cast<std::size_t>(k.client)]; }
    // The one random stream of the firm; every generator draws from it, so draw order fixes the
    // content of every file.
    Random& rnd() { return m_firm.rnd(); }
    // A date that many days before the base date; a negative count gives a date after it.
    QDate day(int ago) const { return m_firm.day(ago); }

    // One client record per client, in client-code order.
    void clients(FileWriter& out)
    {
        namespace C = L::YClient;
        RecordBuilder b(C::file);
        for (const Client& c : m_firm.clientsInOrder()) {
            b.reset();
            const auto& city = N::cities[static_cast<std::size_t>(c.city)];
            b.text(C::Code, c.code);
            b.text(C::CapLastName, upperLetters(c.last, 6));
            b.text(C::FirstName, c.first);
            b.text(C::LastName, c.last);
            b.text(C::SecondNameLine, c.second);
            b.text(C::AddLine1, c.street);
            // Only organisations whose phone number is a multiple of 4 get a post office box line;
            // everyone else gets a blank second address line.
            b.text(C::AddLine2, c.org && c.phone % 4 == 0 ? "Post Office Box " + std::to_string(c.phone) : "");
            b.text(C::City, city.name);
            // The zip code is the city's three-digit prefix followed by the last two digits of the
            // phone number; a phone of 1234 gives a zip ending in "34".
            b.text(C::StateZip, std::string(city.state) + " " + std::string(city.zip3) + format("%02lld", c.phone % 100));
            b.text(C::Phone1, "(" + std::string(city.area) + ") 555-" + std::to_string(c.phone));
            // Organisations get a second number derived from the first: a phone of 1234 gives
            // "555-8766" as the second.
            b.text(C::Phone2, c.org ? "(" + std::string(city.area) + ") 555-" + std::to_string(10000 - c.phone) : "");
            b.text(C::OfficeCode, c.office);
            b.text(C::CCACode, c.cca);
            b.text(C::Type1Code, c.type1);
            b.text(C::Type2Code, c.type2);
            b.text(C::BillRateCode, c.rateCode);
            b.letter(C::SalesTax, c.salesTax);
            b.letter(C::FinanceCharge, c.finance);
            b.text(C::AltBillFmtCode, c.altFmt);
            b.letter(C::Active, c.status);
            b.packed(C::Threshhold, c.threshold);
            out.insert(b);
        }
    }

    // One record per matter, in client then case order, with text fields, dates and packed amounts
    // taken from the firm's case data.
    void cases(FileWriter& out)
    {
        namespace K = L::YCase;
        RecordBuilder b(K::file);
        for (const Case& k : m_firm.casesInOrder()) {
            b.reset();
            const Client& c = clientOf(k);
            b.text(K::ClientCode, c.code);
            // The case suffix is right-justified in its field here, while LeftCaseJustSfx below
            // stores the same suffix left-justified.
            b.rightText(K::CaseSuffix, k.suffix);
            b.text(K::AltID, k.altId);
            b.text(K::AltFmt, k.altFmt);
            b.text(K::DescLine1, k.desc);
            b.text(K::RespAtty1, employee(k.atty1).code);
            // A negative index marks no second attorney; the field is left blank.
            b.text(K::RespAtty2, k.atty2 < 0 ? "" : employee(k.atty2).code);
            b.text(K::RespAtty3, k.atty3 < 0 ? "" : employee(k.atty3).code);
            b.text(K::DeptCode, N::departments[static_cast<std::size_t>(k.dept)].code);
            b.text(K::Type1Code, k.type1);
            b.text(K::Type2Code, k.type2);
            b.text(K::Type3Code, k.type3);
            b.letter(K::SalesTax, k.salesTax);
            b.letter(K::FinanceCharge, k.finance);
            b.text(K::MsgCode, k.msgCode);
            b.letter(K::FeeBCC, k.feeBcc);
            b.letter(K::CostBCC, k.costBcc);
            b.letter(K::Status1, k.status1);
            b.letter(K::Status2, k.status2);
            b.text(K::BillRateCode, k.rateCode);
            b.letter(K::RTCode, k.rtCode);
            b.text(K::LeftJustCaseSfx, k.suffix);
            b.text(K::First10LastName, upperLetters(c.last, 10));
            b.text(K::CCACode, c.cca);
            b.packed(K::Threshhold, k.threshold);
            b.packed(K::FeeBudget, k.feeBudget);
            b.packed(K::CostBudget, k.costBudget);
            b.packed(K::RetainerMin, k.retainerMin);
            b.date(K::DateOpened, day(k.openedAgo));
            // A closed matter was last updated on its closing day; an open one at most three days
            // ago, or on its opening day when that is more recent.
            b.date(K::DateLastUpdate, day(k.closedAgo >= 0 ? k.closedAgo : std::min(k.openedAgo, 3)));
            // A matter with no payment gets an empty date.
            b.date(K::DateLastPmt, k.lastPaymentAgo >= 0 ? day(k.lastPaymentAgo) : QDate());
            b.date(K::DateClosed, k.closedAgo >= 0 ? day(k.closedAgo) : QDate());
            // Case-to-date totals in proportion to the matter's age.
            const std::int64_t fees = static_cast<std::int64_t>(std::min(k.openedAgo, 2000)) * rnd().between(50, 400) * 100;
            // With fees drawn as days open times a random 50 to 400 times 100, capped at 2000
            // days: a matter open 500 days with a draw of 100 has fees of 5,000,000, costs of
            // 250,000 and billed fees of 4,500,000.
            const std::int64_t costs = fees / 20;
            const std::int64_t billed = fees * 9 / 10;
            // Closed matters are paid in full; open ones have paid 80 percent of what was billed,
            // so 3,600,000 of the 4,500,000 in the example above.
            const std::int64_t paid = k.closedAgo >= 0 ? billed : billed * 8 / 10;
            b.packed(K::CTD[K::CtdActFees], fees);
            b.packed(K::CTD[K::CtdFeeWd], fees / 10);
            b.packed(K::CTD[K::CtdDirCost], costs);
            b.packed(K::CTD[K::CtdFeeBillings], billed);
            b.packed(K::CTD[K::CtdDCBillings], costs);
            b.packed(K::CTD[K::CtdFeePayments], paid);
            b.packed(K::CTD[K::CtdDCPayments], k.closedAgo >= 0 ? costs : costs / 2);
            // Only matters with a retainer minimum carry trust totals: credits of 300 times the
            // minimum and debits of 150 times it.
            if (k.retainerMin > 0) {
                b.packed(K::CTD[K::CtdTrustCredits], static_cast<std::int64_t>(k.retainerMin) * 300);
                b.packed(K::CTD[K::CtdTrustDebits], static_cast<std::int64_t>(k.retainerMin) * 150);
            }
            // For fees of 5,000,000, hours come to 16,666 hundredths, with a tenth of them written
            // down.
            const std::int64_t hours = fees / 300; // hundredths at an average of 300.00
            b.packed(K::CTDFeeHours, hours);
            b.packed(K::CTDFeeWdHours, hours / 10);
            // Both combined keys use the suffix and client code cut or padded to seven characters
            // each; the left key has both left-justified, the right key has the suffix
            // right-justified before the left-justified client.
            b.text(K::LeftCaseClient, padLeft(k.suffix) + padLeft(c.code));
            b.text(K::RightCaseClient, padRight(k.suffix) + padLeft(c.code));
            out.insert(b);
        }
    }

    // Cuts to seven characters and pads with spaces on the right: "12" becomes "12" followed by
    // five spaces.
    static std::string padLeft(const std::string& s) // left-justified in 7
    {
        std::string out = s.substr(0, 7);
        out.resize(7, ' ');
        return out;
    }
    // Cuts to seven characters and pads with spaces on the left: "12" becomes five spaces followed
    // by "12".
    static std::string padRight(const std::string& s) // right-justified in 7
    {
        const std::string t = s.substr(0, 7);
        return std::string(7 - t.size(), ' ') + t;
    }

    // Writes every table entry with a one-letter type: grouping, narrative, task, activity and
    // expense codes in that order, then departments and classes.
    void codeTable(FileWriter& out)
    {
        namespace T = L::YTable;
        RecordBuilder b(T::file);
        // Each entry becomes one record of the type letter, its transaction type, code, statement
        // group letter and description.
        auto put = [&](char type, const N::TableEntry& e) {
            b.reset();
            b.letter(T::TypeCode, type);
            b.letter(T::TransactionType, e.trType);
            b.text(T::Code, e.code);
            b.letter(T::StmtGroupFunction, e.stmtGroup);
            b.text(T::Description, e.description);
            out.insert(b);
        };
        for (const auto& e : N::groupingCodes)
            put('G', e);
        for (const auto& e : N::narrativeCodes)
            put('N', e);
        for (const auto& e : N::taskCodes)
            put('T', e);
        for (const auto& e : N::activityCodes)
            put('K', e);
        for (const auto& e : N::expenseCodes)
            put('E', e);
        // The firm's departments and classes, as the host keeps them beside the codes.
        for (const auto& d : N::departments)
            put('D', {' ', d.code, ' ', d.description});
        for (const auto& c : N::classes)
            put('C', {' ', c.code, ' ', c.description});
    }

    // One record per employee in the firm's list order.
    void employees(FileWriter& out)
    {
        namespace E = L::YEmpl;
        RecordBuilder b(E::file);
        for (const Employee& e : m_firm.employees) {
            b.reset();
            b.text(E::EmployeeCode, e.code);
            b.text(E::CapLastName, upperLetters(e.last, 3));
            b.text(E::FirstName, e.first);
            b.text(E::LastName, e.last);
            b.text(E::Dept, N::departments[static_cast<std::size_t>(e.dept)].code);
            b.text(E::EmpClass, N::classes[static_cast<std::size_t>(e.cls)].code);
            const QDate hired = day(e.hiredAgo);
            b.date(E::StringHireDate, hired);
            // The dollar budget is the rate times 1800 divided by 100; employees with a zero rate
            // get a zero budget and zero budget hours.
            b.packed(E::BudgetDollars, e.rate * 1800 / 100);
            b.packed(E::BudgetHours, e.rate > 0 ? 1800 : 0);
            // The hire date is stored twice, as a date string and in the binary date form of the
            // separate field.
            b.btrDate(E::BtrieveHireDate, hired);
            // The field is written "Y" for active employees and "N" for the others.
            b.text(E::Unassigned, e.active ? "Y" : "N");
            out.insert(b);
        }
    }

    // Rate records for timekeepers only: one per rate code 01 to 05, except that classes 3 and
    // above get no 05.
    void employeeRates(FileWriter& out)
    {
        namespace R = L::YEmrt;
        RecordBuilder b(R::file);
        for (int i : m_firm.timekeepers) {
            const Employee& e = employee(i);
            for (const char* code : {"01", "02", "03", "04", "05"}) {
                // Staff have no pro bono rate; everyone has the standard one.
                if (e.cls >= 3 && std::string_view(code) == "05")
                    continue;
                b.reset();
                b.text(R::EmployeeCode, e.code);
                b.text(R::RateCode, code);
                // The timekeeper's rate is scaled by Firm::rateFactor for the code and divided by
                // 100; a rate of 30000 with a factor of 90 would give 27000.
                b.packed(R::Rate, e.rate * Firm::rateFactor(code) / 100);
                out.insert(b);
            }
        }
    }

    // Rate records keyed by ten characters: a letter, a four-character employee, department or
    // class code and a group or rate-code part, or a letter and a nine-character cost group.
    void groupRates(FileWriter& out)
    {
        namespace G = L::YGrate;
        RecordBuilder b(G::file);
        // Keys already written; only the first record of a key is kept, so the hand-written rates
        // below win over any random rate that produces the same key.
        std::set<std::string> done;
        auto put = [&](const std::string& key, char kind, std::int64_t cents) {
            // A duplicate key is skipped only after the caller has already made its random draws
            // for the rate, so skipped records leave the random stream as it would otherwise be.
            if (!done.insert(key).second)
                return;
            b.reset();
            b.text(G::RateKey, key);
            b.letter(G::RateKind, kind);
            b.packed(G::Rate, cents);
            out.insert(b);
        };
        // Cuts to four characters and pads with spaces, so "L3" becomes "L3" and two spaces.
        auto in4 = [](std::string_view s) { std::string t(s.substr(0, 4)); t.resize(4, ' '); return t; };
        // Cuts to nine characters and pads with spaces, for the cost group keys of "R" and "I".
        auto in9 = [](std::string_view s) { std::string t(s.substr(0, 9)); t.resize(9, ' '); return t; };

        // The cast's rates: one of every key form.
        put("E" + in4("JDS") + "G" + in4("L3"), 'H', 47500);
        put("E" + in4("JDS") + "G" + in4("L4"), 'H', 52500);
        put("E" + in4("MKR") + "G" + in4("FF"), 'F', 150000);  // flat fee engagement
        put("D" + in4("LT") + "G" + in4("L3"), 'H', 39500);
        put("D" + in4("CO") + "G" + in4("FF"), 'F', 250000);
        put("M" + in4("PA") + "G" + in4("CN"), 'M', 45000);
        put("M" + in4("AS") + "G" + in4("RS"), 'H', 22500);
        // Rate-code keys are "R", the two-digit code and two spaces, so they are as long as the
        // group keys.
        put("D" + in4("CO") + "R" + "02" + "  ", 'H', 31000);
        put("M" + in4("AS") + "R" + "03" + "  ", 'H', 17500);
        put("M" + in4("PL") + "R" + "04" + "  ", 'M', 9500);
        // Costs: unit charges (fixed) and markup factors ("H", "M").
        put("R" + in9("CF"), 'F', 35000);
        put("R" + in9("TR"), 'H', 110);
        put("R" + in9("DP"), 'M', 115);
        put("R" + in9("EX"), 'H', 100);
        put("R" + in9("PC"), 'F', 20);
        put("R" + in9("CR"), 'F', 2500);
        put("R" + in9("FL"), 'F', 7500);
        put("I" + in9("CP"), 'F', 15);
        put("I" + in9("LD"), 'M', 125);
        put("I" + in9("FX"), 'F', 100);
        put("I" + in9("PO"), 'H', 100);
        put("I" + in9("WP"), 'F', 3500);

        // Department and class rates for the fee groups and the rate codes.
        static constexpr std::array<const char*, 6> feeGroups{"L1", "L2", "L4", "CN", "RS", "MD"};
        // Each department gets each fee group with an even chance, at 20,000 to 60,000 in steps of
        // 500, and each rate code 01 to 04 with a 40 percent chance.
        for (const auto& d : N::departments) {
            for (const char* g : feeGroups)
                if (rnd().percent(50))
                    put("D" + in4(d.code) + "G" + in4(g), 'H', rnd().between(40, 120) * 500);
            for (const char* rc : {"01", "02", "03", "04"})
                if (rnd().percent(40))
                    put("D" + in4(d.code) + "R" + rc + "  ", rnd().percent(80) ? 'H' : 'M', rnd().between(30, 100) * 500);
        }
        // Every class but the last in the list gets random group and rate-code rates in the same
        // way.
        for (std::size_t c = 0; c + 1 < N::classes.size(); ++c) {
            for (const char* g : feeGroups)
                if (rnd().percent(40))
                    put("M" + in4(N::classes[c].code) + "G" + in4(g), 'H', rnd().between(20, 120) * 500);
            for (const char* rc : {"01", "02", "03", "04"})
                if (rnd().percent(40))
                    put("M" + in4(N::classes[c].code) + "R" + rc + "  ", 'H', rnd().between(20, 110) * 500);
        }
        // Partners' own rates for the phases they run.
        const int n = std::min<int>(m_firm.sizes().employeeGroupRates, static_cast<int>(m_firm.partners.size()));
        for (int i = 0; i < n; ++i) {
            const Employee& e = employee(m_firm.partners[static_cast<std::size_t>(i)]);
            for (const char* g : {"L1", "L2", "L3", "L4"})
                put("E" + in4(e.code) + "G" + in4(g), 'H', e.rate + 2500);
        }
    }

    // Free-text description lines: showcase matters always get exactly two, others a share set by
    // cdescPercent, each getting one to three lines drawn from the six below.
    void caseDescriptions(FileWriter& out)
    {
        namespace D = L::Cdesc;
        RecordBuilder b(D::file);
        static constexpr std::array<std::string_view, 6> lines{
            "Engagement letter signed; conflicts cleared.",
            "Opposing counsel: see notes for contact details.",
            "Venue: Circuit Court of Cook County, Law Division.",
            "Client contact: general counsel's office.",
            "Billing: monthly statements with task detail.",
            "Related matters: see client file for prior work."};
        for (const Case& k : m_firm.casesInOrder()) {
            // The percentage draw happens only for matters outside the showcase, so the showcase
            // matters use no draw here.
            if (!k.showcase && !rnd().percent(m_firm.sizes().cdescPercent))
                continue;
            const int count = k.showcase ? 2 : rnd().between(1, 3);
            for (int n = 1; n <= count; ++n) {
                b.reset();
                b.text(D::ClientCode, clientOf(k).code);
                b.rightText(D::CaseSuffix, k.suffix);
                // Lines are numbered from "01" within each matter.
                b.text(D::DescNum, format("%02lld", n));
                b.text(D::Descr, rnd().pick(lines));
                out.insert(b);
            }
        }
    }

    // One invoice: the bill ("B"), payments ("P"), sometimes an adjustment ("A") and a
    // retainer application ("R"). `paidPercent` of the bill is paid.
    void invoice(FileWriter& out, RecordBuilder& b, const Case& k, int billAgo, int paidPercent)
    {
        namespace B = L::Bill;
        // Invoice numbers come from one counter shared by the current and history bill files,
        // eight digits zero-padded: the first is "00100001".
        const std::string number = format("%08lld", m_nextInvoice++);
        // Fees run from 10,000 to 1,000,000 in steps of 2500; direct costs appear on 60 percent of
        // bills and indirect costs on half.
        const std::int64_t fees = static_cast<std::int64_t>(rnd().between(4, 400)) * 2500;
        const std::int64_t direct = rnd().percent(60) ? static_cast<std::int64_t>(rnd().between(1, 200)) * 150 : 0;
        const std::int64_t indirect = rnd().percent(50) ? static_cast<std::int64_t>(rnd().between(1, 100)) * 35 : 0;
        // A finance charge of 1 percent of fees applies only to clients with finance charges on
        // and to bills more than 60 days old.
        const std::int64_t finance = clientOf(k).finance == 'Y' && billAgo > 60 ? fees / 100 : 0;
        // Resets the builder and fills the fields shared by every record of the invoice, so each
        // caller must call it before setting that record's amounts. Each call takes the next
        // sequence number, space-padded to eight characters.
        auto record = [&](char type, int ago, char status) {
            b.reset();
            b.text(B::ClientCode, clientOf(k).code);
            b.rightText(B::CaseSuffix, k.suffix);
            b.letter(B::Type, type);
            b.date(B::TransactionDate, day(ago));
            // The cutoff date is three days before the bill date for every record of the invoice.
            b.date(B::SysCutDate, day(billAgo + 3));
            b.letter(B::Status, status);
            b.text(B::InvoiceNumber, number);
            b.text(B::SequenceNumber, format("%8lld", m_nextSequence++));
        };
        // About one bill in twenty gets the status "H"; all others get "B".
        record('B', billAgo, rnd().percent(5) ? 'H' : 'B');
        b.packed(B::Fees, fees);
        b.packed(B::DirectCosts, direct);
        b.packed(B::IndirectCosts, indirect);
        b.packed(B::FinanceCharges, finance);
        out.insert(b);

        std::int64_t dueFees = fees;
        // A retainer applied the day after the bill takes a quarter of the fees: fees of 100,000
        // apply 25,000 and leave 75,000 due. Bills dated on the base date or after it get no
        // retainer.
        if (rnd().percent(15) && billAgo > 0) { // retainer applied to the bill
            const std::int64_t applied = fees / 4;
            record('R', billAgo - 1 < 0 ? 0 : billAgo - 1, 'B');
            b.packed(B::Fees, -applied);
            b.packed(B::Retainer, applied);
            out.insert(b);
            dueFees -= applied;
        }
        // A write-off ten days after the bill removes a twentieth of what is still due: 3750 of
        // 75,000, leaving 71,250.
        if (rnd().percent(10) && billAgo > 10) { // courtesy write-off
            record('A', billAgo - 10, ' ');
            b.packed(B::Fees, -(dueFees / 20));
            out.insert(b);
            dueFees -= dueFees / 20;
        }
        // Only bills older than 20 days are paid, 20 to 45 days after the bill, never after the
        // base date; at 50 percent, 71,250 due gives a fee payment of 35,625 and each other amount
        // is paid at the same share.
        if (paidPercent > 0 && billAgo > 20) {
            const int payAgo = std::max(0, billAgo - rnd().between(20, 45));
            record('P', payAgo, ' ');
            b.packed(B::Fees, -(dueFees * paidPercent / 100));
            b.packed(B::DirectCosts, -(direct * paidPercent / 100));
            b.packed(B::IndirectCosts, -(indirect * paidPercent / 100));
            b.packed(B::FinanceCharges, -(finance * paidPercent / 100));
            out.insert(b);
        }
    }

    // Open billed matters get invoices: the aging-edge matter gets one per age in edgeAges, others
    // one to four at random ages up to 400 days and no older than the matter.
    void bills(FileWriter& out)
    {
        RecordBuilder b(L::Bill::file);
        // Jones v. Northside owes on a bill of every age bucket, the bucket edges included
        // and one bill dated ahead of the base date.
        static constexpr std::array<int, 13> edgeAges{-3, 0, 12, 30, 31, 58, 60, 61, 90, 91, 120, 121, 240};
        for (const Case& k : m_firm.casesInOrder()) {
            // Unbilled and closed matters get no current bills.
            if (!k.billed || k.closedAgo >= 0)
                continue;
            if (k.agingEdges) {
                for (int age : edgeAges)
                    invoice(out, b, k, age, age > 45 ? 50 : 0);
                continue;
            }
            const int count = rnd().between(1, 4);
            for (int i = 0; i < count; ++i) {
                const int age = rnd().between(0, std::min(k.openedAgo, 400));
                // Bills older than 150 days are 90 percent paid, those from 61 to 150 days are
                // either unpaid or half paid at random, and younger ones are unpaid.
                invoice(out, b, k, age, age > 150 ? 90 : age > 60 ? rnd().between(0, 1) * 50 : 0);
            }
        }
        // Both hand-written invoices come after all random ones and draw nothing, so adding them
        // leaves every random record unchanged.
        creditInvoice(out, b);
        delinquentInvoice(out, b);
    }

    // Delano owes on a bill five months old, partly paid: a delinquent account under the
    // default 90 days. Written without the generator, so the records after it stay as
    // they were.
    // One bill-file record of a hand-written invoice: a bill ('B', status "B") or a payment.
    void invoiceRecord(RecordBuilder& b, const char* client, const char* suffix, const char* invoice, int cutAgo,
                       char type, int ago, const char* sequence)
    {
        namespace B = L::Bill;
        b.reset();
        b.text(B::ClientCode, client);
        b.rightText(B::CaseSuffix, suffix);
        b.letter(B::Type, type);
        b.date(B::TransactionDate, day(ago));
        b.date(B::SysCutDate, day(cutAgo));
        // Bills get the status "B"; payments and other records a blank.
        b.letter(B::Status, type == 'B' ? 'B' : ' ');
        b.text(B::InvoiceNumber, invoice);
        b.text(B::SequenceNumber, sequence);
    }

    // A bill 150 days old of 950,000 in fees and 12,500 in costs, and a payment of 500,000 forty
    // days later, leave 462,500 owing.
    void delinquentInvoice(FileWriter& out, RecordBuilder& b)
    {
        namespace B = L::Bill;
        auto record = [&](char type, int ago, const char* sequence) {
            // The client, case, invoice number and a cutoff three days before the bill are fixed;
            // only the type, day and sequence vary.
            invoiceRecord(b, "DELANO", "1", "80000002", 153, type, ago, sequence);
        };
        record('B', 150, "80000004");
        b.packed(B::Fees, 950000);
        b.packed(B::DirectCosts, 12500);
        out.insert(b);
        record('P', 110, "80000005");
        b.packed(B::Fees, -500000);
        out.insert(b);
    }

    // Jones' estate matter was paid twice for one bill: a credit balance in the 31-60 day
    // bucket, so the client's row differs from the litigation matter's. Written without
    // the generator, so the records after it stay as they were.
    void creditInvoice(FileWriter& out, RecordBuilder& b)
    {
        namespace B = L::Bill;
        // Writes only for a matter whose client code and suffix match; when no such matter is
        // found, nothing is written.
        for (const Case& k : m_firm.casesInOrder()) {
            if (clientOf(k).code != "JONES" || k.suffix != "12")
                continue;
            auto record = [&](char type, int ago, const char* sequence) {
                invoiceRecord(b, "JONES", "12", "80000001", 48, type, ago, sequence);
            };
            // A bill of 124,500 in all, 45 days old, and two payments of the full amount: the
            // matter ends with a credit of 124,500.
            record('B', 45, "80000001");
            b.packed(B::Fees, 120000);
            b.packed(B::DirectCosts, 4500);
            out.insert(b);
            record('P', 30, "80000002");
            b.packed(B::Fees, -120000);
            b.packed(B::DirectCosts, -4500);
            out.insert(b);
            record('P', 20, "80000003"); // the same payment again
            b.packed(B::Fees, -120000);
            b.packed(B::DirectCosts, -4500);
            out.insert(b);
        }
    }

    // Fully paid bills older than 400 days for matters open at least that long, skipping status2
    // "D" and "N"; written with the same bill layout and invoice counter as the current bills.
    void historyBills(FileWriter& out)
    {
        RecordBuilder b(L::Bill::file);
        for (const Case& k : m_firm.casesInOrder()) {
            if (k.openedAgo < 400 || k.status2 == 'D' || k.status2 == 'N')
                continue;
            // Showcase matters always qualify; others only with historyBillPercent probability.
            if (!k.showcase && !rnd().percent(m_firm.sizes().historyBillPercent))
                continue;
            const int count = rnd().between(1, 3);
            for (int i = 0; i < count; ++i)
                invoice(out, b, k, rnd().between(400, std::max(400, std::min(k.openedAgo, 3000))), 100);
        }
    }

    // Case notes, then client-level delinquency notes.
    void notes(FileWriter& out)
    {
        namespace T = L::Note;
        RecordBuilder b(T::file);
        // Writes one note; the line number is three digits, so the first line of a matter is
        // "001".
        auto note = [&](const std::string& client, const std::string& suffix, int line, char type,
                        int ago, const std::string& author, std::string_view text) {
            b.reset();
            b.text(T::ClientCode, client);
            b.rightText(T::CaseSuffix, suffix);
            b.text(T::LineNumber, format("%03lld", line));
            b.letter(T::NoteType, type);
            b.date(T::NoteDate, day(ago));
            b.text(T::Author, author);
            b.text(T::Text, text);
            out.insert(b);
        };
        for (const Case& k : m_firm.casesInOrder()) {
            // Showcase matters always get notes; others only with notePercent probability, each
            // getting one to three lines.
            if (!k.showcase && !rnd().percent(m_firm.sizes().notePercent))
                continue;
            const int count = rnd().between(1, 3);
            for (int n = 1; n <= count; ++n)
                note(clientOf(k).code, k.suffix, n, 'N', rnd().between(1, std::min(k.openedAgo, 700)),
                     employee(k.atty1).code, rnd().pick(N::noteTexts));
        }
        // Delinquent accounts: client-level notes (blank case suffix) of type "D".
        for (const Client& c : m_firm.clientsInOrder()) {
            // The delinquent showcase client always gets the note; each other client has a 2
            // percent chance, a draw made only for those clients.
            const bool cast = c.code == "DELANO";
            if (!cast && !rnd().percent(2))
                continue;
            // The blank suffix makes it a client note; its author is the client's CCA code.
            note(c.code, "", 1, 'D', rnd().between(5, 90), c.cca,
                 "Delinquent: no payment in over 90 days; refer to billing partner.");
        }
    }

    // One budget record per phase of each matter, with the phase's hours and dollars.
    void phases(FileWriter& out)
    {
        namespace P = L::BPhases;
        RecordBuilder b(P::file);
        for (const Case& k : m_firm.casesInOrder()) {
            for (const Phase& ph : k.phases) {
                b.reset();
                b.text(P::ClientCode, clientOf(k).code);
                b.rightText(P::CaseSuffix, k.suffix);
                b.text(P::PhaseCode, ph.code);
                b.number(P::HoursBudget, ph.hours);
                b.number(P::DollarBudget, ph.dollars);
                out.insert(b);
            }
        }
    }

    // One fee or cost of a matter on a day.
    void feeRecord(FileWriter& out, RecordBuilder& b, const Case& k, int ago, bool history)
    {
        namespace F = L::Fee;
        static constexpr std::array<const char*, 6> directGroups{"CF", "TR", "DP", "EX", "PC", "CR"};
        static constexpr std::array<const char*, 4> indirectGroups{"CP", "LD", "FX", "PO"};
        static constexpr std::array<const char*, 7> otherFeeGroups{"CN", "RS", "TR", "DR", "GN", "MD", "FF"};
        b.reset();
        const Client& c = clientOf(k);
        b.text(F::ClientCode, c.code);
        b.rightText(F::CaseSuffix, k.suffix);
        b.date(F::TrDate, day(ago));
        // The entry date falls on the work day or up to three days after it, never after the base
        // date.
        b.date(F::EntryDate, day(std::max(0, ago - rnd().between(0, 3))));
        if (!history)
            b.text(F::Sequence, format("%8lld", m_nextSequence++));
        // About 15 percent of records are costs, the rest fees.
        const bool cost = rnd().percent(15);
        int emp;
        // The matter's first attorney does 55 percent of the work; otherwise a timekeeper of the
        // matter's department, or of the whole firm when that department has none.
        if (rnd().percent(55))
            emp = k.atty1;
        else {
            const auto& list = m_firm.deptTimekeepers[static_cast<std::size_t>(k.dept)];
            emp = list.empty() ? m_firm.rnd().pick(m_firm.timekeepers) : m_firm.rnd().pick(list);
        }
        const Employee& e = employee(emp);
        b.text(F::ActEmp, e.code);
        b.text(F::BilEmp, e.code);
        if (cost) {
            // Costs are direct 60 percent of the time, with a group from the matching list, an
            // amount of 25 to 100,000 in steps of 25, and one unit of 1.00 on both sides.
            const bool direct = rnd().percent(60);
            b.letter(F::TrType, 'C');
            b.letter(F::SubType, direct ? 'D' : 'I');
            b.text(F::GroupCode, direct ? rnd().pick(directGroups) : rnd().pick(indirectGroups));
            const std::int64_t amount = static_cast<std::int64_t>(rnd().between(1, 4000)) * 25;
            b.packed(F::ActHrs, 100);
            b.packed(F::ActAmt, amount);
            b.packed(F::BilHrs, 100);
            b.packed(F::BilAmt, amount);
        } else {
            b.letter(F::TrType, 'F');
            std::string group;
            // Matters with phases use one of them 85 percent of the time; a fee that gets no phase
            // takes one of the other groups 35 percent of the time and stays blank otherwise. The
            // 35 percent draw is made only when no phase was picked.
            if (!k.phases.empty() && rnd().percent(85))
                group = rnd().pick(k.phases).code;
            else if (rnd().percent(35))
                group = rnd().pick(otherFeeGroups);
            b.text(F::GroupCode, group);
            // Only the "FF" group marks the fee as fixed.
            if (group == "FF")
                b.letter(F::FixedFee, 'F');
            // Hours come in tenths from 0.10 to 6.00, stored in hundredths.
            const std::int64_t hours = static_cast<std::int64_t>(rnd().between(1, 60)) * 10; // 0.10 - 6.00
            // The timekeeper's rate is scaled by the factor of the matter's rate code, and the
            // amount is worked out from hours and that rate.
            const std::int64_t rate = e.rate * Firm::rateFactor(k.rateCode) / 100;
            const std::int64_t amount = amountFor(hours, rate);
            b.packed(F::ActHrs, hours);
            b.packed(F::ActAmt, amount);
            // Matters with status2 "N" are never billed; on others 3 percent of fees are not
            // billed, drawn only for those matters.
            const bool noBill = k.status2 == 'N' || rnd().percent(3);
            const bool writeDown = !noBill && rnd().percent(8);
            b.letter(F::HNDR, noBill ? 'N' : (!history && rnd().percent(4)) ? 'H' : ' ');
            // A billable fee has an 8 percent chance of being billed at three quarters of its
            // hours and of their amount: 2.00 hours become 1.50.
            b.packed(F::BilHrs, noBill ? 0 : writeDown ? hours * 3 / 4 : hours);
            b.packed(F::BilAmt, noBill ? 0 : writeDown ? amountFor(hours * 3 / 4, rate) : amount);
        }
        // History records carry an invoice number of 90000000 plus a draw below 9000000, eight
        // digits.
        if (history)
            b.text(F::Invoice, format("%08lld", 90000000 + rnd().below(9000000)));
        out.insert(b);
    }

    // A matter can take work from its opening until its closing (or the base date).
    static bool workWindow(const Case& k, int& newestAgo, int& oldestAgo)
    {
        // An open matter can take work up to the base date, a closed one up to its closing day;
        // the window counts days back, so the oldest is the opening.
        newestAgo = k.closedAgo >= 0 ? k.closedAgo : 0;
        oldestAgo = k.openedAgo;
        return oldestAgo > newestAgo;
    }

    // How many of `total` records each matter gets: `cast` each for the cast's matters
    // (so their phases and budgets show usage), the rest spread at random over the matters
    // `takes` accepts.
    template <typename Takes>
    std::vector<int> shares(std::int64_t total, int cast, Takes takes)
    {
        std::vector<int> eligible;
        std::vector<int> counts(m_firm.cases.size(), 0);
        for (std::size_t i = 0; i < m_firm.cases.size(); ++i) {
            const Case& k = m_firm.cases[i];
            if (!takes(k))
                continue;
            eligible.push_back(static_cast<int>(i));
            if (k.showcase) {
                counts[i] = cast;
                // When the cast shares use up more than the total, the remainder is negative and
                // no random records follow; with no eligible matter, every count stays zero.
                total -= cast;
            }
        }
        for (std::int64_t n = 0; n < total && !eligible.empty(); ++n)
            ++counts[static_cast<std::size_t>(rnd().pick(eligible))];
        return counts;
    }

    // The position of a case in m_firm.cases, from its address; valid only for a Case that lives
    // in that vector, and it matches the counts that shares() returns.
    int caseIndex(const Case& k) const { return static_cast<int>(&k - m_firm.cases.data()); }

    // Current fees and costs of open matters with a blank status1, four for each showcase matter,
    // each dated 0 to 35 days back and never before the opening.
    void currentFees(FileWriter& out)
    {
        RecordBuilder b(L::Fee::file);
        // Current period: the last 35 days, open matters that take fees and costs.
        const std::vector<int> counts = shares(m_firm.sizes().currentFees, 4,
                                               [](const Case& k) { return k.closedAgo < 0 && k.status1 == ' '; });
        for (const Case& k : m_firm.casesInOrder())
            for (int n = 0; n < counts[static_cast<std::size_t>(caseIndex(k))]; ++n)
                feeRecord(out, b, k, rnd().between(0, std::min(35, k.openedAgo)), false);
    }

    void historyFees(FileWriter& out)
    {
        // Every matter takes a share of the history fees, twelve each for the showcase.
        RecordBuilder b(L::Fee::file);
        // History: billed work from the matter's opening until its closing, at least 36
        // days back (the current period holds the rest).
        const std::vector<int> counts = shares(m_firm.sizes().historyFees, 12, [](const Case&) { return true; });
        for (const Case& k : m_firm.casesInOrder()) {
            int newest = 0, oldest = 0;
            workWindow(k, newest, oldest);
            // The window is pushed to 36 days back or more; when the matter's oldest day lies
            // inside that, both ends become the newest day.
            newest = std::max(newest, 36);
            oldest = std::max(oldest, newest);
            for (int n = 0; n < counts[static_cast<std::size_t>(caseIndex(k))]; ++n)
                feeRecord(out, b, k, rnd().between(newest, oldest), true);
        }
        // Drawn nothing from the generator, so it can follow the random history records without
        // changing them.
        budgetShowcaseFees(out, b);
    }

    // Work that puts budgets over their limits: Jones' discovery phase (L2, 60 hours) by
    // 64 hours and with them the matter's fee budget, and Acme's trial phase (L5, $10,000
    // in dollars) by $12,600. Written without the generator, so the files after it stay
    // as they were.
    void budgetShowcaseFees(FileWriter& out, RecordBuilder& b)
    {
        namespace F = L::Fee;
        // A run of identical fee records: count records of the given hours and amount each, for
        // one matter, group and employee.
        struct Work {
            const char* client;
            const char* suffix;
            const char* group;
            const char* employee;
            int count;
            std::int64_t hours;  // hundredths, each
            std::int64_t amount; // cents, each
        };
        static constexpr std::array<Work, 2> work{{
            {"JONES", "1", "L2", "JDS", 8, 800, 380000},
            {"ACME", "1", "L5", "EMB", 6, 600, 210000},
        }};
        for (const Work& w : work) {
            for (int n = 0; n < w.count; ++n) {
                b.reset();
                b.text(F::ClientCode, w.client);
                b.rightText(F::CaseSuffix, w.suffix);
                b.letter(F::TrType, 'F');
                // The records are a week apart, the first 60 days back and the last 60 plus 7
                // times count minus one.
                b.date(F::TrDate, day(60 + 7 * n));
                b.date(F::EntryDate, day(60 + 7 * n));
                b.text(F::ActEmp, w.employee);
                b.text(F::BilEmp, w.employee);
                b.text(F::GroupCode, w.group);
                b.packed(F::ActHrs, w.hours);
                b.packed(F::ActAmt, w.amount);
                b.packed(F::BilHrs, w.hours);
                b.packed(F::BilAmt, w.amount);
                // Invoice numbers of these records run from 81000000 upward, one per record.
                b.text(F::Invoice, format("%08lld", 81000000 + n));
                out.insert(b);
            }
        }
    }

    // Calendar items of open matters, four for each showcase matter, the rest spread at random.
    void calendar(FileWriter& out)
    {
        namespace D = L::Cal;
        RecordBuilder b(D::file);
        // Starts between 8:00 and 16:45 on the quarter hour, written as "HHMM", and ends an hour
        // later, no later than the 23rd hour.
        auto item = [&](const Case& k, int atty, int ago) {
            b.reset();
            b.text(D::Client, clientOf(k).code);
            b.rightText(D::Case, k.suffix);
            b.text(D::Atty, employee(atty).code);
            b.date(D::Date, day(ago));
            const int hour = rnd().between(8, 16);
            const int minute = rnd().below(4) * 15;
            b.text(D::Time, format("%02lld", hour) + format("%02lld", minute));
            b.text(D::ItemCode1, rnd().percent(50) ? "AP" : "DL");
            b.text(D::PlaceCode, format("%02lld", rnd().between(1, 6)));
            // The item was last entered 1 to 30 days before its own date.
            b.date(D::LastEntry, day(ago + rnd().between(1, 30)));
            std::string desc(rnd().pick(N::appointments));
            desc += " - " + k.desc;
            b.text(D::ItemDesc, desc);
            b.text(D::PlaceName, rnd().pick(N::places));
            b.text(D::OppAtty, rnd().percent(50) ? std::string(rnd().pick(N::lastNames)) + " & " + std::string(rnd().pick(N::lastNames)) + " LLP" : "");
            b.text(D::Time2, format("%02lld", std::min(hour + 1, 23)) + format("%02lld", minute));
            out.insert(b);
        };
        // The cast's attorneys have appointments around the base date for the reminders.
        const std::vector<int> counts = shares(m_firm.sizes().calendarItems, 4, [](const Case& k) { return k.closedAgo < 0; });
        for (const Case& k : m_firm.casesInOrder()) {
            // Negative values are days after the base date, so the first three showcase items lie
            // ahead of it and the fourth two days before it.
            static constexpr std::array<int, 4> castDays{-1, -3, -8, 2};
            for (int n = 0; n < counts[static_cast<std::size_t>(caseIndex(k))]; ++n) {
                // The first four showcase items use these fixed days with the first attorney;
                // every other item draws its attorney, 70 percent the first attorney, and a day
                // from 60 days ahead to 30 days back.
                if (k.showcase && n < 4)
                    item(k, k.atty1, castDays[static_cast<std::size_t>(n)]);
                else
                    item(k, rnd().percent(70) ? k.atty1 : m_firm.rnd().pick(m_firm.timekeepers), rnd().between(-60, 30));
            }
        }
    }

    // Parties of the cast's matters, for the conflicts check: names with accents and in
    // "last, first" order, so a search finds them typed plainly and in any order. No
    // random draws here, so the files before stay as they were.
    void caseAddresses(FileWriter& out)
    {
        namespace A = L::CaseAddr;
        // Writes one party for each showcase matter, in case order, until the party list runs out;
        // no random draws are made.
        RecordBuilder b(A::file);
        std::size_t next = 0;
        for (const Case& k : m_firm.casesInOrder()) {
            if (!k.showcase || next >= N::parties.size())
                continue;
            const auto& party = N::parties[next++];
            b.reset();
            // The address record is keyed by the combined key of client code and suffix that
            // L::caseKey builds.
            b.text(A::Code, std::string(L::caseKey(QString::fromStdString(clientOf(k).code),
                                                   QString::fromStdString(k.suffix)).constData()));
            b.letter(A::AddressType, party.type);
            b.text(A::FullName, party.name);
            b.text(A::SecondNameLine, party.second);
            b.text(A::AddLine1, party.street);
            b.text(A::City, party.city);
            out.insert(b);
        }
    }

    // The host's conflict file: names of adverse and related parties the firm recorded,
    // each record plain text after its number.
    void conflicts(FileWriter& out)
    {
        // Each conflict text is copied into the record after its first four bytes, without
        // changing the record's length.
        RecordBuilder b(L::Conflict::file);
        for (std::string_view text : N::conflictRecords) {
            b.reset();
            std::string& r = b.record();
            // Text longer than the space after the first four bytes is cut to fit.
            const std::size_t n = std::min(text.size(), r.size() - 4);
            r.replace(4, n, text.substr(0, n));
            out.insert(b);
        }
    }

    // The firm is borrowed: it must outlive the writer, and its random stream is advanced by every
    // generator.
    Firm& m_firm;
    QString m_dir;
    int m_pageSize = 0;
    // The next invoice number for both bill files, shared by current and history bills.
    long long m_nextInvoice = 100001;
    // The next sequence number, shared by bills and current fee records.
    long long m_nextSequence = 1;
};

} // namespace

// Checks the base date and the directory, builds the firm, writes every file under a temporary
// name and moves them all into place only when all are complete; any temporary file left over is
// deleted before returning.
DemoResult writeDemo(const QString& dir, const DemoOptions& options)
{
    DemoResult result;
    const QDate today = options.today.isValid() ? options.today : defaultDemoToday();
    // Refuses a base date outside the accepted range before touching the directory.
    if (today < earliestDemoToday() || today > latestDemoToday()) {
        result.message = QStringLiteral("The base date %1 lies outside %2 to %3.")
                             .arg(today.toString(Qt::ISODate), earliestDemoToday().toString(Qt::ISODate),
                                  latestDemoToday().toString(Qt::ISODate));
        return result;
    }
    if (!QDir().mkpath(dir)) {
        result.message = QStringLiteral("The directory %1 cannot be created.").arg(dir);
        return result;
    }
    // Without replace, any master file already in the directory, whatever its case, stops the run
    // before anything is written; the message names the file as found.
    if (!options.replace) {
        for (const L::MasterFile& m : L::masterFiles) {
            const QString name = QString::fromLatin1(m.fileName);
            if (existsNoCase(dir, name)) {
                result.message = QStringLiteral("%1 already exists; nothing was written "
                                                "(use --replace to overwrite the demo files).")
                                     .arg(findNoCase(dir, name));
                return result;
            }
        }
    }

    // Large and small sizes use different firm definitions; build() must run before the writer
    // draws on the firm.
    Firm firm(options.size == DemoSize::Large ? demo::kLarge : demo::kSmall, today);
    firm.build();
    // A firm's master files are read from end to end at the stations (searches by
    // criteria, lookup lists): pages of 16 KB take a quarter of the reads of the usual
    // 4 KB, for a little more per single-record read.
    DemoWriter writer(firm, dir, options.size == DemoSize::Large ? kFirmSizedPageSize : 0);
    std::vector<QString> temps;
    try {
        // Either a write failure or an Abort ends the writing; both leave their text in the
        // message, which is how the rest of this function tells failure from success.
        writer.writeAll(result.files, temps);
    } catch (const DemoFailure& f) {
        result.message = f.message;
    } catch (const Abort& a) {
        result.message = a.message();
    }
    if (result.message.isEmpty()) {
        // All files are complete: put them in place, replacing older copies under any case.
        for (std::size_t i = 0; i < temps.size(); ++i) {
            const QString name = result.files[i].fileName;
            const QString existing = findNoCase(dir, name);
            // A copy whose name differs only in case is deleted first, so the directory is not
            // left with two files of one name; the move itself overwrites a copy of the exact
            // name.
            if (QFileInfo::exists(existing) && existing != joinPath(dir, name)
                && deleteRecordFile(existing) != recman::Ok) {
                result.message = QStringLiteral("%1 cannot be replaced.").arg(existing);
                break;
            }
            // The first failing delete or move stops the moves; files moved before it stay in
            // place and the remaining temporary files are deleted below.
            if (const int st = moveRecordFile(temps[i], joinPath(dir, name), true); st != recman::Ok) {
                result.message = QStringLiteral("%1 cannot be renamed to %2: %3.")
                                     .arg(temps[i], joinPath(dir, name), QString::fromLatin1(recman::statusText(st)));
                break;
            }
        }
    }
    // Removes every temporary file still present, whether its write failed or its move never
    // happened; after a complete run none remain.
    for (const QString& t : temps) {
        if (QFileInfo::exists(t))
            deleteRecordFile(t);
    }
    // The run succeeded only if no step left a message.
    result.ok = result.message.isEmpty();
    return result;
}

} // namespace qvw::qvwhost
