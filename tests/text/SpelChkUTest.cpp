// The batch spell check end to end: the print routine in spell-check mode fills the work
// list, TSpelChkF walks it through the checking dialog with the real dictionary, and the
// corrections are written back into the description lines (cut into 78-character lines,
// billing codes and narrative codes untouched).
#include "PrintTestSupport.h"
#include "SpellTestSupport.h"

#include "batch/BatchPrinter.h"
#include "entry/DescriptionLines.h"
#include "text/SpelChkU.h"

#include <QLabel>

namespace qvw::test {
namespace {

// 151 characters, with two billing codes at the front and the narrative code +CLT inside. asStored
// cuts it at 78, which falls inside "transcripts". Both corrections come before that cut and
// change the length by -1 and +1, so the corrected text still splits at the same place.
const QString kLong = QStringLiteral("L110 A101 Draftt motion to compel production +CLT and revew the deposition "
                                     "transcripts of both witnesses before the hearing next week with the partner.");

// Each test builds a five-transaction batch, runs the print routine in spell-check mode and reads
// the description lines back, while the hooks record what the checking window showed.
class SpelChkUTest : public BatchTest {
protected:
    void SetUp() override
    {
        BatchTest::SetUp();
        qputenv("QVW_SHORT_DATE_FORMAT", "M/d/yyyy");
        resetPrintState();
        // An empty help file in the program folder keeps setUp from giving the missing-files
        // warning, which would otherwise add a prompt to every test here.
        QFile help(programDir + QStringLiteral("/SSCE.hlp"));
        ASSERT_TRUE(help.open(QIODevice::WriteOnly));
        help.close();
        ASSERT_TRUE(service.setUp(programDir));
        service.setModalRunner(runner.scriptedRunner());
        // Runs once for each checking dialog. The dialog's parent must be the TSpelChkF window;
        // its title, transaction kind, employee, hours and dollars labels are joined with '|' into
        // one entry of seen.
        service.setCheckDialogHook([this](text::SpellCheckDialog& d) {
            auto* w = qobject_cast<text::TSpelChkF*>(d.parentWidget());
            ASSERT_NE(w, nullptr);
            seen << QStringList{w->windowTitle(), w->LabelTrType2->text(), w->LabelEmp3->text(),
                                w->LabelHours3->text(), w->LabelDollars3->text()}.join(QLatin1Char('|'));
        });
        printer.setEnvironment([this] {
            BatchPrinter::Environment e;
            e.batch = &dm->Batch_;
            e.desc = &dm->BatchDesc_;
            e.workstationId = QStringLiteral("AB");
            e.dataDir = dataDir;
            e.workingDate = QDate(2026, 3, 2);
            return e;
        });
        // Stands in for the spell-check window the print routine opens. It builds TSpelChkF on the
        // work list, RichEdit1Enter walks it through the checking dialogs, and the correction
        // count goes back through count. The title left at the end shows the last transaction the
        // walk reached.
        printer.hooks().runSpellCheckWindow = [this](QStringList& list, int& count) {
            text::TSpelChkF window(list, service, nullptr);
            window.RichEdit1Enter();
            count = window.CorrectionCount;
            finalCaption = window.windowTitle();
        };

        makeBatch();
        // Two fees, a direct cost and two trust entries, all for SMITH. Transaction 2 has no
        // description and transaction 5 has nothing misspelt, so neither should open a checking
        // dialog.
        const std::vector<PrintTx> batch = {
            {1, "F", " ", "AB", QDate(2026, 2, 10), 1.5, 300, 1.5, 300, " ", "SMITH", "1", kLong, {}, "CD"},
            {2, "F", " ", "AB", QDate(2026, 2, 11), 1, 200, 1, 200, " ", "SMITH", "1", QString()},
            {3, "C", "D", "AB", QDate(2026, 2, 12), 1, 25, 1, 25, " ", "SMITH", "1", QStringLiteral("E101 Copiess of pleadings")},
            {4, "T", "C", "AB", QDate(2026, 2, 13), 0, 1000, 0, 0, " ", "SMITH", "1", QStringLiteral("Retainer recieved")},
            {5, "T", "D", "AB", QDate(2026, 2, 14), 0, -250, 0, 0, " ", "SMITH", "1", QStringLiteral("Filing fee paid")},
        };
        std::vector<QByteArray> records, lines;
        for (const PrintTx& t : batch) {
            records.push_back(printRecord(t));
            for (QByteArray& l : printDescLines(t.seq, t.description))
                lines.push_back(std::move(l));
        }
        insertRecords(trin, records);
        insertRecords(desc, lines);
        openTables();
        dm->Batch_.insert();
    }
    void TearDown() override
    {
        resetPrintState();
        text::SpellEngine::setSystemDictionaryFolder(QString());
        BatchTest::TearDown();
    }

    // Reads the description back by its sequence number right-justified to eight characters, so 1
    // becomes seven blanks and "1".
    QString stored(int seq) { return entry::ReadDescription(dm->BatchDesc_, QString::number(seq).rightJustified(8).toLatin1()); }
    // The text as the save would store it and ReadDescription give it back.
    static QString asStored(const QString& text)
    {
        QStringList pieces;
        // Each 78-character piece is trimmed before joining, so a blank at either end of a cut is
        // dropped.
        for (int i = 0; i < text.size(); i += 78)
            pieces << text.mid(i, 78).trimmed();
        return entry::joinDescriptionLines(pieces);
    }
    void runBatchCheck()
    {
        // Spell-check mode is on for this one print only, so any later print in the same test is
        // an ordinary one.
        printState().SpellCheckMode = true;
        printer.Print1Click();
        printState().SpellCheckMode = false;
    }

    SpellScript runner;
    text::SpellService service;
    BatchPrinter printer;
    QStringList seen;
    QString finalCaption;
};

TEST_F(SpelChkUTest, CorrectionsAreWrittenBackAndCodesStayAsTheyWere)
{
    // One answer for each misspelt word, in the order the walk meets them: two in transaction 1,
    // then one each in 3 and 4.
    runner.answers = {{"Draftt", "ChangeBtn", "Draft"},
                      {"revew", "ChangeBtn", "review"},
                      {"Copiess", "ChangeBtn", "Copies"},
                      {"recieved", "ChangeBtn", "received"}};
    // Taken before the run, because transaction 5 has no flagged word and must come back
    // unchanged.
    const QString before5 = stored(5);
    runBatchCheck();
    // An empty script shows that every scripted word was asked about.
    EXPECT_TRUE(runner.answers.empty());
    EXPECT_TRUE(prompts.texts().contains(QStringLiteral("The spelling check of the batch is complete.")))
        << prompts.texts().join(QLatin1Char('|')).toStdString();

    QString corrected = kLong;
    corrected.replace(QStringLiteral("Draftt"), QStringLiteral("Draft")).replace(QStringLiteral("revew"), QStringLiteral("review"));
    EXPECT_EQ(stored(1), asStored(corrected));
    EXPECT_TRUE(stored(1).startsWith(QStringLiteral("L110 A101 Draft motion")));
    EXPECT_TRUE(stored(1).contains(QStringLiteral("+CLT")));
    EXPECT_EQ(stored(2), QString());
    EXPECT_EQ(stored(3), asStored(QStringLiteral("E101 Copies of pleadings")));
    EXPECT_EQ(stored(4), asStored(QStringLiteral("Retainer received")));
    EXPECT_EQ(stored(5), before5);

    // One dialog per narrative with a word to ask about; the window showed each
    // transaction with its kind and billable row.
    EXPECT_EQ(seen, (QStringList{
                        "Spell Checking Batch:  Transaction # 1|fee|CD||",
                        "Spell Checking Batch:  Transaction # 3|direct cost|AB|1.00|25.00",
                        "Spell Checking Batch:  Transaction # 4|trust credit||0.00|0.00",
                    }));
    // The window moved on to transaction 5 even though it asked nothing there.
    EXPECT_EQ(finalCaption, QStringLiteral("Spell Checking Batch:  Transaction # 5"));
}

TEST_F(SpelChkUTest, CancellingKeepsTheEarlierCorrectionsAndTouchesNothingElse)
{
    // Cancel is pressed at the first word of transaction 3, so "recieved" in transaction 4 is
    // never asked about.
    runner.answers = {{"Draftt", "ChangeBtn", "Draft"}, {"revew", "IgnoreBtn"}, {"Copiess", "CancelBtn"}};
    const QString before3 = stored(3), before4 = stored(4);
    runBatchCheck();
    EXPECT_TRUE(runner.answers.empty());
    QString corrected = kLong;
    corrected.replace(QStringLiteral("Draftt"), QStringLiteral("Draft"));
    // The change made before Cancel is kept, while the ignored "revew" stays misspelt.
    EXPECT_EQ(stored(1), asStored(corrected));
    EXPECT_EQ(stored(3), before3);
    EXPECT_EQ(stored(4), before4);
    // The walk stopped at the transaction where Cancel was pressed, and no completion message
    // follows.
    EXPECT_EQ(finalCaption, QStringLiteral("Spell Checking Batch:  Transaction # 3"));
    EXPECT_FALSE(prompts.texts().contains(QStringLiteral("The spelling check of the batch is complete.")));
}

TEST_F(SpelChkUTest, AnUnchangedBatchWritesNothing)
{
    // No answer here changes the text. Ignore All lasts only for the run and Add puts "recieved"
    // in the user word list, so every description stays as it was read.
    runner.answers = {{"Draftt", "IgnoreBtn"}, {"revew", "IgnoreBtn"}, {"Copiess", "IgnoreAllBtn"}, {"recieved", "AddBtn"}};
    const QString before1 = stored(1);
    runBatchCheck();
    EXPECT_EQ(stored(1), before1);
    EXPECT_TRUE(runner.answers.empty());
}

} // namespace
} // namespace qvw::test
