// The table layer: opening by "path;RES:Name", typed fields, moving by key, ranges and
// filters, the insert/edit/post/cancel/delete cycle and the post-error event.
#include "BatchTableSupport.h"
#include "TestSupport.h"

#include "data/TitanTable.h"
#include "recman/Status.h"

#include <QFileInfo>
#include <array>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::test;

namespace {

// Each test starts from the fixture's files. openDesc writes description records and opens them on
// index 1.
class TitanTableTest : public BatchFilesTest {
protected:
    // Opens `t` on the description file with index 1 after writing `lines` (sequence,
    // suffix, text).
    void openDesc(TitanTable& t, const std::vector<std::array<const char*, 3>>& lines)
    {
        std::vector<QByteArray> recs;
        for (const auto& l : lines)
            recs.push_back(descRecord(QLatin1String(l[0]), QLatin1String(l[1]), QLatin1String(l[2])));
        insertRecords(desc, recs);
        // The path and resource name are spelled in a different case from the files on disk, which
        // open accepts.
        t.setTableName(dir + QStringLiteral("/descAB.rm;RES:RembatchD"));
        t.setIndexName(QStringLiteral("1"));
        t.open();
    }

    // Reads a field as text. Fields are looked up by name, and an unknown name throws Abort.
    QString text(TitanTable& t, const char* field) { return t.field(QLatin1String(field)).asString(); }
};

} // namespace

TEST_F(TitanTableTest, OpensWithTheResourceAndFileNamesInAnyCase)
{
    const struct {
        const char* name;
        const char* tableName;
        int fields;
        const char* file; // the file's own spelling on disk
    } rows[] = {
        {"as the batch opens it", "/trinAB.rm;RES:Rembatch", 27, "TrinAB.rm"},
        {"resource in capitals", "/TRINAB.RM;RES:REMBATCH", 27, "TrinAB.rm"},
        {"mixed case", "/tRiNaB.Rm;res:rEmBaTcH", 27, "TrinAB.rm"},
        {"descriptions", "/DESCab.rm;RES:rembatchd", 4, "DescAB.rm"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TitanTable t(QStringLiteral("T"));
        // Both the file part and the resource part may be in any case. The table resolves the path
        // to the file's own spelling on disk, which filePath reports.
        t.setTableName(dir + QLatin1String(row.tableName));
        ASSERT_NO_THROW(t.open());
        EXPECT_EQ(t.state(), TableState::Browse);
        // The field count comes from the resource: 27 for REMBATCH and 4 for REMBATCHD.
        EXPECT_EQ(static_cast<int>(t.fields().size()), row.fields);
        EXPECT_TRUE(t.isEmpty());
        EXPECT_EQ(QFileInfo(t.filePath()).fileName(), QLatin1String(row.file));
    }
}

TEST_F(TitanTableTest, OpenFailuresSayWhyAndLeaveTheTableClosed)
{
    // This file's records are 90 bytes, one short of the 91 that REMBATCHD needs, so opening it
    // with that resource must fail with a mismatch.
    createFile(dir + QStringLiteral("/short.rm"), recman::FileDefinition{90, false, {{0, 1, 4, false, false, true}}});
    const struct {
        const char* name;
        QString tableName;
        const char* says;
    } rows[] = {
        {"no resource", dir + QStringLiteral("/trinAB.rm"), "names no table definition"},
        {"unknown resource", dir + QStringLiteral("/trinAB.rm;RES:Rembatch2"), "is not part of this program"},
        {"missing file", dir + QStringLiteral("/trinZZ.rm;RES:Rembatch"), "Btrieve status 12."},
        {"record of another length", dir + QStringLiteral("/short.rm;RES:RembatchD"), "does not match"},
        {"index the file lacks", dir + QStringLiteral("/trinAB.rm;RES:Rembatch"), "index 5 is not defined"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TitanTable t(QStringLiteral("Batch_"));
        t.setTableName(row.tableName);
        // Only this row names an index, and it is one the transaction file does not define.
        if (QLatin1String(row.name) == QLatin1String("index the file lacks"))
            t.setIndexName(QStringLiteral("5"));
        // Each failure must arrive as an Abort whose message gives the reason. An open that
        // returns normally counts as a failure of the test.
        try {
            t.open();
            ADD_FAILURE() << "opened";
        } catch (const Abort& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(row.says))) << e.message().toStdString();
        }
        // After any failed open, the table is inactive and its state is Inactive.
        EXPECT_FALSE(t.active());
        EXPECT_EQ(t.state(), TableState::Inactive);
    }
}

TEST_F(TitanTableTest, TypedFieldsWriteTheRecordBytes)
{
    TitanTable t(QStringLiteral("Batch_"));
    t.setTableName(dir + QStringLiteral("/trinAB.rm;RES:Rembatch"));
    t.open();
    // Insert starts a blank record in Insert state. Nothing reaches the file until post.
    t.insert();
    EXPECT_EQ(t.state(), TableState::Insert);
    // A new record: texts blank, numbers zero, the record-manager date null.
    EXPECT_EQ(text(t, "ClientCode"), QString());
    // A new packed amount holds zero digits with the sign in the last nibble, not blank text.
    EXPECT_EQ(t.field(QStringLiteral("ActualAmount")).rawBytes(), QByteArray::fromHex("00000000000f"));
    EXPECT_TRUE(t.field(QStringLiteral("TransactionDate")).isNull());

    t.field(QStringLiteral("ClientCode")).setAsString(QStringLiteral("ABC"));
    t.field(QStringLiteral("CaseSuffix")).setAsString(QStringLiteral("      1"));
    t.field(QStringLiteral("ActualAmount")).setAsFloat(-25.5);
    t.field(QStringLiteral("ActualHours")).setAsFloat(12.5);
    t.field(QStringLiteral("StringTransDate")).setAsDate(QDate(2005, 3, 25));
    t.field(QStringLiteral("TransactionDate")).setAsDate(QDate(2005, 3, 25));
    // Field names are matched without regard to case.
    t.field(QStringLiteral("sequencenumber")).setAsString(QStringLiteral("       9"));
    EXPECT_TRUE(t.modified());
    t.post();
    EXPECT_EQ(t.state(), TableState::Browse);
    // Posting to an empty file gives AutoInc the value 1.
    EXPECT_EQ(t.field(QStringLiteral("AutoInc")).asInteger(), 1);

    const auto recs = readRecords(trin);
    ASSERT_EQ(recs.size(), 1u);
    const QByteArray& r = recs[0];
    // The written record is the full 127 bytes the layout covers.
    EXPECT_EQ(r.size(), 127);
    // Texts are padded with spaces to the field's width, so "ABC" fills 7 bytes.
    EXPECT_EQ(r.mid(4, 7), QByteArray("ABC    "));
    EXPECT_EQ(r.mid(11, 7), QByteArray("      1"));
    EXPECT_EQ(r.mid(19, 6), QByteArray("250325"));
    // Packed values store two digits per byte with the sign in the final nibble. 12.5 with two
    // decimals becomes the digits 0001250.
    EXPECT_EQ(r.mid(43, 4), QByteArray::fromHex("0001250f"));     // 12.50
    EXPECT_EQ(r.mid(47, 6), QByteArray::fromHex("00000002550d")); // -25.50
    EXPECT_EQ(r.mid(103, 8), QByteArray("       9"));
    EXPECT_EQ(r.mid(116, 4), QByteArray::fromHex("1903d507"));    // 25 March 2005
    // Unassigned at offset 37 holds two spaces although nothing set it, so a new record's unset
    // text bytes reach the file as spaces.
    EXPECT_EQ(r.mid(37, 2), QByteArray("  "));                    // never written: blank

    // And read back through a table as the other programs' parts see them.
    TitanTable again(QStringLiteral("Batch2_"));
    // A second table on the same file, opened by an upper-case resource name, reads back the
    // posted record.
    again.setTableName(trin + QStringLiteral(";RES:REMBATCH"));
    again.open();
    EXPECT_EQ(again.field(QStringLiteral("ClientCode")).asString(), QStringLiteral("ABC"));
    EXPECT_EQ(again.field(QStringLiteral("CaseSuffix")).asString(), QStringLiteral("      1"));
    EXPECT_DOUBLE_EQ(again.field(QStringLiteral("ActualAmount")).asFloat(), -25.5);
    // asScaled gives the value times ten to the power of the field's decimals: -25.5 with two
    // decimals is -2550.
    EXPECT_EQ(again.field(QStringLiteral("ActualAmount")).asScaled(), -2550);
    EXPECT_EQ(again.field(QStringLiteral("ActualAmount")).displayText(), QStringLiteral("-25.50"));
    // displayText keeps both decimals, while asString drops the trailing zero.
    EXPECT_EQ(again.field(QStringLiteral("ActualAmount")).asString(), QStringLiteral("-25.5"));
    EXPECT_EQ(again.field(QStringLiteral("TransactionDate")).asDate(), QDate(2005, 3, 25));
    // A record-manager date reads as text in month/day/year order.
    EXPECT_EQ(again.field(QStringLiteral("TransactionDate")).asString(), QStringLiteral("3/25/2005"));
    EXPECT_EQ(again.field(QStringLiteral("StringTransDate")).asDate(), QDate(2005, 3, 25));
    EXPECT_THROW(again.field(QStringLiteral("NoSuchField")), Abort);
    // Outside insert or edit the fields cannot be written.
    EXPECT_THROW(again.field(QStringLiteral("ClientCode")).setAsString(QStringLiteral("X")), Abort);
    // A value too large for its packed field is refused and the record is unchanged.
    again.edit();
    // Four packed bytes hold 7 digits, two of them decimals, so the largest value is 99999.99.
    // Setting 100000 therefore throws and leaves the field at 12.5.
    EXPECT_THROW(again.field(QStringLiteral("ActualHours")).setAsFloat(100000.0), Abort);
    EXPECT_DOUBLE_EQ(again.field(QStringLiteral("ActualHours")).asFloat(), 12.5);
    // Cancel ends the edit and returns the table to browse.
    again.cancel();
}

TEST_F(TitanTableTest, MovesAlongTheIndexAndFindsByKey)
{
    TitanTable t(QStringLiteral("BatchDesc_"));
    openDesc(t, {{"       2", "0", "two"},
                 {"       1", "1", "one b"},
                 {"       1", "0", "one a"},
                 {"       3", "0", "three"}});
    // Index 1 orders by sequence number and then suffix, so the records come back in a different
    // order from the one they were written in.
    EXPECT_EQ(t.recordCount(), 4);
    QStringList order;
    for (t.first(); !t.eof(); t.next())
        order << text(t, "Description");
    EXPECT_EQ(order, (QStringList{"one a", "one b", "two", "three"}));
    // Running off the end sets eof but keeps the last record current, so prior lands on the record
    // before it.
    EXPECT_EQ(text(t, "Description"), QStringLiteral("three")); // stays on the last record
    t.prior();
    EXPECT_EQ(text(t, "Description"), QStringLiteral("two"));
    t.first();
    // Calling prior on the first record sets bof and stays on that record.
    t.prior();
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(text(t, "Description"), QStringLiteral("one a"));

    // A full key gives both the sequence number and the suffix.
    EXPECT_TRUE(t.findKey({QStringLiteral("       1"), QStringLiteral("1")}));
    EXPECT_EQ(text(t, "Description"), QStringLiteral("one b"));
    EXPECT_TRUE(t.findKey({QStringLiteral("       2")})); // a partial key
    EXPECT_EQ(text(t, "Description"), QStringLiteral("two"));
    // A failed search returns false and leaves the current record in place. The next move
    // continues from there.
    EXPECT_FALSE(t.findKey({QStringLiteral("       2"), QStringLiteral("1")}));
    EXPECT_EQ(text(t, "Description"), QStringLiteral("two")); // no move
    t.next(); // the position is found again after the failed search
    EXPECT_EQ(text(t, "Description"), QStringLiteral("three"));

    // findNearest goes to the first key at or after the one given. No record has ("1","5"), so it
    // lands on ("2","0").
    EXPECT_TRUE(t.findNearest({QStringLiteral("       1"), QStringLiteral("5")}));
    EXPECT_EQ(text(t, "Description"), QStringLiteral("two"));
    // A key past every record leaves the table at eof.
    EXPECT_FALSE(t.findNearest({QStringLiteral("99999999")}));
    EXPECT_TRUE(t.eof());
    // findNearestKey takes the raw key bytes instead of field values.
    EXPECT_TRUE(t.findNearestKey(QByteArray("       3")));
    EXPECT_EQ(text(t, "Description"), QStringLiteral("three"));

    // A bookmark returns to its record after the position has moved elsewhere.
    const auto mark = t.bookmark();
    t.first();
    EXPECT_TRUE(t.gotoBookmark(mark));
    EXPECT_EQ(text(t, "Description"), QStringLiteral("three"));

    // Another index keeps the current record current.
    t.setIndexName(QStringLiteral(" 0 - AutoIncr"));
    // The leading number of the index name selects the index, here index 0 over AutoIncr.
    EXPECT_EQ(t.indexNumber(), 0);
    EXPECT_EQ(text(t, "Description"), QStringLiteral("three"));
    t.first();
    // Index 0 runs in write order, and "two" was written first.
    EXPECT_EQ(text(t, "Description"), QStringLiteral("two")); // insertion order
    // The description file has no index 2, so naming it throws.
    EXPECT_THROW(t.setIndexName(QStringLiteral("2")), Abort);
    // Record 3 is the third one written, "one a". A number with no record returns false.
    EXPECT_TRUE(t.locateRecordNumber(3));
    EXPECT_EQ(text(t, "Description"), QStringLiteral("one a"));
    EXPECT_FALSE(t.locateRecordNumber(99));
}

TEST_F(TitanTableTest, RangesAndFiltersLimitWhatTheTableShows)
{
    TitanTable t(QStringLiteral("BatchDesc_"));
    openDesc(t, {{"       1", "0", "one a"},
                 {"       1", "1", "one b"},
                 {"       2", "0", "two"},
                 {"       3", "0", "three"}});
    // The range includes both ends and compares partial keys, so sequence 1 through 2 covers three
    // records.
    t.setRange({QStringLiteral("       1")}, {QStringLiteral("       2")});
    EXPECT_EQ(t.recordCount(), 3);
    t.last();
    EXPECT_EQ(text(t, "Description"), QStringLiteral("two"));
    t.next();
    EXPECT_TRUE(t.eof());
    // Records outside the range cannot be found either.
    EXPECT_FALSE(t.findKey({QStringLiteral("       3")}));
    t.cancelRange();
    EXPECT_EQ(t.recordCount(), 4);
    // Dropping the range keeps the current record.
    EXPECT_EQ(text(t, "Description"), QStringLiteral("two")); // stays on its record

    // The filter hides every record for which it returns false, both in moves and in recordCount.
    t.setFilter([](const TableRecord& r) { return r.field(QStringLiteral("SequenceSuffix")).asString() == QLatin1String("0"); });
    QStringList shown;
    for (t.first(); !t.eof(); t.next())
        shown << text(t, "Description");
    EXPECT_EQ(shown, (QStringList{"one a", "two", "three"}));
    EXPECT_EQ(t.recordCount(), 3);
    // An empty filter shows every record again.
    t.setFilter({});
    EXPECT_EQ(t.recordCount(), 4);
}

TEST_F(TitanTableTest, InsertEditCancelAndMovingWithAPendingRecord)
{
    TitanTable t(QStringLiteral("BatchDesc_"));
    openDesc(t, {{"       1", "0", "one"}});
    int newRecords = 0;
    // onNewRecord runs on each insert and can set fields without marking the record modified.
    t.onNewRecord = [&](TitanTable& table) {
        ++newRecords;
        table.field(QStringLiteral("SequenceSuffix")).setAsString(QStringLiteral("0"));
    };

    // A pending record filled only by the new-record event is dropped by a move.
    t.insert();
    // The pending record holds only the event's value, so modified stays false and moving to first
    // drops it instead of posting it.
    EXPECT_EQ(newRecords, 1);
    EXPECT_FALSE(t.modified());
    t.first();
    EXPECT_EQ(t.state(), TableState::Browse);
    EXPECT_EQ(t.recordCount(), 1);

    // Cancel returns to the record current before.
    t.insert();
    // Cancel discards the typed text and returns to the record that was current before the insert.
    t.field(QStringLiteral("Description")).setAsString(QStringLiteral("dropped"));
    t.cancel();
    EXPECT_EQ(text(t, "Description"), QStringLiteral("one"));
    EXPECT_EQ(t.recordCount(), 1);

    // A changed pending record is posted by a move.
    t.insert();
    // Moving away from a changed pending record posts it first, so the count rises to 2.
    t.field(QStringLiteral("SequenceNumber")).setAsString(QStringLiteral("       2"));
    t.field(QStringLiteral("Description")).setAsString(QStringLiteral("two"));
    t.first();
    EXPECT_EQ(t.recordCount(), 2);

    // Edit and cancel restores; edit and post writes back, also a key field.
    t.edit();
    // Cancel during an edit restores the fields as they were read.
    t.field(QStringLiteral("Description")).setAsString(QStringLiteral("changed"));
    t.cancel();
    EXPECT_EQ(text(t, "Description"), QStringLiteral("one"));
    t.edit();
    // Changing a key field in an edit re-sorts the record: sequence 1 becomes 5, so it now follows
    // 2.
    t.field(QStringLiteral("SequenceNumber")).setAsString(QStringLiteral("       5"));
    t.post();
    QStringList order;
    for (t.first(); !t.eof(); t.next())
        order << text(t, "SequenceNumber").trimmed();
    EXPECT_EQ(order, (QStringList{"2", "5"}));
    // Two records in the file shows that the edit rewrote the existing record rather than adding a
    // new one.
    EXPECT_EQ(readRecords(desc).size(), 2u);
}

TEST_F(TitanTableTest, DeleteMovesToTheNextRecordOrTheNewLastOne)
{
    TitanTable t(QStringLiteral("BatchDesc_"));
    openDesc(t, {{"       1", "0", "a"}, {"       2", "0", "b"}, {"       3", "0", "c"}});
    int beforeDeletes = 0;
    // beforeDelete runs on each remove while the table is still in browse state.
    t.beforeDelete = [&](TitanTable& table) {
        ++beforeDeletes;
        EXPECT_EQ(table.state(), TableState::Browse);
    };
    t.first();
    // Removing the first record moves to the record after it.
    t.remove();
    EXPECT_EQ(text(t, "Description"), QStringLiteral("b"));
    EXPECT_FALSE(t.eof());
    t.last();
    // Removing the last record moves to the new last one and sets eof, since nothing follows it.
    t.remove();
    EXPECT_EQ(text(t, "Description"), QStringLiteral("b"));
    EXPECT_TRUE(t.eof()); // nothing after the deleted record
    t.remove();
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(beforeDeletes, 3);
    // Removing from an empty table throws.
    EXPECT_THROW(t.remove(), Abort);
    EXPECT_TRUE(readRecords(desc).empty());

    // An exception from the before-delete event keeps the record.
    insertRecords(desc, {descRecord(QStringLiteral("       4"), QStringLiteral("0"), QStringLiteral("kept"))});
    // The record was written straight to the file, and first finds it.
    t.first();
    // An Abort thrown by beforeDelete stops the remove, and the file keeps the record.
    t.beforeDelete = [](TitanTable&) { throw Abort(QStringLiteral("no")); };
    EXPECT_THROW(t.remove(), Abort);
    EXPECT_EQ(readRecords(desc).size(), 1u);
}

TEST_F(TitanTableTest, PostErrorEventChoosesFailSilenceOrRetry)
{
    FaultyEngine faulty;
    TitanTable t(QStringLiteral("Batch_"));
    // The faulty engine lets the test choose a status for inserts or updates to return.
    t.setEngine(&faulty);
    t.setTableName(trin + QStringLiteral(";RES:Rembatch"));
    t.open();

    // No event: the error's text, and the record stays pending with what was typed.
    faulty.failInsert = recman::DiskFull;
    // With no onPostError handler, the failing insert reaches the caller as an Abort naming the
    // status. The table stays in Insert state with the typed value.
    t.insert();
    t.field(QStringLiteral("ClientCode")).setAsString(QStringLiteral("KEEP"));
    try {
        t.post();
        ADD_FAILURE() << "posted";
    } catch (const Abort& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Btrieve status 18."))) << e.message().toStdString();
    }
    EXPECT_EQ(t.state(), TableState::Insert);
    EXPECT_EQ(text(t, "ClientCode"), QStringLiteral("KEEP"));

    // Abort: silent.
    QString seen;
    // When the handler returns Abort, post still throws but with an empty message. The handler has
    // already seen the full message.
    t.onPostError = [&](TitanTable&, const Abort& e) {
        seen = e.message();
        return PostErrorAction::Abort;
    };
    try {
        t.post();
        ADD_FAILURE() << "posted";
    } catch (const Abort& e) {
        EXPECT_TRUE(e.message().isEmpty());
    }
    EXPECT_TRUE(seen.contains(QStringLiteral("could not be added")));

    // Retry: the write is tried again (here the disk has room by then).
    int calls = 0;
    // Retry tries the write again. The handler clears the fault first, so the second attempt
    // succeeds and the handler runs only once.
    t.onPostError = [&](TitanTable&, const Abort&) {
        ++calls;
        faulty.failInsert = 0;
        return PostErrorAction::Retry;
    };
    t.post();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(t.state(), TableState::Browse);
    ASSERT_EQ(readRecords(trin).size(), 1u);
    EXPECT_EQ(readRecords(trin)[0].mid(4, 7), QByteArray("KEEP   "));

    // A failed update leaves the file as it was.
    faulty.failUpdate = recman::RecordLocked;
    // With the handler cleared, the update's failure throws. The table stays in Edit state and the
    // file keeps the old value.
    t.onPostError = nullptr;
    t.edit();
    t.field(QStringLiteral("ClientCode")).setAsString(QStringLiteral("OTHER"));
    EXPECT_THROW(t.post(), Abort);
    EXPECT_EQ(t.state(), TableState::Edit);
    EXPECT_EQ(readRecords(trin)[0].mid(4, 7), QByteArray("KEEP   "));
}

TEST_F(TitanTableTest, ReadOnlyTablesRefuseChanges)
{
    insertRecords(trin, {transactionRecord(1, "F", " ", 10)});
    TitanTable t(QStringLiteral("Emp_"));
    // Read-only is set before open. Insert, edit and remove then each throw, and nothing is
    // written.
    t.setReadOnly(true);
    t.setTableName(trin + QStringLiteral(";RES:Rembatch"));
    t.open();
    EXPECT_THROW(t.insert(), Abort);
    EXPECT_THROW(t.edit(), Abort);
    EXPECT_THROW(t.remove(), Abort);
    EXPECT_EQ(readRecords(trin).size(), 1u);
    EXPECT_THROW(t.setTableName(QStringLiteral("other;RES:Rembatch")), Abort); // open
}

TEST_F(TitanTableTest, AnotherStationsChangesAreSeen)
{
    insertRecords(desc, {descRecord(QStringLiteral("       1"), QStringLiteral("0"), QStringLiteral("a")),
                         descRecord(QStringLiteral("       2"), QStringLiteral("0"), QStringLiteral("b")),
                         descRecord(QStringLiteral("       3"), QStringLiteral("0"), QStringLiteral("c"))});
    // Two tables on one file stand for two stations.
    TitanTable mine(QStringLiteral("BatchDesc_")), theirs(QStringLiteral("BatchDesc2_"));
    for (TitanTable* t : {&mine, &theirs}) {
        t->setTableName(desc + QStringLiteral(";RES:RembatchD"));
        t->setIndexName(QStringLiteral("1"));
        t->open();
    }
    mine.findKey({QStringLiteral("       2")});
    theirs.findKey({QStringLiteral("       2")});
    // theirs removes record 2 while it is still the current record in mine.
    theirs.remove();
    // The current record went away under this table: the next one still follows it.
    mine.next();
    // mine's next still reaches c, the record after the removed one, and its count reflects the
    // deletion.
    EXPECT_EQ(text(mine, "Description"), QStringLiteral("c"));
    EXPECT_EQ(mine.recordCount(), 2);
}
