// The demo law firm: its cast and the generation of the rest; see DemoFirm.h.
#include "DemoFirm.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <utility>

namespace qvw::qvwhost::demo {

// Multiplies a quantity in hundredths by a rate in cents and divides by 100. Adding 50 first makes
// non-negative results round half up: 125 at 30000 gives (3,750,000 + 50) / 100 = 37500.
std::int64_t amountFor(std::int64_t hundredths, std::int64_t rateCents)
{
    return (hundredths * rateCents + 50) / 100;
}

// Keeps only ASCII letters, upper-casing lower-case ones and dropping everything else, and stops
// once `max` letters are collected. For example, "O'Neill" with max 3 gives "ONE".
std::string upperLetters(std::string_view s, std::size_t max)
{
    std::string out;
    for (char c : s) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c >= 'A' && c <= 'Z')
            out += c;
        if (out.size() == max)
            break;
    }
    return out;
}

// Formats one integer through a printf-style format that must take a long long, such as "%04lld".
// Output longer than 31 characters is cut off at the buffer size.
std::string format(const char* fmt, long long v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// Appends an employee and returns its index in `employees`. The random draws happen in a fixed
// order (hire age, then rate), which keeps runs with the same seed identical.
int Firm::addEmployee(std::string code, std::string first, std::string last, int dept, int cls,
                bool active)
{
    Employee e;
    e.code = std::move(code);
    e.first = std::move(first);
    e.last = std::move(last);
    e.dept = dept;
    e.cls = cls;
    e.active = active;
    e.hiredAgo = m_rnd.between(200, 9000);
    // Dollar rate bounds per class index. The last class has no rate, and its employees never
    // become timekeepers.
    static constexpr std::array<std::pair<int, int>, 6> rates{
        {{350, 650}, {300, 450}, {195, 350}, {95, 165}, {75, 110}, {0, 0}}};
    const auto [lo, hi] = rates[static_cast<std::size_t>(cls)];
    // Draws in fifths of the dollar bounds and multiplies by 500, so the rate lands in $5 steps.
    // For class 0 this is 70 to 130 times 500, that is 35000 to 65000. A zero-rate class takes no
    // draw, so the draw sequence differs from rated classes.
    e.rate = hi == 0 ? 0 : static_cast<std::int64_t>(m_rnd.between(lo / 5, hi / 5)) * 500;
    m_employeeCodes.insert(e.code);
    employees.push_back(std::move(e));
    return static_cast<int>(employees.size()) - 1;
}

// An unknown code falls back to index 0 instead of failing, so a misspelt cast code silently lands
// in the first department.
int Firm::deptIndex(std::string_view code)
{
    for (std::size_t i = 0; i < N::departments.size(); ++i)
        if (N::departments[i].code == code)
            return static_cast<int>(i);
    return 0;
}

int Firm::classIndex(std::string_view code)
{
    for (std::size_t i = 0; i < N::classes.size(); ++i)
        if (N::classes[i].code == code)
            return static_cast<int>(i);
    return 0;
}

// Every cast member is added even when the size asks for fewer employees. Random employees then
// fill up to the requested count, and the index lists are built last from the finished list.
void Firm::buildEmployees()
{
    // The cast: partners, associates, staff; one retired partner and one departed
    // clerk are inactive ("N" at position 69).
    struct Cast { const char* code; const char* first; const char* last; const char* dept; const char* cls; bool active; };
    static constexpr std::array<Cast, 12> cast{{
        {"JDS", "John", "Sterling", "LT", "PA", true},
        {"MKR", "Maria", "Reyes", "CO", "PA", true},
        {"AHL", "Alan", "Lee", "RE", "AS", true},
        {"PTW", "Patricia", "Wong", "TX", "PA", true},
        {"BCN", "Brian", "Novak", "LT", "AS", true},
        {"SGM", "Sandra", "Morris", "FA", "OC", true},
        {"DLP", "Diane", "Park", "LT", "PL", true},
        {"RJB", "Robert", "Bennett", "WC", "AS", true},
        {"KTO", "Karen", "O'Neill", "CO", "SC", true},
        {"HFR", "Harold", "Ruiz", "EP", "PA", false},
        {"105", "Thomas", "Gray", "IP", "LC", false},
        {"EMB", "Ellen", "Baker", "IP", "PA", true},
    }};
    for (const Cast& c : cast)
        addEmployee(c.code, c.first, c.last, deptIndex(c.dept), classIndex(c.cls), c.active);

    while (static_cast<int>(employees.size()) < m_sizes.employees) {
        const std::string first(m_rnd.pick(N::firstNames));
        const std::string last(m_rnd.pick(N::lastNames));
        std::string code;
        // A random code is the first-name initial, a random letter and the last-name initial, for
        // example "MQR".
        code += first[0];
        code += static_cast<char>('A' + m_rnd.below(26));
        code += upperLetters(last, 1);
        // On a collision the fourth character is tried as each digit 0 to 9 ("MQR0", "MQR1", ...).
        // If all ten are taken, the code becomes the zero-padded employee index, for example
        // "0057".
        for (int n = 0; n < 10 && m_employeeCodes.count(code); ++n)
            code = code.substr(0, 3) + std::to_string(n);
        if (m_employeeCodes.count(code))
            code = format("%04lld", static_cast<long long>(employees.size()));
        // Roughly one partner in six, one secretary in eight.
        const int roll = m_rnd.below(100);
        // Roll 0-16 gives class 0 (17%), 17-21 class 1, 22-54 class 2, 23-79 is not used; 55-79
        // gives class 3, 80-87 class 4, and 88-99 the unrated class 5 (12%).
        const int cls = roll < 17 ? 0 : roll < 22 ? 1 : roll < 55 ? 2 : roll < 80 ? 3 : roll < 88 ? 4 : 5;
        // About 6% of generated employees are inactive.
        addEmployee(code, first, last, m_rnd.below(static_cast<int>(N::departments.size())), cls,
                    !m_rnd.percent(6));
    }
    // Timekeepers are the active employees with a nonzero rate. Partners are the class-0
    // timekeepers. An inactive partner such as the retired cast member is in neither list,
    // although a cast matter may still name him directly.
    for (std::size_t i = 0; i < employees.size(); ++i) {
        const Employee& e = employees[i];
        if (!e.active || e.rate == 0)
            continue;
        timekeepers.push_back(static_cast<int>(i));
        deptTimekeepers[static_cast<std::size_t>(e.dept)].push_back(static_cast<int>(i));
        if (e.cls == 0) {
            partners.push_back(static_cast<int>(i));
            m_deptPartners[static_cast<std::size_t>(e.dept)].push_back(static_cast<int>(i));
        }
    }
}

// Linear search. An unknown code returns 0, the first cast employee.
int Firm::employeeByCode(std::string_view code) const
{
    for (std::size_t i = 0; i < employees.size(); ++i)
        if (employees[i].code == code)
            return static_cast<int>(i);
    return 0;
}

// Falls back to any firm partner when the department has none.
int Firm::partnerIn(int dept)
{
    const auto& list = m_deptPartners[static_cast<std::size_t>(dept)];
    return list.empty() ? m_rnd.pick(partners) : m_rnd.pick(list);
}

// Falls back to any timekeeper when the department has none.
int Firm::timekeeperIn(int dept)
{
    const auto& list = deptTimekeepers[static_cast<std::size_t>(dept)];
    return list.empty() ? m_rnd.pick(timekeepers) : m_rnd.pick(list);
}

std::string Firm::orgName()
{
    std::string s(m_rnd.pick(N::orgWords));
    s += ' ';
    s += m_rnd.pick(N::orgKinds);
    s += ' ';
    s += m_rnd.pick(N::orgSuffixes);
    return s;
}

// Half of the opposing parties are organisations and half are surnames.
std::string Firm::partyName()
{
    if (m_rnd.percent(50))
        return orgName();
    return std::string(m_rnd.pick(N::lastNames));
}

// The code is the first three letters of the name, padded with X, plus a per-prefix counter. "Acme
// Tools" gives ACM0001 and then ACM0002; "Li" gives LIX0001. After 9999 uses of one prefix the
// counter widens to five digits.
std::string Firm::clientCodeFor(std::string_view name)
{
    std::string prefix = upperLetters(name, 3);
    while (prefix.size() < 3)
        prefix += 'X';
    int& n = m_prefixCounters[prefix];
    ++n;
    return prefix + format("%04lld", n);
}

// A client with the address and codes filled at random; the caller adjusts.
Client& Firm::newClient(std::string code, std::string first, std::string last, bool org)
{
    Client c;
    c.code = std::move(code);
    c.first = std::move(first);
    c.last = std::move(last);
    c.org = org;
    c.street = std::to_string(m_rnd.between(1, 9800)) + " " + std::string(m_rnd.pick(N::streets));
    if (m_rnd.percent(20))
        c.street += ", Suite " + std::to_string(m_rnd.between(100, 2400));
    c.city = m_rnd.below(static_cast<int>(N::cities.size()));
    c.phone = m_rnd.between(1000, 9999);
    c.office = m_rnd.percent(70) ? "01" : "02";
    // Needs at least one partner, which buildEmployees must have produced.
    c.cca = employees[static_cast<std::size_t>(m_rnd.pick(partners))].code;
    c.type1 = org ? (m_rnd.percent(80) ? "CO" : "NP") : "IN";
    c.type2 = m_rnd.percent(30) ? "RF" : "";
    // 85% of clients get tax code '0'; the rest get one of '1' to '7'.
    c.salesTax = m_rnd.percent(85) ? '0' : static_cast<char>('1' + m_rnd.below(7));
    c.finance = m_rnd.percent(30) ? 'Y' : 'N';
    // Either no threshold, or 250, 500, 750 or 1000.
    c.threshold = m_rnd.percent(20) ? 250 * m_rnd.between(1, 4) : 0;
    if (org && m_rnd.percent(40))
        c.second = m_rnd.percent(50) ? "Attn: General Counsel" : "Attn: Accounts Payable";
    clients.push_back(std::move(c));
    return clients.back();
}

// A matter with codes filled at random; the caller adjusts.
Case& Firm::newCase(int client, std::string suffix, std::string desc, int dept)
{
    Case k;
    k.client = client;
    k.suffix = std::move(suffix);
    k.desc = std::move(desc);
    k.dept = dept;
    k.atty1 = partnerIn(dept);
    if (m_rnd.percent(50))
        k.atty2 = timekeeperIn(dept);
    if (m_rnd.percent(10))
        k.atty3 = timekeeperIn(dept);
    k.type1 = N::departments[static_cast<std::size_t>(dept)].code == "LT" ? "LI" : "GN";
    k.feeBcc = m_rnd.percent(80) ? 'M' : 'Q';
    // The cost billing cycle always starts equal to the fee cycle.
    k.costBcc = k.feeBcc;
    k.salesTax = clients[static_cast<std::size_t>(client)].salesTax;
    k.openedAgo = m_rnd.between(40, 3300);
    if (m_rnd.percent(30))
        k.lastPaymentAgo = m_rnd.between(5, std::min(k.openedAgo, 200));
    cases.push_back(std::move(k));
    return cases.back();
}

// "%c" inserts the client label, and "%" followed by any other character inserts the party,
// consuming that character. A trailing lone "%" is copied as is. For example, "%c v. %p" with Acme
// and Smith gives "Acme v. Smith". The result is cut to 50 characters.
std::string Firm::matterText(std::string_view tmpl, const std::string& client,
                              const std::string& party)
{
    std::string out;
    for (std::size_t i = 0; i < tmpl.size(); ++i) {
        if (tmpl[i] == '%' && i + 1 < tmpl.size()) {
            out += tmpl[i + 1] == 'c' ? client : party;
            ++i;
        } else {
            out += tmpl[i];
        }
    }
    return out.substr(0, 50);
}

void Firm::buildClientsAndCases()
{
    auto emp = [this](std::string_view code) { return employeeByCode(code); };
    // Room for every client and matter up front, so the references the cast is set up
    // through stay valid while further matters are added.
    clients.reserve(static_cast<std::size_t>(m_sizes.clients) + 16);
    cases.reserve(static_cast<std::size_t>(m_sizes.clients) * static_cast<std::size_t>(m_sizes.maxCasesPerClient) + 64);
    // The cast. Client status bytes: "0" active without requirement; "1"-"7" active
    // with an electronic-billing requirement; "8" inactive (left out of the client
    // name list), its matters deciding the requirement; "B" inactive with "A E".
    {
        // Each cast block sets the codes its case needs after newCase has filled random defaults.
        // The random draws still happen, so the generated records that follow stay reproducible.
        Client& c = newClient("JONES", "Robert", "Jones", false);
        c.status = '0';
        c.cca = "JDS";
        const int ci = static_cast<int>(clients.size()) - 1;
        Case& k1 = newCase(ci, "1", "Jones v. Northside Auto Sales", deptIndex("LT"));
        k1.atty1 = emp("JDS");
        k1.atty2 = emp("BCN");
        k1.feeBudget = 2500000;
        k1.phases = {{"L1", 10, 0}, {"L2", 60, 0}, {"L3", 0, 25000}, {"L4", 0, 40000}};
        // This matter carries a fee budget, phases of both kinds and the aging edges flag.
        k1.agingEdges = true;
        Case& k12 = newCase(ci, "12", "+RVW estate plan and +LSE for farm property", deptIndex("EP"));
        k12.atty1 = emp("SGM");
        k12.rateCode = "01";
        k12.finance = 'Y';
    }
    {
        Client& c = newClient("ACME", "", "Acme Manufacturing, Inc.", true);
        c.status = '6';
        c.altFmt = "LED";
        c.rateCode = "02";
        c.cca = "MKR";
        const int ci = static_cast<int>(clients.size()) - 1;
        Case& k1 = newCase(ci, "1", "Acme adv. Pinnacle Tools - patent infringement", deptIndex("IP"));
        k1.atty1 = emp("EMB");
        k1.atty2 = emp("JDS");
        k1.altId = "ACME-LIT-0417";
        k1.altFmt = "LED";
        k1.rateCode = "02";
        k1.feeBudget = 15000000;
        k1.costBudget = 2500000;
        k1.phases = {{"L1", 0, 20000}, {"L2", 0, 30000}, {"L3", 0, 60000}, {"L4", 0, 30000}, {"L5", 0, 10000}};
        Case& k2 = newCase(ci, "2", "Acme - general corporate matters", deptIndex("CO"));
        k2.atty1 = emp("MKR");
        k2.altId = "ACME-CORP-GEN";
        k2.status2 = 'R';
        Case& k3 = newCase(ci, "3", "+RVW supply contracts with Delta Freight", deptIndex("CO"));
        k3.atty1 = emp("MKR");
        k3.rateCode = "02";
        // A matter with status1 'X' is given both an opening and a closing age; it closed 1500
        // days after it opened.
        Case& k1001 = newCase(ci, "1001", "Acme - 2019 warehouse lease", deptIndex("RE"));
        k1001.atty1 = emp("AHL");
        k1001.status1 = 'X';
        k1001.openedAgo = 2400;
        k1001.closedAgo = 900;
    }
    {
        Client& c = newClient("GLOBEX", "", "Globex Insurance Company", true);
        c.status = '3';
        c.rateCode = "04";
        c.altFmt = "LED";
        const int ci = static_cast<int>(clients.size()) - 1;
        Case& k1 = newCase(ci, "1", "Globex adv. Harmon - auto claim", deptIndex("LT"));
        k1.atty1 = emp("JDS");
        k1.rateCode = "04";
        k1.altId = "GX-CLM-88213";
        Case& k2 = newCase(ci, "2", "Globex - coverage opinion, Reyes claim", deptIndex("LT"));
        k2.atty1 = emp("BCN");
        k2.status1 = 'P';
        k2.rateCode = "04";
    }
    {
        Client& c = newClient("HARBOR", "", "Harbor View Condominium Association", true);
        c.status = '0';
        c.type1 = "NP";
        const int ci = static_cast<int>(clients.size()) - 1;
        Case& k1 = newCase(ci, "1", "Harbor View - roof defect claim", deptIndex("RE"));
        // These matters override the finance code while the client status stays '0'.
        k1.finance = '4';
        k1.atty1 = emp("AHL");
        Case& k2 = newCase(ci, "2", "Harbor View - bylaws revision", deptIndex("RE"));
        k2.finance = '2';
        k2.atty1 = emp("AHL");
    }
    {
        Client& c = newClient("OLDCO", "", "Old Colony Trust Company", true);
        // Under the status rule above, the only matter's finance code '5' decides this inactive
        // client's requirement.
        c.status = '8';
        const int ci = static_cast<int>(clients.size()) - 1;
        Case& k1 = newCase(ci, "1", "Old Colony - trust administration", deptIndex("EP"));
        k1.finance = '5';
        k1.atty1 = emp("PTW");
    }
    {
        Client& c = newClient("MERID", "", "Meridian Health Systems", true);
        c.status = '7';
        const int ci = static_cast<int>(clients.size()) - 1;
        Case& k1 = newCase(ci, "1", "Meridian - Medicare audit response", deptIndex("TX"));
        k1.atty1 = emp("PTW");
        k1.altId = "MHS-2291";
    }
    {
        Client& c = newClient("BRIGHT", "", "Brightline Logistics LLC", true);
        c.status = '1';
        const int ci = static_cast<int>(clients.size()) - 1;
        Case& k1 = newCase(ci, "1", "Brightline - workers compensation claim, Ortiz", deptIndex("WC"));
        k1.atty1 = emp("RJB");
    }
    {
        Client& c = newClient("CHEN", "Wei", "Chen", false);
        c.status = 'B';
        const int ci = static_cast<int>(clients.size()) - 1;
        Case& k1 = newCase(ci, "1", "Chen - immigration sponsorship", deptIndex("CO"));
        k1.atty1 = emp("MKR");
    }
    {
        Client& c = newClient("STATE", "", "State Department of Transportation", true);
        c.type1 = "GV";
        c.rateCode = "03";
        const int ci = static_cast<int>(clients.size()) - 1;
        Case& k1 = newCase(ci, "1", "DOT v. Ridgeway Paving", deptIndex("LT"));
        k1.atty1 = emp("JDS");
        k1.rateCode = "03";
        k1.altId = "IDOT-2025-114";
    }
    {
        Client& c = newClient("PROBON", "", "Community Legal Aid", true);
        c.type1 = "NP";
        c.rateCode = "05";
        const int ci = static_cast<int>(clients.size()) - 1;
        Case& k1 = newCase(ci, "1", "Tenant defense clinic", deptIndex("LT"));
        k1.status2 = 'N';
        k1.atty1 = emp("BCN");
        Case& k2 = newCase(ci, "2", "Internal - continuing legal education", deptIndex("LT"));
        k2.status2 = 'D';
        k2.atty1 = emp("JDS");
    }
    {
        Client& c = newClient("WALSH", "Margaret", "Walsh", false);
        c.second = "Estate of Margaret Walsh";
        const int ci = static_cast<int>(clients.size()) - 1;
        Case& k1 = newCase(ci, "1", "Probate of estate", deptIndex("EP"));
        k1.status1 = 'X';
        k1.openedAgo = 1500;
        k1.closedAgo = 120;
        k1.atty1 = emp("HFR");
    }
    {
        Client& c = newClient("DELANO", "", "Delano Properties LP", true);
        c.cca = "AHL";
        const int ci = static_cast<int>(clients.size()) - 1;
        Case& k1 = newCase(ci, "1", "Delano - Parkside acquisition", deptIndex("RE"));
        k1.status2 = 'F';
        k1.atty1 = emp("AHL");
        k1.feeBudget = 4000055;
        k1.phases = {{"PL", 80, 0}, {"DR", 40, 0}};
    }
    {
        Client& c = newClient("KESSLR", "", "Kessler Family Trust", true);
        c.status = '0';
        const int ci = static_cast<int>(clients.size()) - 1;
        Case& k1 = newCase(ci, "1", "Kessler Trust - annual accounting", deptIndex("EP"));
        k1.finance = 'Y';
        k1.feeBudget = 1250000;
        k1.atty1 = emp("PTW");
        k1.retainerMin = 5000;
    }
    // Only the cast exists at this point, so this marks exactly the cast matters. Status2 'D' and
    // 'N' matters are never billed.
    for (Case& k : cases) {
        k.showcase = true;
        k.billed = k.status2 != 'D' && k.status2 != 'N';
    }

    // Generated clients and matters.
    const int castClients = static_cast<int>(clients.size());
    while (static_cast<int>(clients.size()) < m_sizes.clients) {
        const bool org = m_rnd.percent(45);
        std::string first, last;
        if (org) {
            last = orgName();
        } else {
            first = std::string(m_rnd.pick(N::firstNames));
            last = std::string(m_rnd.pick(N::lastNames));
        }
        const std::string code = clientCodeFor(last);
        Client& c = newClient(code, first, last, org);
        const int roll = m_rnd.below(100);
        // 72% get '0', 5% get '8', 18% get one of '1'-'7', and 5% get one of '9' and 'A'-'F'.
        c.status = roll < 72 ? '0' : roll < 77 ? '8' : roll < 95 ? static_cast<char>('1' + m_rnd.below(7))
                                                   : "9ABCDEF"[m_rnd.below(7)];
        // Since the other drawn values sort above '7', only statuses '1'-'7' get the LED format.
        if (c.status != '0' && c.status != '8' && c.status <= '7')
            c.altFmt = "LED";
        if (m_rnd.percent(35))
            c.rateCode = format("%02lld", m_rnd.between(1, 5));
        // Numbers this client's matters from a two-digit year block. With a base year of 2024 and
        // a draw of 2 the block is 2200, so matters are 2201, 2202 and so on.
        if (m_rnd.percent(10))
            c.suffixBase = ((m_today.year() - m_rnd.below(6)) % 100) * 100;
        const int ci = static_cast<int>(clients.size()) - 1;
        const int count = m_rnd.between(1, m_sizes.maxCasesPerClient);
        for (int n = 1; n <= count; ++n)
            addGeneratedCase(ci);
    }
    // Top up to the firm's number of matters, on generated clients.
    while (static_cast<int>(cases.size()) < m_sizes.minCases)
        addGeneratedCase(m_rnd.between(castClients, static_cast<int>(clients.size()) - 1));
}

// The next matter of generated client `ci`, with codes, statuses and budgets at random.
void Firm::addGeneratedCase(int ci)
{
    // Safe to hold across newCase, which grows `cases`, not `clients`.
    Client& owner = clients[static_cast<std::size_t>(ci)];
    ++owner.matters;
    // The suffix is the block plus the running count. With block 0, the third matter is "3".
    const std::string suffix = std::to_string(owner.suffixBase + owner.matters);
    // Organisations are named by their first word; a name without a space is used whole.
    const std::string clientLabel = owner.org ? owner.last.substr(0, owner.last.find(' ')) : owner.last;
    const int dept = m_rnd.below(static_cast<int>(N::departments.size()));
    // The party is drawn before the matter, which fixes the draw order.
    std::string desc = matterText(m_rnd.pick(N::matterTemplates), clientLabel, partyName());
    Case& k = newCase(ci, suffix, std::move(desc), dept);
    if (m_rnd.percent(25))
        k.altId = owner.code + "-" + format("%05lld", m_rnd.between(100, 99999));
    if (!owner.rateCode.empty() && m_rnd.percent(80))
        k.rateCode = owner.rateCode;
    else if (m_rnd.percent(25))
        k.rateCode = format("%02lld", m_rnd.between(1, 5));
    k.altFmt = owner.altFmt;
    const int fin = m_rnd.below(100);
    // 50% 'N', 18% 'Y', 12% '0', 15% one of '1'-'7', and 5% one of '8'-'9' and 'A'-'F'.
    k.finance = fin < 50 ? 'N' : fin < 68 ? 'Y' : fin < 80 ? '0'
              : fin < 95 ? static_cast<char>('1' + m_rnd.below(7)) : "89ABCDEF"[m_rnd.below(8)];
    const int st = m_rnd.below(1000);
    // 12% are closed. The closing age leaves at least 30 days after opening; openedAgo 100 allows
    // 0 to 70 days ago. Another 3% get status1 'P'.
    if (st < 120) {
        k.status1 = 'X';
        k.closedAgo = m_rnd.between(0, std::max(0, k.openedAgo - 30));
    } else if (st < 150) {
        k.status1 = 'P';
    }
    const int st2 = m_rnd.below(1000);
    // 1.5% 'R', 1.5% 'D', 2.5% 'N', 1.5% 'F', and a blank otherwise.
    k.status2 = st2 < 15 ? 'R' : st2 < 30 ? 'D' : st2 < 55 ? 'N' : st2 < 70 ? 'F' : ' ';
    if (m_rnd.percent(20))
        k.rtCode = "ABCDEFGHIJKLMNOPQRSTUVWXYZ!@#$%"[m_rnd.below(31)];
    if (m_rnd.percent(15))
        k.msgCode = format("%02lld", m_rnd.between(1, 9));
    // 5 to 300 times 100000.
    if (m_rnd.percent(m_sizes.budgetCasePercent))
        k.feeBudget = static_cast<std::int64_t>(m_rnd.between(5, 300)) * 100000;
    // The percent draw always happens, but only matters left at status1 ' ' get phases, so closed
    // and 'P' matters never do.
    if (m_rnd.percent(m_sizes.phasedCasePercent) && k.status1 == ' ') {
        static constexpr std::array<const char*, 9> phaseCodes{"L1", "L2", "L3", "L4", "L5",
                                                               "PL", "MD", "DR", "RS"};
        const bool dollars = m_rnd.percent(50);
        const int first = m_rnd.below(5);
        const int phaseCount = m_rnd.between(1, 4);
        for (int p = 0; p < phaseCount; ++p) {
            Phase ph;
            // Consecutive codes from one of the first five. For example, first 3 with count 4
            // gives L4, L5, PL, MD. The largest index reached is 7.
            ph.code = phaseCodes[static_cast<std::size_t>((first + p) % 9)];
            // Within one matter all phases use one kind of limit: dollars in steps of 500, or
            // hours from 5 to 150.
            if (dollars)
                ph.dollars = m_rnd.between(5, 200) * 500;
            else
                ph.hours = m_rnd.between(5, 150);
            k.phases.push_back(ph);
        }
    }
    // Unbilled status2 kinds are never billed. Otherwise billing is a per-size percentage.
    k.billed = k.status2 != 'D' && k.status2 != 'N' && m_rnd.percent(m_sizes.billedCasePercent);
}

void Firm::sortOrders()
{
    // Cuts to 7 characters and pads with spaces. Left-justified client codes keep alphabetic
    // order. Right-justified suffixes compare by length first, so numeric suffixes sort
    // numerically: "2" becomes "      2", which sorts before "     12".
    auto padded = [](const std::string& s, bool right) {
        const std::string t = s.substr(0, 7);
        return right ? std::string(7 - t.size(), ' ') + t : t + std::string(7 - t.size(), ' ');
    };
    // Keys are built once so the sort compares strings instead of rebuilding them.
    std::vector<std::string> keys;
    keys.reserve(cases.size());
    for (const Case& k : cases)
        keys.push_back(padded(clients[static_cast<std::size_t>(k.client)].code, false) + padded(k.suffix, true));
    m_caseOrder.resize(cases.size());
    std::iota(m_caseOrder.begin(), m_caseOrder.end(), 0);
    std::sort(m_caseOrder.begin(), m_caseOrder.end(),
              [&](int a, int b) { return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)]; });
    m_clientOrder.resize(clients.size());
    std::iota(m_clientOrder.begin(), m_clientOrder.end(), 0);
    // Clients sort by the same padded code as the first half of each matter key, so both orders
    // agree.
    std::sort(m_clientOrder.begin(), m_clientOrder.end(), [&](int a, int b) {
        return padded(clients[static_cast<std::size_t>(a)].code, false) < padded(clients[static_cast<std::size_t>(b)].code, false);
    });
}

} // namespace qvw::qvwhost::demo
