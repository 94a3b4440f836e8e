// The item model over a table: rows in index order, calculated columns, the current
// row, and refreshing when the table's records change.
#include "BatchTableSupport.h"
#include "TestSupport.h"

#include "data/TitanTableModel.h"

#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::test;

// Uses the batch-file fixture, whose trin path names the transaction file the records are written
// to.
class TitanTableModelTest : public BatchFilesTest {};

TEST_F(TitanTableModelTest, ModelShowsTheRecordsAndFollowsChanges)
{
    insertRecords(trin, {transactionRecord(1, "F", " ", 10), transactionRecord(2, "T", "D", 25)});
    TitanTable t(QStringLiteral("Batch_"));
    // The calculated field is added before open, and onCalcFields fills it for each record. An
    // ActualAmount of 25 gives 50.00 in Twice.
    t.addCalculatedField(QStringLiteral("Twice"), FieldType::Float, 0, 2);
    t.onCalcFields = [](TableRecord& r) {
        r.field(QStringLiteral("Twice")).setAsFloat(2 * r.field(QStringLiteral("ActualAmount")).asFloat());
    };
    t.setTableName(trin + QStringLiteral(";RES:Rembatch"));
    t.open();
    TitanTableModel model(&t, {QStringLiteral("SequenceNumber"), QStringLiteral("ActualAmount"), QStringLiteral("Twice")});
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("25.00"));
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), QStringLiteral("50.00"));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Twice"));
    EXPECT_EQ(model.currentRow(), 0);
    // Setting the current row moves the table itself, so the table's own field then reads the
    // second record's sequence number.
    EXPECT_TRUE(model.setCurrentRow(1));
    EXPECT_EQ(t.field(QStringLiteral("SequenceNumber")).asString().trimmed(), QStringLiteral("2"));

    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    // While controls are disabled, the remove raises no reset. Enabling them raises exactly one,
    // after which the model shows the single remaining record.
    t.disableControls();
    t.remove();
    EXPECT_EQ(resets, 0); // no refresh while the controls are disabled
    t.enableControls();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(model.rowCount(), 1);
    // Closing the table leaves the model with no rows.
    t.close();
    EXPECT_EQ(model.rowCount(), 0);
}
