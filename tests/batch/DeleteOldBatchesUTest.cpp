// The old-backups dialog: its guard against a missing batch, the two folders it lists
// and the deletion of the selected pairs.
#include "BatchTestSupport.h"

#include "batch/DeleteOldBatchesU.h"
#include "data/RecordFileOps.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace qvw::test {
namespace {

// Tests the dialog that lists old batch backup pairs and deletes the selected ones. Each test
// builds trin/desc pairs from the built templates, either in the RMBACKUP folder or in the data
// folder itself, and constructs the form for workstation AB. It then calls FormActivate to fill
// the list, clicks the folder radio buttons or the delete button, and checks the list, the folder
// label, the files left on disk and the last recorded prompt.
class DeleteOldBatchesFormTest : public BatchTest {
protected:
    // Copies both templates as trinAB.<number> and descAB.<number> into the given folder, the
    // naming the dialog lists. A return of 0 from copyRecordFile is taken as success.
    void pair(const QString& folder, const QString& number)
    {
        ASSERT_EQ(copyRecordFile(binDir() + QStringLiteral("/Trin.rm"), folder + QStringLiteral("/trinAB.") + number, true), 0);
        ASSERT_EQ(copyRecordFile(binDir() + QStringLiteral("/Desc.rm"), folder + QStringLiteral("/descAB.") + number, true), 0);
    }
    QStringList listed(const TDeleteOldBatchesForm& f) const
    {
        QStringList names;
        // Only the first ten characters of each entry are compared, exactly a name such as
        // trinAB.001, so anything the dialog shows after the name is ignored.
        for (int i = 0; i < f.ListBox1->count(); ++i)
            names << f.ListBox1->item(i)->text().left(10);
        return names;
    }
};

TEST_F(DeleteOldBatchesFormTest, AMissingBatchListsNothing)
{
    const QString backups = env->mkdir(QStringLiteral("data/RMBACKUP"));
    // A backup pair exists but no TrinAB.rm was made, so an empty list can only come from the
    // missing current batch, not from a lack of backups.
    pair(backups, QStringLiteral("001"));
    TDeleteOldBatchesForm f(dataDir, QStringLiteral("AB"));
    f.FormActivate();
    EXPECT_EQ(f.ListBox1->count(), 0);
    EXPECT_FALSE(f.DeleteBB->isEnabled());
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("Your current batch does not appear to exist.")));
    // Switching to the data-folder view must not get past the same guard.
    f.PreVersion->click();
    EXPECT_EQ(f.ListBox1->count(), 0);
}

TEST_F(DeleteOldBatchesFormTest, ListsEitherFolderAndDeletesTheSelectedPairs)
{
    makeBatch();
    const QString backups = env->mkdir(QStringLiteral("data/RMBACKUP"));
    pair(backups, QStringLiteral("002"));
    pair(backups, QStringLiteral("001"));
    // 00F sits in the data folder itself, so it must appear only under PreVersion; this proves the
    // two folders are listed separately.
    pair(dataDir, QStringLiteral("00F"));
    TDeleteOldBatchesForm f(dataDir, QStringLiteral("AB"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Delete old backup files"));
    f.FormActivate();
    EXPECT_EQ(f.Label2->text(), backups);
    // 002 was created before 001 yet is expected second, so the list is in name order, not
    // creation order.
    EXPECT_EQ(listed(f), (QStringList{QStringLiteral("trinAB.001"), QStringLiteral("trinAB.002")}));

    f.PreVersion->click();
    EXPECT_EQ(f.Label2->text(), dataDir);
    EXPECT_EQ(listed(f), QStringList{QStringLiteral("trinAB.00F")});
    f.BackupFolder->click();
    EXPECT_EQ(listed(f), (QStringList{QStringLiteral("trinAB.001"), QStringLiteral("trinAB.002")}));

    // Item 1 is trinAB.002. Deleting it must remove both its trin and desc files and leave the 001
    // pair and the data-folder pair untouched.
    f.ListBox1->item(1)->setSelected(true);
    f.DeleteBB->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(QDir(backups).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("descAB.001"), QStringLiteral("trinAB.001")}));
    EXPECT_TRUE(QFileInfo::exists(dataDir + QStringLiteral("/trinAB.00F")));
    EXPECT_EQ(prompts.last().text, QStringLiteral("All selected files were successfully deleted."));
}

} // namespace
} // namespace qvw::test
