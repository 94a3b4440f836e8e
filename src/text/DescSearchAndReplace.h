// DescSearchAndReplace: the replace run over every row of the batch review. For each row
// from the first to the last: the row is counted as searched; its assembled line gives
// the header (characters 1-73) and the stored description (from character 75, codes
// unexpanded); TReplaceF offers the occurrences; when at least one replacement was made
// the row is counted as changed, "Description found is: " and the first stored line are
// shown, and the new text replaces the row's description lines (36 lines at most). At the
// end the counts are shown.
//
// Rows already written stay changed if a later row fails; the failure is shown and the
// run stops there. A row whose transaction was deleted is searched but never written.
// The rows may gather their writes and make them lasting together when the run ends or
// stops (commitStored); a failed row never leaves part of its lines.
#pragma once

#include "text/ReplaceU.h"

#include <QString>
#include <functional>

namespace qvw::text {

// The rows of the review as the replace sees them.
class ReplaceRows {
public:
    virtual ~ReplaceRows() = default;
    virtual int rowCount() const = 0;
    // AssembleTransaction(row, false).
    virtual QString assembledRow(int row) const = 0;
    // The row's transaction was deleted in this review.
    virtual bool rowDeleted(int row) const = 0;
    // The "Description" of the first line stored for the row's sequence number.
    virtual QString firstStoredLine(int row) = 0;
    // Writes `text` as the row's description lines and shows it in the row. Failures are
    // raised, with nothing of the row written. The write may be held until commitStored.
    virtual void storeDescription(int row, const QString& text) = 0;
    // Makes every row stored so far lasting. A failure raises; the rows it undid show
    // their stored text again.
    virtual void commitStored() {}
    // How many rows the last failed commitStored undid.
    virtual int rowsUndone() const { return 0; }
};

struct ReplaceRunResult {
    int searched = 0;
    int changed = 0;
    bool failed = false;
};

// One description's replace; the default is a TReplaceF in replace mode.
using ReplaceOne = std::function<ReplaceOutcome(const QString& header, const QString& description,
                                                const ReplaceRequest& request)>;

ReplaceRunResult DescSearchAndReplace(ReplaceRows& rows, const ReplaceRequest& request, const ReplaceOne& one = {},
                                      QWidget* parent = nullptr);

} // namespace qvw::text
