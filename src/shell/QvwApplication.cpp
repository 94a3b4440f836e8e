// The application object with the exception filter.
#include "shell/QvwApplication.h"

#include "platform/Abort.h"
#include "platform/Prompter.h"

namespace qvw {

QString escapedErrorMessage(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Abort& a) {
        return a.message();
    } catch (const std::exception& e) {
        // A failure without a text would give an empty box.
        if (const QString text = QString::fromLocal8Bit(e.what()); !text.isEmpty())
            return text;
    } catch (...) {
    }
    return QStringLiteral("An unknown error occurred.");
}

bool isSilentAbort(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Abort& a) {
        return a.message().isEmpty();
    } catch (...) {
    }
    return false;
}

bool reportEscapedError(const std::exception_ptr& error)
{
    // An abort without a text comes from a step that has told the user already (or
    // chose to say nothing): it only ends the action.
    if (!error || isSilentAbort(error))
        return false;
    const QString message = escapedErrorMessage(error);
    // The list controls of the original raised "List index out of bounds" in harmless
    // places; those were never shown.
    if (message.startsWith(QLatin1String("List ")))
        return false;
    showMessage(MsgKind::Error, message, kOk);
    return true;
}

QvwApplication::QvwApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool QvwApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportEscapedError(std::current_exception());
    }
    return false;
}

} // namespace qvw
