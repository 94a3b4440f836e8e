// Word lists the demo generator draws its law firm from: people, organisations,
// addresses, matter descriptions and the firm's code tables. Plain data, no logic.
#pragma once

#include <array>
#include <string_view>

namespace qvw::qvwhost::names {

using std::string_view;

// First names for generated people. Random::pick chooses by index modulo the array size, so any
// list drawn that way gives a different firm, from that draw on, when its length or order changes.
// "James" is both a first and a last name here, so both parts of a name can match.
inline constexpr std::array<string_view, 64> firstNames{
    "James", "Mary", "Robert", "Patricia", "John", "Jennifer", "Michael", "Linda", "David",
    "Elizabeth", "William", "Barbara", "Richard", "Susan", "Joseph", "Jessica", "Thomas", "Sarah",
    "Charles", "Karen", "Christopher", "Lisa", "Daniel", "Nancy", "Matthew", "Betty", "Anthony",
    "Margaret", "Mark", "Sandra", "Donald", "Ashley", "Steven", "Kimberly", "Paul", "Emily",
    "Andrew", "Donna", "Joshua", "Michelle", "Kenneth", "Carol", "Kevin", "Amanda", "Brian",
    "Melissa", "George", "Deborah", "Timothy", "Stephanie", "Ronald", "Rebecca", "Edward", "Sharon",
    "Jason", "Laura", "Jeffrey", "Cynthia", "Ryan", "Kathleen", "Jacob", "Amy", "Gary", "Angela"};

// Last names for people. They are also used where a person is named "last, first", which is the
// form the conflict records below use.
inline constexpr std::array<string_view, 120> lastNames{
    "Smith", "Johnson", "Williams", "Brown", "Jones", "Garcia", "Miller", "Davis", "Rodriguez",
    "Martinez", "Hernandez", "Lopez", "Gonzalez", "Wilson", "Anderson", "Thomas", "Taylor", "Moore",
    "Jackson", "Martin", "Lee", "Perez", "Thompson", "White", "Harris", "Sanchez", "Clark",
    "Ramirez", "Lewis", "Robinson", "Walker", "Young", "Allen", "King", "Wright", "Scott", "Torres",
    "Nguyen", "Hill", "Flores", "Green", "Adams", "Nelson", "Baker", "Hall", "Rivera", "Campbell",
    "Mitchell", "Carter", "Roberts", "Gomez", "Phillips", "Evans", "Turner", "Diaz", "Parker",
    "Cruz", "Edwards", "Collins", "Reyes", "Stewart", "Morris", "Morales", "Murphy", "Cook",
    "Rogers", "Gutierrez", "Ortiz", "Morgan", "Cooper", "Peterson", "Bailey", "Reed", "Kelly",
    "Howard", "Ramos", "Kim", "Cox", "Ward", "Richardson", "Watson", "Brooks", "Chavez", "Wood",
    "James", "Bennett", "Gray", "Mendoza", "Ruiz", "Hughes", "Price", "Alvarez", "Castillo",
    "Sanders", "Patel", "Myers", "Long", "Ross", "Foster", "Jimenez", "Powell", "Jenkins", "Perry",
    "Russell", "Sullivan", "Bell", "Coleman", "Butler", "Henderson", "Barnes", "Gonzales", "Fisher",
    "Vasquez", "Simmons", "Romero", "Jordan", "Patterson", "Alexander", "Hamilton", "Graham"};

// Leading words of organisation names, to be combined with orgKinds and orgSuffixes. 40 words × 20
// kinds × 6 suffixes allow 4,800 distinct names, far fewer than the 100,000 clients of kLarge, so
// generated names repeat.
inline constexpr std::array<string_view, 40> orgWords{
    "Summit", "Pinnacle", "Riverside", "Lakeshore", "Northgate", "Evergreen", "Cardinal", "Granite",
    "Bluewater", "Keystone", "Ironwood", "Redstone", "Silverline", "Westfield", "Oakmont",
    "Harborview", "Crescent", "Liberty", "Sterling", "Frontier", "Meadowbrook", "Prairie", "Beacon",
    "Highland", "Cobalt", "Vantage", "Union", "Heritage", "Sentinel", "Atlas", "Magnolia",
    "Copperfield", "Brookside", "Clearwater", "Falcon", "Juniper", "Lighthouse", "Midway",
    "Northstar", "Parkway"};

// The line of business in an organisation name; some entries are two words ("Health Partners",
// "Dental Associates").
inline constexpr std::array<string_view, 20> orgKinds{
    "Manufacturing", "Logistics", "Health Partners", "Realty", "Construction", "Foods", "Energy",
    "Capital", "Insurance", "Software", "Medical Group", "Properties", "Transport", "Holdings",
    "Development", "Dental Associates", "Hospitality", "Printing", "Steel", "Farms"};

// Legal-form endings. "Group, Inc." carries its own comma, so code that splits a name at commas
// meets one inside the suffix.
inline constexpr std::array<string_view, 6> orgSuffixes{"Inc.", "LLC", "Corp.", "LP", "Co.",
                                                        "Group, Inc."};

// Street names only, without numbers.
inline constexpr std::array<string_view, 32> streets{
    "Main Street", "Oak Avenue", "Lake Shore Drive", "Michigan Avenue", "Elm Street",
    "Washington Boulevard", "Park Avenue", "Maple Drive", "Cedar Lane", "Market Street",
    "Madison Avenue", "Jefferson Street", "State Street", "Wacker Drive", "Clark Street",
    "Grand Avenue", "Lincoln Way", "Broadway", "Harrison Street", "Franklin Road", "Monroe Street",
    "Adams Street", "Pine Street", "Walnut Street", "River Road", "Church Street", "Chestnut Street",
    "Spring Street", "Highland Avenue", "Center Street", "Hillside Drive", "Sunset Boulevard"};

// A city with the pieces needed to build an address and a telephone number.
struct City {
    string_view name;
    string_view state;
    // Only the first three digits are stored; the rest of a ZIP code has to be made up.
    string_view zip3; // first three digits of its ZIP codes
    // Three digits. Several cities share one: 815 for Rockford and Joliet, 847 for Evanston and
    // Schaumburg, 630 for Naperville and Aurora.
    string_view area; // telephone area code
};

// The cities an address may be in. Neither zip3 nor area is unique (Naperville and Aurora share
// both 605 and 630), so a city can be named only by its position or its name.
inline constexpr std::array<City, 24> cities{{
    {"Chicago", "IL", "606", "312"},      {"Evanston", "IL", "602", "847"},
    {"Oak Park", "IL", "603", "708"},     {"Naperville", "IL", "605", "630"},
    {"Milwaukee", "WI", "532", "414"},    {"Madison", "WI", "537", "608"},
    {"Indianapolis", "IN", "462", "317"}, {"Detroit", "MI", "482", "313"},
    {"Ann Arbor", "MI", "481", "734"},    {"Columbus", "OH", "432", "614"},
    {"Cleveland", "OH", "441", "216"},    {"St. Louis", "MO", "631", "314"},
    {"Minneapolis", "MN", "554", "612"},  {"Des Moines", "IA", "503", "515"},
    {"Springfield", "IL", "627", "217"},  {"Rockford", "IL", "611", "815"},
    {"Peoria", "IL", "616", "309"},       {"Gary", "IN", "464", "219"},
    {"Toledo", "OH", "436", "419"},       {"Grand Rapids", "MI", "495", "616"},
    {"Green Bay", "WI", "543", "920"},     {"Joliet", "IL", "604", "815"},
    {"Schaumburg", "IL", "601", "847"},   {"Aurora", "IL", "605", "630"},
}};

// Matter descriptions: "%c" stands for the client, "%p" for another party.
inline constexpr std::array<string_view, 24> matterTemplates{
    "%c v. %p", "%p v. %c", "%c adv. %p", "%c - general corporate matters",
    "%c - employment advice", "%c - commercial lease review", "%c - trademark registration",
    "%c - tax planning", "%c - loan documentation", "%c - real estate closing",
    "%c - collection against %p", "%c - contract dispute with %p", "%c - zoning variance",
    "%c - acquisition of %p", "%c - estate plan", "Estate of %p", "%c - dissolution of marriage",
    "%c - workers compensation claim", "%c - coverage opinion, %p claim",
    "%c - regulatory compliance", "%c - patent prosecution", "%c - bankruptcy claim, %p",
    "%c - wage and hour audit", "%c - construction lien, %p"};

// Departments (2 characters) and employee classes (2 characters).
struct Code {
    // Two characters in both tables that use Code.
    string_view code;
    // Longer text ("Intellectual Property" is 21 characters); it is not cut to any width here.
    string_view description;
};

// Employee::dept and Case::dept are indexes into this array, and Firm sizes deptTimekeepers and
// its partner lists by its length. Reordering the entries therefore changes which department every
// existing index names.
inline constexpr std::array<Code, 9> departments{{
    {"LT", "Litigation"},        {"CO", "Corporate"},       {"RE", "Real Estate"},
    {"TX", "Tax"},               {"FA", "Family Law"},      {"EP", "Estate Planning"},
    {"IP", "Intellectual Property"}, {"WC", "Workers Compensation"}, {"BK", "Bankruptcy"},
}};

// Employee::cls indexes this array, so the order matters in the same way as for departments. "PA"
// is the partner class.
inline constexpr std::array<Code, 6> classes{{
    {"PA", "Partner"}, {"OC", "Of Counsel"}, {"AS", "Associate"},
    {"PL", "Paralegal"}, {"LC", "Law Clerk"}, {"SC", "Secretary"},
}};

// Code-table entries: transaction-type letter, code, statement group, description.
struct TableEntry {
    char trType;
    // Two characters for grouping codes, three for narrative codes, four for task, activity and
    // expense codes.
    string_view code;
    // A digit in the grouping and task tables; blank for the X grouping entries and throughout the
    // narrative, activity and expense tables.
    char stmtGroup;
    // Narrative descriptions are phrases meant to be run together, so several end in "of" or
    // "regarding".
    string_view description;
};

// Grouping codes ("G"): F fee, D direct cost, I indirect cost, T trust, X every type.
// "TR" exists for fees (travel time) and for direct costs (travel expenses).
inline constexpr std::array<TableEntry, 29> groupingCodes{{
    {'F', "L1", '1', "Case assessment, development and administration"},
    {'F', "L2", '1', "Pre-trial pleadings and motions"},
    {'F', "L3", '1', "Discovery"},
    {'F', "L4", '1', "Trial preparation and trial"},
    {'F', "L5", '1', "Appeal"},
    {'F', "CN", '2', "Client conferences"},
    {'F', "RS", '2', "Legal research"},
    {'F', "TR", '2', "Travel time"},
    {'F', "FF", '3', "Flat fee engagement"},
    {'F', "DR", '2', "Document review"},
    {'D', "CF", '4', "Court filing fees"},
    {'D', "TR", '4', "Travel expenses"},
    {'D', "DP", '4', "Deposition transcripts"},
    {'D', "EX", '4', "Expert witness fees"},
    {'D', "PC", '4', "Outside photocopying"},
    {'D', "CR", '4', "Courier and messenger"},
    {'I', "CP", '5', "In-house photocopies"},
    {'I', "LD", '5', "Long distance telephone"},
    {'I', "FX", '5', "Facsimile"},
    {'I', "PO", '5', "Postage"},
    {'T', "RT", '6', "Retainer deposit"},
    {'T', "SE", '6', "Settlement proceeds"},
    {'T', "ES", '6', "Escrow"},
    {'X', "GN", ' ', "General"},
    {'X', "MS", ' ', "Miscellaneous"},
    {'F', "MD", '1', "Mediation"},
    {'F', "PL", '1', "Planning and drafting"},
    {'D', "FL", '4', "Filing and recording fees"},
    {'I', "WP", '5', "Word processing"},
}};

// Narrative codes ("N", three characters).
inline constexpr std::array<TableEntry, 14> narrativeCodes{{
    {'X', "CLT", ' ', "Telephone conference with client regarding"},
    {'X', "RVW", ' ', "Review and analysis of"},
    {'X', "DFT", ' ', "Draft and revise"},
    {'X', "COR", ' ', "Correspondence with opposing counsel regarding"},
    {'X', "MTG", ' ', "Meeting with client to discuss"},
    {'F', "RES", ' ', "Legal research regarding"},
    {'F', "PRP", ' ', "Prepare for and attend"},
    {'F', "DEP", ' ', "deposition of"},
    {'X', "MSJ", ' ', "motion for summary judgment"},
    {'X', "LSE", ' ', "lease agreement"},
    {'X', "STL", ' ', "settlement negotiations"},
    {'F', "HRG", ' ', "Attend hearing on"},
    {'X', "EML", ' ', "E-mail exchange with client regarding"},
    {'D', "CPY", ' ', "Photocopies of documents produced in discovery"},
}};

// Electronic-billing task ("T"), activity ("K") and expense ("E") codes.
inline constexpr std::array<TableEntry, 12> taskCodes{{
    {'F', "L110", '1', "Fact Investigation/Development"},
    {'F', "L120", '1', "Analysis/Strategy"},
    {'F', "L130", '1', "Experts/Consultants"},
    {'F', "L140", '1', "Document/File Management"},
    {'F', "L160", '1', "Settlement/Non-Binding ADR"},
    {'F', "L210", '2', "Pleadings"},
    {'F', "L230", '2', "Court Mandated Conferences"},
    {'F', "L310", '3', "Written Discovery"},
    {'F', "L320", '3', "Document Production"},
    {'F', "L330", '3', "Depositions"},
    {'F', "L410", '4', "Fact Witnesses"},
    {'F', "L510", '5', "Appellate Motions and Submissions"},
}};

// Activity codes apply to fees only, and none has a statement group.
inline constexpr std::array<TableEntry, 11> activityCodes{{
    {'F', "A101", ' ', "Plan and prepare for"},
    {'F', "A102", ' ', "Research"},
    {'F', "A103", ' ', "Draft/revise"},
    {'F', "A104", ' ', "Review/analyze"},
    {'F', "A105", ' ', "Communicate (in firm)"},
    {'F', "A106", ' ', "Communicate (with client)"},
    {'F', "A107", ' ', "Communicate (other outside counsel)"},
    {'F', "A108", ' ', "Communicate (other external)"},
    {'F', "A109", ' ', "Appear for/attend"},
    {'F', "A110", ' ', "Manage data/files"},
    {'F', "A111", ' ', "Other"},
}};

// Each expense code is typed to match the grouping table. In-house items (copying, facsimile,
// telephone, postage) are 'I'; paid-out items are 'D', as outside photocopying and travel expenses
// are there.
inline constexpr std::array<TableEntry, 12> expenseCodes{{
    {'I', "E101", ' ', "Copying"},
    {'D', "E102", ' ', "Outside printing"},
    {'I', "E104", ' ', "Facsimile"},
    {'I', "E105", ' ', "Telephone"},
    {'D', "E106", ' ', "Online research"},
    {'D', "E107", ' ', "Delivery services/messengers"},
    {'I', "E108", ' ', "Postage"},
    {'D', "E109", ' ', "Local travel"},
    {'D', "E110", ' ', "Out-of-town travel"},
    {'D', "E112", ' ', "Court fees"},
    {'D', "E115", ' ', "Deposition transcripts"},
    {'D', "E124", ' ', "Other"},
}};

// Calendar items.
// Narrative codes in some, which the reminders expand ("+PRP +DEP plaintiff" reads
// "Prepare for and attend deposition of plaintiff").
inline constexpr std::array<string_view, 10> appointments{
    "+PRP +DEP plaintiff", "+HRG motion to compel", "Status conference",
    "Mediation session", "Client meeting - review draft agreement", "Closing",
    "Settlement conference", "Pre-trial conference", "Filing deadline - response brief",
    "Board meeting"};

// Places of calendar items. Some are courts and some offices, independent of which appointment
// text they are paired with.
inline constexpr std::array<string_view, 6> places{
    "Daley Center, Courtroom 2302", "Conference Room A", "U.S. District Court, Room 1941",
    "Client's offices", "Arbitration Services, Suite 400", "Recorder of Deeds"};

// Free-text matter notes. Several ("report monthly against phases", "task and activity code",
// "Retainer ... minimum") speak of features Case carries: phases, e-billing requirement and
// retainerMin.
inline constexpr std::array<string_view, 8> noteTexts{
    "Client prefers e-mail; copy general counsel on all letters.",
    "Conflict check cleared with opposing party and insurer.",
    "Budget approved by client; report monthly against phases.",
    "Do not bill travel time per engagement letter.",
    "Opposing counsel changed firms; update service list.",
    "Statute of limitations reviewed; calendar all response dates.",
    "Client requested invoices broken down by task and activity code.",
    "Retainer to be replenished when balance falls below minimum."};

// Parties of the cast's matters (CaseAddr.lf), Latin-1 as the host stores them.
struct Party {
    // Only 'O' and 'R' occur among the cast's parties.
    char type;
    // Latin-1 bytes. Where an escape is followed by a letter that is also a hex digit, the literal
    // is split ("\xf1" "ez") so the escape ends where intended; as a single literal the 'e' would
    // be read as part of the escape.
    string_view name, second, street, city;
};
// A fixed set of six parties, with names, second lines, streets and cities. The non-ASCII names
// test the host's single-byte text; Frankfurt and Paris give addresses outside the cities table.
inline constexpr std::array<Party, 6> parties{{
    {'O', "Jos\xe9 N\xfa\xf1" "ez", "Opposing party", "1400 W. Cermak Rd.", "Chicago"},
    {'O', "M\xfcller Holdings GmbH", "c/o Stefan M\xfcller", "Kaiserstra\xdf" "e 12", "Frankfurt"},
    {'R', "Smith, John A.", "Guarantor", "55 E. Monroe St.", "Chicago"},
    {'O', "Fran\xe7oise L\xe9vesque", "", "8 Rue de Rivoli", "Paris"},
    {'R', "Bront\xeb" " Trust", "Trustee: Anne Bront\xeb", "12 Haworth Lane", "Evanston"},
    {'O', "Parkside Development LLC", "Seller", "900 N. Michigan Ave.", "Chicago"},
}};

// Records of the host's conflict file (Conflict.lc): free text after the record number.
inline constexpr std::array<string_view, 5> conflictRecords{
    "ADVERSE  N\xfa\xf1" "ez, Jos\xe9         Jones v. Nunez - former client of opposing counsel",
    "ADVERSE  Smith, Jane                 Acme supply dispute 2019",
    "RELATED  Dvo\xf8\xe1k, Anton\xedn          Director, Parkside Development LLC",
    "ADVERSE  O'Brien, Siobh\xe1n            Walsh estate - contested will",
    "RELATED  M\xfcller, Stefan              Managing director, M\xfcller Holdings GmbH",
};

} // namespace qvw::qvwhost::names
