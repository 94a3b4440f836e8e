// The exception filter of the application object: what a failure escaping a handler
// shows, and that the silent abort and one beginning with "List " show nothing. (The test binaries run a
// plain QApplication, so the filter is driven directly with the escaped failure.)
#include "shell/QvwApplication.h"
#include "TestSupport.h"

#include "platform/Abort.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace qvw;

namespace {

class ExceptionFilterTest : public test::QvwTest {};

template <class E>
std::exception_ptr escaped(E e)
{
    try {
        throw e;
    } catch (...) {
        return std::current_exception();
    }
}

} // namespace

TEST_F(ExceptionFilterTest, SilentAbortsAndListErrorsAreDroppedAndEveryOtherIsShown)
{
    struct Row {
        const char* name;
        std::exception_ptr error;
        QString shown; // empty: no box
    } rows[] = {
        {"list index", escaped(Abort(QStringLiteral("List index out of bounds (3)"))), QString()},
        {"list from a standard exception", escaped(std::runtime_error("List capacity exceeded")), QString()},
        {"a word that begins with List", escaped(Abort(QStringLiteral("Listing failed"))), QStringLiteral("Listing failed")},
        {"lower-case list", escaped(Abort(QStringLiteral("list index out of bounds"))),
         QStringLiteral("list index out of bounds")},
        {"a record-file failure",
         escaped(Abort(QStringLiteral("A record could not be located in the file.\r\rBtrieve status 3"))),
         QStringLiteral("A record could not be located in the file.\r\rBtrieve status 3")},
        {"a standard exception", escaped(std::runtime_error("disk full")), QStringLiteral("disk full")},
        {"anything else", escaped(42), QStringLiteral("An unknown error occurred.")},
        // The abort without a text ends an action whose step has already told the user
        // why; the filter once showed it as an empty error box.
        {"silent abort", escaped(Abort(QString())), QString()},
        {"a standard exception without a text", escaped(std::runtime_error("")),
         QStringLiteral("An unknown error occurred.")},
    };
    for (const auto& r : rows) {
        prompts.clear();
        const bool shown = reportEscapedError(r.error);
        EXPECT_EQ(shown, !r.shown.isEmpty()) << r.name;
        if (r.shown.isEmpty()) {
            EXPECT_TRUE(prompts.shown().empty()) << r.name;
            continue;
        }
        ASSERT_EQ(prompts.shown().size(), 1u) << r.name;
        EXPECT_EQ(prompts.last().kind, MsgKind::Error) << r.name;
        EXPECT_EQ(prompts.last().text, r.shown) << r.name;
        EXPECT_EQ(prompts.last().buttons, kOk) << r.name;
    }
    EXPECT_FALSE(reportEscapedError(nullptr));
}
