// The replace run over the review's rows: the questions in text order, the rows counted,
// the new text stored only where something was replaced, never for a deleted
// transaction, a failed row stopping the run with the rows before it made lasting, and a
// failed commit counted as no change.
#include "text/DescSearchAndReplace.h"

#include "platform/Abort.h"
#include "TestSupport.h"

#include <QTextEdit>
#include <gtest/gtest.h>
#include <map>

namespace qvw::text {
namespace {

using test::QvwTest;

// Review rows whose header is 73 characters and whose description starts at 75. Stored
// texts are held until the run commits them.
class FakeReplaceRows final : public ReplaceRows {
public:
    explicit FakeReplaceRows(QStringList descriptions) : m_descriptions(std::move(descriptions)) {}
    int rowCount() const override { return int(m_descriptions.size()); }
    // 73 header characters plus a space put the description at index 74, the 75th character.
    QString assembledRow(int row) const override { return QString(73, QLatin1Char('h')) + QLatin1Char(' ') + m_descriptions[row]; }
    bool rowDeleted(int row) const override { return deleted.contains(row); }
    // Only the first 78 characters are returned as the first stored line.
    QString firstStoredLine(int row) override { return m_descriptions[row].left(78); }
    void storeDescription(int row, const QString& text) override
    {
        // Throws for the chosen row, standing for a store that fails.
        if (row == failAt)
            throw Abort(QStringLiteral("The record could not be added."));
        // Held until commitStored, so a failed commit can discard it.
        pending[row] = text;
    }
    void commitStored() override
    {
        ++commits;
        if (failCommit) {
            // Records how many stored rows the failed commit threw away; rowsUndone() reports this
            // count.
            undone = int(pending.size());
            pending.clear();
            throw Abort(QStringLiteral("The changes could not be written."));
        }
        // merge moves every pending row into stored; a row already in stored is kept.
        stored.merge(pending);
        pending.clear();
    }
    int rowsUndone() const override { return undone; }

    std::map<int, QString> pending;
    std::map<int, QString> stored;
    QList<int> deleted;
    int failAt = -1;
    bool failCommit = false;
    int commits = 0;
    int undone = 0;

private:
    QStringList m_descriptions;
};

class DescSearchAndReplaceTest : public QvwTest {};

TEST_F(DescSearchAndReplaceTest, PromptsForEachWordAndCountsTheRows)
{
    FakeReplaceRows rows({QStringLiteral("saw teh file and teh lease"), QStringLiteral("no match here"),
                          QStringLiteral("+TEH with teh client")});
    // Row 1: the first yes, the second no; row 3: only the word, not the code, is offered.
    // Every box takes its answer, the messages their OK.
    prompts.answerAll({BtnYes, BtnNo, BtnOk, BtnYes, BtnOk, BtnOk});
    // The search is "teh" with replacement "the".
    const ReplaceRunResult r =
        DescSearchAndReplace(rows, {QStringLiteral("teh"), QStringLiteral("the"), true, true, false});

    // Every row is searched, including the one without a match. Only rows where something was
    // replaced count as changed.
    EXPECT_EQ(r.searched, 3);
    EXPECT_EQ(r.changed, 2);
    // Only the first "teh" was accepted; the second was answered No and stays.
    EXPECT_EQ(rows.stored.at(0), QStringLiteral("saw the file and teh lease"));
    // "+TEH" was not offered, so only the plain word was replaced.
    EXPECT_EQ(rows.stored.at(2), QStringLiteral("+TEH with the client"));
    EXPECT_EQ(rows.stored.count(1), 0u);
    // Row 0 asks once per occurrence and then shows its description. Row 2 asks once. The summary
    // comes last.
    EXPECT_EQ(prompts.texts(),
              (QStringList{QStringLiteral("Replace?"), QStringLiteral("Replace?"),
                           QStringLiteral("Description found is: saw teh file and teh lease"), QStringLiteral("Replace?"),
                           QStringLiteral("Description found is: +TEH with teh client"),
                           QStringLiteral("Transaction descriptions searched:  3\rTransaction descriptions  changed:  2")}));
    EXPECT_EQ(prompts.shown()[2].kind, MsgKind::Plain);
    EXPECT_EQ(prompts.unexpected(), 0);
}

TEST_F(DescSearchAndReplaceTest, WithoutPromptingReplacesAllAndSkipsDeletedRows)
{
    FakeReplaceRows rows({QStringLiteral("Smith and smith"), QStringLiteral("smith again")});
    // Row 1 matches but is marked deleted.
    rows.deleted << 1;
    const ReplaceRunResult r =
        DescSearchAndReplace(rows, {QStringLiteral("smith"), QStringLiteral("Smythe"), false, true, false});
    EXPECT_EQ(r.searched, 2);
    // The deleted row is searched but never changed, so searched is 2 and changed is 1.
    EXPECT_EQ(r.changed, 1);
    // Both "Smith" and "smith" are replaced in this run.
    EXPECT_EQ(rows.stored.at(0), QStringLiteral("Smythe and Smythe"));
    // A deleted transaction has no lines to write into.
    EXPECT_EQ(rows.stored.count(1), 0u);
    EXPECT_FALSE(prompts.texts().contains(QStringLiteral("Replace?")));
}

TEST_F(DescSearchAndReplaceTest, RemovingAWordLeavesOneBlank)
{
    FakeReplaceRows rows({QStringLiteral("the very very long day")});
    DescSearchAndReplace(rows, {QStringLiteral("very"), QString(), false, true, false});
    // Removing both "very" from "the very very long day" leaves one blank between the remaining
    // words: "the long day".
    EXPECT_EQ(rows.stored.at(0), QStringLiteral("the long day"));
}

TEST_F(DescSearchAndReplaceTest, AFailedRowStopsTheRunAndKeepsTheRowsBefore)
{
    FakeReplaceRows rows({QStringLiteral("teh one"), QStringLiteral("teh two"), QStringLiteral("teh three")});
    // Row 0 stores normally; storing row 1 throws.
    rows.failAt = 1;
    const ReplaceRunResult r =
        DescSearchAndReplace(rows, {QStringLiteral("teh"), QStringLiteral("the"), false, true, false});
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.changed, 1);
    EXPECT_EQ(rows.stored.size(), 1u);
    // One commit makes row 0 lasting. searched being 2 shows row 2 was never reached.
    EXPECT_EQ(rows.commits, 1) << "the row before the failure is made lasting";
    EXPECT_TRUE(prompts.texts().contains(QStringLiteral("The record could not be added.")));
    EXPECT_EQ(prompts.texts().last(),
              QStringLiteral("Transaction descriptions searched:  2\rTransaction descriptions  changed:  1"));
}

TEST_F(DescSearchAndReplaceTest, AFailedCommitCountsNothingChanged)
{
    FakeReplaceRows rows({QStringLiteral("teh one"), QStringLiteral("none"), QStringLiteral("teh three")});
    // Rows 0 and 2 are stored, but the commit fails and discards both.
    rows.failCommit = true;
    const ReplaceRunResult r =
        DescSearchAndReplace(rows, {QStringLiteral("teh"), QStringLiteral("the"), false, true, false});
    EXPECT_TRUE(r.failed);
    // Both replaced rows are counted back out, so nothing counts as changed.
    EXPECT_EQ(r.changed, 0);
    EXPECT_TRUE(rows.stored.empty());
    const QStringList texts = prompts.texts();
    ASSERT_GE(texts.size(), 2);
    // The commit error is shown just before the summary.
    EXPECT_EQ(texts[texts.size() - 2], QStringLiteral("The changes could not be written."));
    EXPECT_EQ(texts.last(), QStringLiteral("Transaction descriptions searched:  3\rTransaction descriptions  changed:  0"));
}

// The window of a prompting run shows the description with the occurrence selected while
// it asks.
TEST_F(DescSearchAndReplaceTest, TheWindowMarksTheOccurrenceAsked)
{
    TReplaceF window;
    QString selected;
    bool shown = false;
    // Stands in for the prompter and records, at the moment of asking, whether the window is
    // visible and what text is selected. It answers Yes.
    class Watch final : public Prompter {
    public:
        TReplaceF* w = nullptr;
        QString* selected = nullptr;
        bool* shown = nullptr;
        MsgButton ask(const MessageRequest&) override
        {
            *shown = w->isVisible();
            *selected = w->RichEdit1->textCursor().selectedText();
            return BtnYes;
        }
    } watch;
    watch.w = &window;
    watch.selected = &selected;
    watch.shown = &shown;
    // Installed only for the run; `prompts` is put back right after.
    setPrompter(&watch);
    const ReplaceOutcome out = window.runReplace(QString(73, QLatin1Char(' ')), QStringLiteral("call Teh office"),
                                                 {QStringLiteral("teh"), QStringLiteral("the"), true, true, false});
    setPrompter(&prompts);
    EXPECT_TRUE(shown);
    // The selection shows the text as written ("Teh") even though the search was "teh".
    EXPECT_EQ(selected, QStringLiteral("Teh"));
    EXPECT_EQ(out.text, QStringLiteral("call the office"));
    EXPECT_EQ(out.replacements, 1);
    // The window is hidden again once the run finishes.
    EXPECT_FALSE(window.isVisible());
}

} // namespace
} // namespace qvw::text
