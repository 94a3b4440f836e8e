// The demo law firm in memory: timekeepers, clients and matters with everything later
// files refer to (codes, statuses, budgets, phases). A fixed cast of clients and matters
// comes first, chosen so that each distinction the entry rules make has a record to meet
// it; generated ones fill the firm to its size. All randomness comes from one generator
// with a fixed seed, drawn in a fixed order, so a firm of the same size and base date is
// the same every time.
#pragma once

#include "DemoNames.h"

#include <QDate>
#include <array>
#include <cstdint>
#include <map>
#include <ranges>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qvw::qvwhost::demo {

namespace N = qvw::qvwhost::names;

// splitmix64: small, fast and the same on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 <= result < n (n > 0).
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // lo <= result <= hi.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool percent(int p) { return below(100) < p; }
    template <typename Array>
    const typename Array::value_type& pick(const Array& a)
    {
        return a[static_cast<std::size_t>(below(static_cast<int>(a.size())))];
    }

private:
    std::uint64_t m_state;
};

inline constexpr std::uint64_t kSeed = 0x0BADC0FFEE1987ULL;

// How big a firm is: counts of records, and the share of matters (in percent) that get
// each kind of record.
struct Sizes {
    int employees;
    int clients;
    int maxCasesPerClient; // generated clients get 1..max matters (average (max+1)/2)
    int minCases;          // then more matters are added until there are this many
    int currentFees;
    int historyFees;
    int billedCasePercent;
    int historyBillPercent;
    int phasedCasePercent;
    int budgetCasePercent;
    int notePercent;
    int cdescPercent;
    int calendarItems;
    int employeeGroupRates; // "E" group-rate keys for this many generated partners
};

// A few dozen of each kind; firm-sized (100,000 clients, 300,000 matters, 1,000,000
// history fees).
inline constexpr Sizes kSmall{30, 40, 3, 0, 150, 400, 60, 40, 10, 20, 25, 30, 40, 4};
inline constexpr Sizes kLarge{1200, 100000, 5, 300000, 120000, 1000000, 25, 25, 5, 15, 10, 25, 30000, 150};

struct Employee {
    std::string code, first, last;
    int dept = 0;  // index into names::departments
    int cls = 0;   // index into names::classes
    bool active = true;
    int hiredAgo = 0;           // days before the base date
    std::int64_t rate = 0;      // standard hourly rate, cents; 0 for non-timekeepers
};

struct Client {
    std::string code, first, last, second;
    bool org = false;
    std::string street;
    int city = 0;
    int phone = 0;
    char status = '0'; // position 385: "0"-"7" active, "8"-"F" not; digit also the EB requirement
    std::string office = "01";
    std::string cca;
    std::string type1 = "IN", type2;
    std::string rateCode;
    char salesTax = '0';
    char finance = 'N';
    std::string altFmt;
    int threshold = 0;
    int matters = 0;    // generated clients: matters so far
    int suffixBase = 0; // generated clients: 0, or year x 100 for suffixes like "2601"
};

struct Phase {
    std::string code;
    int hours = 0;   // whole hours; 0 when budgeted in dollars
    int dollars = 0; // whole dollars
};

struct Case {
    int client = 0;
    std::string suffix; // trimmed
    std::string desc, altId, altFmt;
    int atty1 = 0, atty2 = -1, atty3 = -1;
    int dept = 0;
    std::string type1 = "GN", type2, type3;
    char salesTax = '0';
    char finance = 'N'; // position 113: finance charge / EB requirement digit
    std::string msgCode;
    char feeBcc = 'M', costBcc = 'M';
    char status1 = ' ', status2 = ' ';
    std::string rateCode;
    char rtCode = ' ';
    int threshold = 0;
    std::int64_t feeBudget = 0, costBudget = 0; // cents
    int retainerMin = 0;
    int openedAgo = 365;
    int closedAgo = -1; // -1: open
    int lastPaymentAgo = -1;
    std::vector<Phase> phases;
    bool billed = false;
    bool showcase = false;
    bool agingEdges = false; // owes on a bill of every age bucket and at every bucket edge
};

// Money: cents for `hundredths` hours at `rateCents` an hour, halves up.
std::int64_t amountFor(std::int64_t hundredths, std::int64_t rateCents);
// The letters of `s`, upper-cased, at most `max` of them.
std::string upperLetters(std::string_view s, std::size_t max);
// printf-style formatting of one number ("%02lld", "%8lld").
std::string format(const char* fmt, long long v);

// ---------------------------------------------------------------------------------------
// The firm: built once from the sizes, the base date and the fixed seed, then read by the
// writers, which draw further detail from the same generator (rnd()).
class Firm {
public:
    Firm(const Sizes& sizes, const QDate& today) : m_sizes(sizes), m_today(today), m_rnd(kSeed) {}

    void build()
    {
        buildEmployees();
        buildClientsAndCases();
        sortOrders();
    }

    // The clients by code and the matters by client + right-justified suffix: files are
    // written in key order, which keeps firm-sized files quick to build.
    auto clientsInOrder() const
    {
        return std::views::transform(m_clientOrder, [this](int i) -> const Client& { return clients[static_cast<std::size_t>(i)]; });
    }
    auto casesInOrder() const
    {
        return std::views::transform(m_caseOrder, [this](int i) -> const Case& { return cases[static_cast<std::size_t>(i)]; });
    }

    QDate day(int daysAgo) const { return m_today.addDays(-daysAgo); }
    const QDate& today() const { return m_today; }
    Random& rnd() { return m_rnd; }
    const Sizes& sizes() const { return m_sizes; }

    std::vector<Employee> employees;
    std::vector<Client> clients;
    std::vector<Case> cases;
    std::vector<int> timekeepers;                     // active employees who bill time
    std::array<std::vector<int>, N::departments.size()> deptTimekeepers;
    std::vector<int> partners;

    // Rate-code factor in percent of the standard rate ("01" standard .. "05" pro bono).
    static int rateFactor(const std::string& rateCode)
    {
        static const std::map<std::string, int> factors{
            {"01", 100}, {"02", 90}, {"03", 70}, {"04", 80}, {"05", 50}};
        const auto it = factors.find(rateCode);
        return it == factors.end() ? 100 : it->second;
    }

private:
    int addEmployee(std::string code, std::string first, std::string last, int dept, int cls,
                    bool active);
    static int deptIndex(std::string_view code);
    static int classIndex(std::string_view code);
    void buildEmployees();
    int employeeByCode(std::string_view code) const;
    int partnerIn(int dept);
    int timekeeperIn(int dept);
    std::string orgName();
    std::string partyName();
    std::string clientCodeFor(std::string_view name);
    // A client with the address and codes filled at random; the caller adjusts.
    Client& newClient(std::string code, std::string first, std::string last, bool org);
    // A matter with codes filled at random; the caller adjusts.
    Case& newCase(int client, std::string suffix, std::string desc, int dept);
    static std::string matterText(std::string_view tmpl, const std::string& client,
                                  const std::string& party);
    void buildClientsAndCases();
    // The next matter of generated client `ci`, with codes, statuses and budgets at random.
    void addGeneratedCase(int ci);
    void sortOrders();

    Sizes m_sizes;
    QDate m_today;
    Random m_rnd;
    std::array<std::vector<int>, N::departments.size()> m_deptPartners;
    std::vector<int> m_clientOrder;
    std::vector<int> m_caseOrder;
    std::set<std::string> m_employeeCodes;
    std::map<std::string, int> m_prefixCounters;
};

} // namespace qvw::qvwhost::demo
