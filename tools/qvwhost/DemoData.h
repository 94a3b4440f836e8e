// The demo master validation directory: a law firm's host files (clients, matters,
// timekeepers, code tables, rates, bills, fee history, phases, notes, calendar) generated
// from a fixed seed, so every run with the same size and base date writes the same
// records. Every distinction the entry rules make has records to meet it: inactive
// employees, inactive clients, closed and restricted matters, receptor, dummy, no-bill and
// frozen matters, electronic-billing requirements, every rate-key form, bills of every
// age and a credit balance, phases in hours and in dollars, phases and fee budgets used
// within and beyond their limits.
//
// Each file is written in one record-manager transaction under a temporary name and
// renamed into place when all files are complete, so a failure leaves no half-written
// directory behind.
#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

namespace qvw::qvwhost {

enum class DemoSize {
    Small, // a few dozen records of each kind, for tests and trying things out
    Large, // firm-sized: 100,000 clients, 300,000 matters, 1,000,000 history fees
};

struct DemoOptions {
    DemoSize size = DemoSize::Small;
    QDate today;             // the base of every date; invalid: defaultDemoToday()
    bool replace = false;    // replace files that already exist in the directory
};

// The base date of a run without --today.
QDate defaultDemoToday();
// The earliest and latest base dates the generator accepts: its dates reach up to 9000
// days back (hire dates) and 60 days ahead (appointments), and must stay inside the
// years 1980-2079 that file dates can hold.
QDate earliestDemoToday();
QDate latestDemoToday();

struct DemoFileCount {
    QString fileName;
    std::int64_t records = 0;
    std::int64_t milliseconds = 0; // time spent writing the file
};

struct DemoResult {
    bool ok = false;
    QString message;                  // why it failed
    std::vector<DemoFileCount> files; // what was written, in writing order
};

// Writes the demo files into `dir` (created when missing). Without options.replace an
// existing file of the set is not overwritten: the run fails before writing anything.
DemoResult writeDemo(const QString& dir, const DemoOptions& options);

} // namespace qvw::qvwhost
