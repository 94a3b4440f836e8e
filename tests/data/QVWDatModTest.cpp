// The inquiry views' data module: host tables found in the master directory by name alone,
// and never written.
#include "BatchTableSupport.h"
#include "TestSupport.h"

#include "data/QVWDatModU.h"
#include "data/ValidationLayouts.h"

#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::test;

class QVWDatModTest : public QvwTest {};

// The bill file is created under the mixed-case name Bill.LF and then opened both by a bare name
// and by the module's lower-case full name.
TEST_F(QVWDatModTest, TablesOpenFromTheMasterDirectoryAndStayReadOnly)
{
    const QString master = env->mkdir(QStringLiteral("master"));
    const auto* bill = layout::masterFile(QStringLiteral("bill.lf"));
    ASSERT_NE(bill, nullptr);
    createFile(master + QStringLiteral("/Bill.LF"), layout::fileDefinition(*bill));
    QByteArray rec(layout::Bill::file.recordLength, ' ');
    // The first four bytes, the ones recordNumber reads, are zeroed; each packed money field is
    // written as 0 before Fees gets 125.5, so none is left as blanks.
    rec.replace(0, 4, QByteArray(4, '\0'));
    layout::setFieldText(rec, layout::Bill::InvoiceNumber, QStringLiteral("INV00042"));
    for (const auto* f : {&layout::Bill::Fees, &layout::Bill::DirectCosts, &layout::Bill::IndirectCosts,
                          &layout::Bill::FinanceCharges, &layout::Bill::SalesTax, &layout::Bill::Retainer})
        layout::setFieldPacked(rec, *f, 0.0);
    layout::setFieldPacked(rec, layout::Bill::Fees, 125.5);
    insertRecords(master + QStringLiteral("/Bill.LF"), {rec});

    TDM dm;
    dm.setMasterDir(master);
    // As the receivables open it: a name without a folder, through the master directory.
    dm.Bill.setTableName(QStringLiteral("Bill.lf;RES:BILLS"));
    dm.Bill.setIndexName(QStringLiteral("3"));
    ASSERT_NO_THROW(dm.Bill.open());
    EXPECT_EQ(dm.Bill.field(QStringLiteral("Invoice Number")).asString(), QStringLiteral("INV00042"));
    EXPECT_DOUBLE_EQ(dm.Bill.field(QStringLiteral("Fees")).asFloat(), 125.5);
    // Editing throws Abort because the table is opened read-only.
    EXPECT_THROW(dm.Bill.edit(), Abort);
    dm.closeAll();
    EXPECT_FALSE(dm.Bill.active());

    // billTableName joins the master folder and 'bill.lf' in lower case, and that name still opens
    // the file created as Bill.LF.
    EXPECT_EQ(dm.billTableName(), master + QStringLiteral("/bill.lf;RES:BILLS"));
    dm.Bill.setTableName(dm.billTableName());
    ASSERT_NO_THROW(dm.Bill.open());
    EXPECT_EQ(dm.Bill.recordCount(), 1);
}
