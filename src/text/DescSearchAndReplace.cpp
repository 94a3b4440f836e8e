// The replace run over the review rows; see DescSearchAndReplace.h.
#include "text/DescSearchAndReplace.h"

#include "platform/Abort.h"
#include "platform/Prompter.h"
#include "text/ReplaceRules.h"

#include <exception>
#include <memory>

namespace qvw::text {

namespace {

// The header takes indices 0-72 and the description starts at index 74, so index 73 belongs to
// neither. In an 80-character line, the description is indices 74-79.
inline constexpr int kHeaderLength = 73;
inline constexpr int kDescriptionStart = 74;

// An Abort supplies its own message, which may be empty. Any other exception's what() is decoded
// with the local 8-bit encoding.
QString failureText(const std::exception& e)
{
    if (const auto* abort = dynamic_cast<const Abort*>(&e))
        return abort->message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

ReplaceRunResult DescSearchAndReplace(ReplaceRows& rows, const ReplaceRequest& request, const ReplaceOne& one,
                                      QWidget* parent)
{
    ReplaceRunResult result;
    std::unique_ptr<TReplaceF> window;
    // Without a caller-supplied replacer, one TReplaceF is created on first use, reused for every
    // later row, and destroyed when the run returns.
    ReplaceOne replaceOne = one;
    if (!replaceOne)
        replaceOne = [&window, parent](const QString& header, const QString& description, const ReplaceRequest& r) {
            if (!window)
                window = std::make_unique<TReplaceF>(parent);
            return window->runReplace(header, description, r);
        };
    // An empty message shows no error box, but the run is still marked failed.
    auto fail = [&result](const std::exception& e) {
        const QString text = failureText(e);
        if (!text.isEmpty())
            showError(text);
        result.failed = true;
    };
    try {
        // rowCount is read again on each pass.
        for (int row = 0; row < rows.rowCount(); ++row) {
            ++result.searched;
            const QString line = rows.assembledRow(row);
            const QString header = line.left(kHeaderLength);
            // A line of 74 characters or fewer yields an empty description, and left(73) returns a
            // shorter line whole.
            const QString description = line.mid(kDescriptionStart);
            const ReplaceOutcome outcome = replaceOne(header, description, request);
            // A deleted transaction has no lines left to write into.
            if (outcome.replacements == 0 || rows.rowDeleted(row))
                continue;
            // Only a failing write is caught here. Its error is shown and the loop stops, so that
            // row is counted as searched but not as changed.
            try {
                showMessage(MsgKind::Plain, QStringLiteral("Description found is: ") + rows.firstStoredLine(row));
                rows.storeDescription(row, outcome.text);
            } catch (const std::exception& e) {
                fail(e);
                break;
            }
            ++result.changed;
        }
    } catch (...) {
        // Whatever stops the run, the rows written before it stay written.
        try {
            // The commit's own failure is swallowed so that the exception that stopped the run is
            // the one rethrown. The summary is not shown on this path.
            rows.commitStored();
        } catch (...) {
        }
        throw;
    }
    try {
        // This also runs after a break. If the commit fails, the rows it undid are taken off the
        // count: 5 changed with 2 undone reports 3.
        rows.commitStored();
    } catch (const std::exception& e) {
        result.changed -= rows.rowsUndone();
        fail(e);
    }
    // The summary appears even when the run failed.
    showInformation(replaceSummary(result.searched, result.changed));
    return result;
}

} // namespace qvw::text
