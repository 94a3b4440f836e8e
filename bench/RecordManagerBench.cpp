// Speed of the record manager beside the same work done with plain SQLite statements on
// the same rows, so the layer's cost shows as a ratio.
//
// Data: 300,000 records of 439 bytes (the case file's length) with the autoincrement key 0
// and a unique 14-byte key 1 (client code left-justified in 7, case suffix right-justified
// in 7: 30,000 clients of 10 cases), inserted in shuffled order. Built once per run in a
// temporary folder, as a record file of the usual page size and one of 16 KB pages (the
// benchmarks with an argument take the page size, 0 for the usual one). The plain reference is a table (auto INTEGER PRIMARY KEY, k BLOB, rec
// BLOB) with a unique index on k, default SQLite settings, each statement its own
// transaction.
#include "recman/RecordManager.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using qvw::recman::Bytes;
using qvw::recman::RecordFile;
namespace rm = qvw::recman;

constexpr int kRecords = 300000;
constexpr int kCasesPerClient = 10;
constexpr int kLength = 439;

// For every client below 900,000 the code is already seven characters ("C" plus six digits), so
// the resize leaves it alone. For example, client 42 gives "C100042"; the resize would only cut a
// longer code.
std::string clientCode(int client)
{
    std::string c = "C" + std::to_string(100000 + client);
    c.resize(7, ' ');
    return c;
}

// Record i belongs to client i / 10 and carries case suffix i % 10 + 1, right-justified in 7
// bytes. For example, i = 123 gives "C100012" + six spaces + "4", 14 bytes in all. So each
// client's ten keys sit together in key order.
std::string caseKey(int i)
{
    std::string suffix = std::to_string(i % kCasesPerClient + 1);
    return clientCode(i / kCasesPerClient) + std::string(7 - suffix.size(), ' ') + suffix;
}

// Lays out one 439-byte record. Bytes 0–3 are zeros, under segment 0. The 14-byte key is at offset
// 4, where segment 1 reads it. The text "Description of case i" starts at offset 41, which the
// file-order scan tests. The rest is spaces. The three replaced ranges don't overlap, so their
// order doesn't matter.
Bytes caseRecord(const std::string& key, int i)
{
    Bytes r(kLength, ' ');
    r.replace(4, 14, key);
    const std::string text = "Description of case " + std::to_string(i);
    r.replace(41, text.size(), text);
    r.replace(0, 4, std::string(4, '\0'));
    return r;
}

rm::FileDefinition caseDefinition(int pageSize = 0)
{
    rm::FileDefinition def;
    def.recordLength = kLength;
    // The second and third numbers of each segment match the record layout counted from 1: 4 bytes
    // at offset 0 and 14 bytes at offset 4.
    def.segments = {{0, 1, 4, false, false, true}, {1, 5, 14, false, false, false}};
    // 0 keeps the engine's usual page size; openRecman expects that to read back as 4096.
    def.pageSize = pageSize;
    return def;
}

constexpr int kLargePageSize = 16384;

// Throws with `what` as the message, so a failed setup step stops the run and names the step.
void check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(what);
}

void exec(sqlite3* db, const char* sql)
{
    // sqlite3_exec runs every statement in `sql` in turn, so one call can create the table, the
    // index and open a transaction.
    check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql);
}

// The shared data set, built on first use and removed at exit.
struct DataSet {
    std::filesystem::path folder;
    std::string recmanPath;      // the usual page size
    std::string recmanLargePath; // kLargePageSize
    std::string sqlitePath;
    std::vector<std::string> randomKeys;    // existing keys in random order
    std::vector<std::string> randomClients; // existing client codes in random order

    // Builds the three stores from one shuffled order. Both record files and the SQLite table
    // therefore get identical rows in the same sequence, and the page sizes and engines are
    // compared on equal input.
    DataSet()
    {
        char pattern[] = "/tmp/qvw-bench-XXXXXX";
        // mkdtemp writes the unique folder name back into `pattern`, which is why it is a writable
        // array.
        check(::mkdtemp(pattern) != nullptr, "mkdtemp");
        folder = pattern;
        recmanPath = (folder / "YCase.lf").string();
        recmanLargePath = (folder / "YCase16k.lf").string();
        sqlitePath = (folder / "plain.db").string();

        std::vector<int> order(kRecords);
        std::iota(order.begin(), order.end(), 0);
        // The fixed seed gives the same insert order and the same lookup keys on every run, so
        // figures from separate runs compare.
        std::mt19937 gen(42);
        std::shuffle(order.begin(), order.end(), gen);

        for (const auto& [path, pageSize] : {std::pair{recmanPath, 0}, std::pair{recmanLargePath, kLargePageSize}}) {
            check(rm::engine().create(path, caseDefinition(pageSize), false) == rm::Ok, "create");
            std::unique_ptr<RecordFile> f;
            check(rm::engine().open(path, f) == rm::Ok, "open");
            // One transaction around the whole load of 300,000 inserts, matching the single
            // BEGIN…COMMIT used for the SQLite table.
            check(f->beginTransaction() == rm::Ok, "begin");
            for (int i : order) {
                Bytes r = caseRecord(caseKey(i), i);
                check(f->insert(r) == rm::Ok, "insert");
            }
            check(f->endTransaction() == rm::Ok, "commit");
        }

        sqlite3* db = nullptr;
        check(sqlite3_open(sqlitePath.c_str(), &db) == SQLITE_OK, "sqlite open");
        // The string ends with BEGIN, so every insert below runs inside one transaction until the
        // COMMIT after the loop.
        exec(db, "CREATE TABLE t(auto INTEGER PRIMARY KEY, k BLOB NOT NULL, rec BLOB NOT NULL);"
                 "CREATE UNIQUE INDEX t_k ON t(k); BEGIN");
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO t(k, rec) VALUES(?1, ?2)", -1, &ins, nullptr);
        for (int i : order) {
            const std::string k = caseKey(i);
            const Bytes r = caseRecord(k, i);
            // SQLITE_TRANSIENT makes SQLite take its own copy, needed because `k` and `r` are
            // destroyed at the end of each pass.
            sqlite3_bind_blob(ins, 1, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
            sqlite3_bind_blob(ins, 2, r.data(), static_cast<int>(r.size()), SQLITE_TRANSIENT);
            check(sqlite3_step(ins) == SQLITE_DONE, "sqlite insert");
            // Reset makes the prepared insert runnable again for the next row; the new binds
            // replace the old values.
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        exec(db, "COMMIT");
        sqlite3_close(db);

        // The same generator shuffles again, so the lookup order differs from the insert order.
        // The first 100,000 positions give distinct keys. The first 10,000 give client codes that
        // may repeat, since ten positions share a client.
        std::shuffle(order.begin(), order.end(), gen);
        for (int i = 0; i < 100000; ++i)
            randomKeys.push_back(caseKey(order[static_cast<std::size_t>(i)]));
        for (int i = 0; i < 10000; ++i)
            randomClients.push_back(clientCode(order[static_cast<std::size_t>(i)] / kCasesPerClient));
    }
    // Uses the error_code overload so a failed removal at exit is ignored instead of throwing from
    // a destructor.
    ~DataSet()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

// The function-local static builds the data set on the first call from any benchmark, and destroys
// it, removing the folder, at program exit.
DataSet& data()
{
    static DataSet d;
    return d;
}

std::unique_ptr<RecordFile> openRecman(int pageSize = 0)
{
    std::unique_ptr<RecordFile> f;
    // Page size 0 selects the file of the usual page size, and any other value selects the 16 KB
    // file. The second check confirms the page size the opened file reports.
    check(rm::engine().open(pageSize == 0 ? data().recmanPath : data().recmanLargePath, f) == rm::Ok, "open");
    check(f->definition().pageSize == (pageSize == 0 ? 4096 : pageSize), "page size");
    return f;
}

// Owns one SQLite connection for a benchmark's lifetime. Each benchmark finalizes its statement
// before this destructor closes the handle, because sqlite3_close refuses to close a connection
// with unfinalized statements.
struct PlainDb {
    sqlite3* db = nullptr;
    explicit PlainDb(const std::string& path) { check(sqlite3_open(path.c_str(), &db) == SQLITE_OK, "open"); }
    ~PlainDb() { sqlite3_close(db); }
    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        check(sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK, sql);
        return s;
    }
};

// Copies a row the way a record read does.
void takeRow(sqlite3_stmt* s, Bytes& out)
{
    // Column 2 is `rec`. Its bytes are copied into `out`, so the SQLite side pays for the same
    // copy as a record read.
    out.assign(static_cast<const char*>(sqlite3_column_blob(s, 2)), static_cast<std::size_t>(sqlite3_column_bytes(s, 2)));
}

// ---- get equal ----------------------------------------------------------------------------

void BM_GetEqual_Recman(benchmark::State& state)
{
    // The benchmark argument is the page size: 0 or kLargePageSize.
    auto f = openRecman(static_cast<int>(state.range(0)));
    const auto& keys = data().randomKeys;
    Bytes r;
    std::size_t i = 0;
    for (auto _ : state) {
        // Cycles through the 100,000 shuffled keys by key 1. Index 100,000 wraps back to the first
        // key.
        if (f->getEqual(1, keys[i++ % keys.size()], r) != rm::Ok)
            state.SkipWithError("not found");
        benchmark::DoNotOptimize(r.data());
    }
}
BENCHMARK(BM_GetEqual_Recman)->Arg(0)->Arg(kLargePageSize);

void BM_GetEqual_Sqlite(benchmark::State& state)
{
    PlainDb p(data().sqlitePath);
    sqlite3_stmt* s = p.prepare("SELECT auto, k, rec FROM t WHERE k = ?1");
    const auto& keys = data().randomKeys;
    Bytes r;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& k = keys[i++ % keys.size()];
        // SQLITE_STATIC is enough here: the key lives in the shared vector for the whole run.
        sqlite3_bind_blob(s, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
        if (sqlite3_step(s) != SQLITE_ROW)
            state.SkipWithError("not found");
        takeRow(s, r);
        sqlite3_reset(s);
        benchmark::DoNotOptimize(r.data());
    }
    sqlite3_finalize(s);
}
BENCHMARK(BM_GetEqual_Sqlite);

// ---- full scan along the key --------------------------------------------------------------

void BM_Scan_Recman(benchmark::State& state)
{
    auto f = openRecman(static_cast<int>(state.range(0)));
    Bytes r;
    // Positions on the lowest key 1. Each timed iteration then reads one record in key order, and
    // getFirst restarts at the beginning when getNext runs off the end.
    check(f->getFirst(1, r) == rm::Ok, "first");
    for (auto _ : state) {
        if (f->getNext(r) != rm::Ok)
            f->getFirst(1, r);
        benchmark::DoNotOptimize(r.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Scan_Recman)->Arg(0)->Arg(kLargePageSize);

// ---- one pass over every record in file order, as a search by criteria reads ---------------

void BM_ScanFileOrder_Recman(benchmark::State& state)
{
    auto f = openRecman(static_cast<int>(state.range(0)));
    std::int64_t matches = 0;
    for (auto _ : state) {
        // The callback returns true to keep the scan going. Byte 41 is the "D" of "Description"
        // that caseRecord writes into every record, so each record read counts as a match.
        const int st = f->scan([&](std::string_view r) {
            matches += r[41] == 'D';
            return true;
        });
        if (st != rm::Ok)
            state.SkipWithError("scan failed");
    }
    benchmark::DoNotOptimize(matches);
    // One iteration visits all 300,000 records, so items are iterations times kRecords.
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ScanFileOrder_Recman)->Arg(0)->Arg(kLargePageSize)->Unit(benchmark::kMillisecond);

void BM_Scan_SqliteOneStatement(benchmark::State& state)
{
    PlainDb p(data().sqlitePath);
    sqlite3_stmt* s = p.prepare("SELECT auto, k, rec FROM t ORDER BY k");
    Bytes r;
    for (auto _ : state) {
        // One statement is stepped across all iterations, one row each. At the end of the result
        // set, reset and step restart it from the first key.
        if (sqlite3_step(s) != SQLITE_ROW) {
            sqlite3_reset(s);
            sqlite3_step(s);
        }
        takeRow(s, r);
        benchmark::DoNotOptimize(r.data());
    }
    sqlite3_finalize(s);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Scan_SqliteOneStatement);

void BM_Scan_SqliteSeekPerRecord(benchmark::State& state)
{
    PlainDb p(data().sqlitePath);
    // A fresh indexed seek for each record, from the last key read. An empty `last` binds a
    // zero-length blob, which sorts below every key, so the first row comes back. After the last
    // row, `last` is cleared and the walk begins again.
    sqlite3_stmt* s = p.prepare("SELECT auto, k, rec FROM t WHERE k > ?1 ORDER BY k LIMIT 1");
    Bytes r;
    std::string last;
    for (auto _ : state) {
        sqlite3_bind_blob(s, 1, last.data(), static_cast<int>(last.size()), SQLITE_STATIC);
        if (sqlite3_step(s) != SQLITE_ROW) {
            last.clear();
        } else {
            takeRow(s, r);
            last.assign(static_cast<const char*>(sqlite3_column_blob(s, 1)), static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
        }
        sqlite3_reset(s);
        benchmark::DoNotOptimize(r.data());
    }
    sqlite3_finalize(s);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Scan_SqliteSeekPerRecord);

// ---- range by key prefix (one client's cases) -------------------------------------------

void BM_PrefixRange_Recman(benchmark::State& state)
{
    auto f = openRecman();
    const auto& clients = data().randomClients;
    Bytes r;
    std::size_t i = 0;
    std::int64_t read = 0;
    for (auto _ : state) {
        const std::string& client = clients[i++ % clients.size()];
        // Seeks to the first key not below the 7-byte client code, then reads on while record
        // bytes 4–10 still equal that code. With ten cases per client, that is about ten records
        // per iteration.
        for (int st = f->getByKey(1, rm::Search::GreaterOrEqual, client, r);
             st == rm::Ok && r.compare(4, client.size(), client) == 0; st = f->getNext(r))
            ++read;
    }
    // Items are records actually read, not iterations.
    state.SetItemsProcessed(read);
}
BENCHMARK(BM_PrefixRange_Recman);

void BM_PrefixRange_Sqlite(benchmark::State& state)
{
    PlainDb p(data().sqlitePath);
    sqlite3_stmt* s = p.prepare("SELECT auto, k, rec FROM t WHERE k >= ?1 ORDER BY k");
    const auto& clients = data().randomClients;
    Bytes r;
    std::size_t i = 0;
    std::int64_t read = 0;
    for (auto _ : state) {
        const std::string& client = clients[i++ % clients.size()];
        sqlite3_bind_blob(s, 1, client.data(), static_cast<int>(client.size()), SQLITE_STATIC);
        while (sqlite3_step(s) == SQLITE_ROW) {
            // The length test comes first so memcmp never reads past a shorter key.
            if (sqlite3_column_bytes(s, 1) < static_cast<int>(client.size())
                || std::memcmp(sqlite3_column_blob(s, 1), client.data(), client.size()) != 0)
                break;
            takeRow(s, r);
            ++read;
        }
        // Reset also ends a result set that was left early by the break.
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    state.SetItemsProcessed(read);
}
BENCHMARK(BM_PrefixRange_Sqlite);

// ---- inserts -------------------------------------------------------------------------------

// A fresh file per benchmark run so inserts never collide with the shared data.
std::string freshPath(const char* name)
{
    // The benchmark library may call a benchmark function more than once, each call with `next`
    // back at 0. Deleting the file first keeps those keys from colliding with rows left from an
    // earlier call. The call to data() also builds the shared set before any timing.
    const std::string p = (data().folder / name).string();
    std::filesystem::remove(p);
    return p;
}

void BM_InsertInOneTransaction_Recman(benchmark::State& state)
{
    const std::string path = freshPath("insert-txn.rm");
    check(rm::engine().create(path, caseDefinition(), false) == rm::Ok, "create");
    std::unique_ptr<RecordFile> f;
    check(rm::engine().open(path, f) == rm::Ok, "open");
    // With the argument 1000, each iteration inserts 1,000 records in one transaction. `next`
    // keeps rising across iterations, so keys stay unique within the file.
    const auto n = static_cast<int>(state.range(0));
    int next = 0;
    for (auto _ : state) {
        f->beginTransaction();
        for (int j = 0; j < n; ++j, ++next) {
            Bytes r = caseRecord(caseKey(next), next);
            if (f->insert(r) != rm::Ok)
                state.SkipWithError("insert");
        }
        f->endTransaction();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_InsertInOneTransaction_Recman)->Arg(1000)->UseRealTime();

void BM_InsertInOneTransaction_Sqlite(benchmark::State& state)
{
    const std::string path = freshPath("insert-txn.db");
    PlainDb p(path);
    exec(p.db, "CREATE TABLE t(auto INTEGER PRIMARY KEY, k BLOB NOT NULL, rec BLOB NOT NULL);"
               "CREATE UNIQUE INDEX t_k ON t(k)");
    sqlite3_stmt* s = p.prepare("INSERT INTO t(k, rec) VALUES(?1, ?2)");
    const auto n = static_cast<int>(state.range(0));
    int next = 0;
    for (auto _ : state) {
        exec(p.db, "BEGIN");
        for (int j = 0; j < n; ++j, ++next) {
            const std::string k = caseKey(next);
            const Bytes r = caseRecord(k, next);
            // SQLITE_STATIC holds because `k` and `r` live until after the step and reset of the
            // same pass.
            sqlite3_bind_blob(s, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
            sqlite3_bind_blob(s, 2, r.data(), static_cast<int>(r.size()), SQLITE_STATIC);
            if (sqlite3_step(s) != SQLITE_DONE)
                state.SkipWithError("insert");
            sqlite3_reset(s);
        }
        exec(p.db, "COMMIT");
    }
    sqlite3_finalize(s);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_InsertInOneTransaction_Sqlite)->Arg(1000)->UseRealTime();

// No transaction is opened, so each insert commits on its own, like the SQLite autocommit below.
// Real time is measured because waiting on the disk is not CPU time.
void BM_InsertDurable_Recman(benchmark::State& state)
{
    const std::string path = freshPath("insert-each.rm");
    check(rm::engine().create(path, caseDefinition(), false) == rm::Ok, "create");
    std::unique_ptr<RecordFile> f;
    check(rm::engine().open(path, f) == rm::Ok, "open");
    int next = 0;
    for (auto _ : state) {
        Bytes r = caseRecord(caseKey(next), next);
        ++next;
        if (f->insert(r) != rm::Ok)
            state.SkipWithError("insert");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InsertDurable_Recman)->UseRealTime();

void BM_InsertDurable_Sqlite(benchmark::State& state)
{
    const std::string path = freshPath("insert-each.db");
    PlainDb p(path);
    exec(p.db, "CREATE TABLE t(auto INTEGER PRIMARY KEY, k BLOB NOT NULL, rec BLOB NOT NULL);"
               "CREATE UNIQUE INDEX t_k ON t(k)");
    sqlite3_stmt* s = p.prepare("INSERT INTO t(k, rec) VALUES(?1, ?2)");
    int next = 0;
    for (auto _ : state) {
        const std::string k = caseKey(next);
        const Bytes r = caseRecord(k, next);
        ++next;
        sqlite3_bind_blob(s, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
        sqlite3_bind_blob(s, 2, r.data(), static_cast<int>(r.size()), SQLITE_STATIC);
        if (sqlite3_step(s) != SQLITE_DONE)
            state.SkipWithError("insert");
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InsertDurable_Sqlite)->UseRealTime();

// ---- open and close -------------------------------------------------------------------------

void BM_OpenClose_Recman(benchmark::State& state)
{
    // Building the data set here keeps that one-time work out of the timed loop.
    data();
    for (auto _ : state) {
        // The unique_ptr is destroyed at the end of each iteration, so both the open and the close
        // are timed.
        auto f = openRecman();
        benchmark::DoNotOptimize(f.get());
    }
}
BENCHMARK(BM_OpenClose_Recman)->UseRealTime();

void BM_OpenClose_Sqlite(benchmark::State& state)
{
    data();
    for (auto _ : state) {
        // Opening reads nothing; a prepared statement makes SQLite read the schema, as a
        // program that opens a file to use it does.
        PlainDb p(data().sqlitePath);
        // Preparing alone makes SQLite read the schema. Finalizing straight away lets PlainDb's
        // destructor close the connection.
        sqlite3_stmt* s = p.prepare("SELECT auto, k, rec FROM t WHERE k = ?1");
        sqlite3_finalize(s);
    }
}
BENCHMARK(BM_OpenClose_Sqlite)->UseRealTime();

} // namespace

// Supplies main: it parses the benchmark flags and runs every registered benchmark.
BENCHMARK_MAIN();
