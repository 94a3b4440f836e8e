// The entry program's application object. Its one addition is the application-wide
// exception filter: a failure that escapes an event handler is caught where Qt delivers
// every event, and reported as the original's application object did, so the program
// goes on with its next event. Two kinds stay silent: the abort without a text (the
// step that raised it has said what there was to say) and an error whose message begins
// with "List "; every other one is shown in an error box.
#pragma once

#include <QApplication>
#include <QString>
#include <exception>

namespace qvw {

// The message of an escaped failure: an Abort's text, a standard exception's what(), or a
// fixed text for anything else (a standard exception without a text included).
QString escapedErrorMessage(const std::exception_ptr& error);

// True for the silent abort: an Abort whose text is empty.
bool isSilentAbort(const std::exception_ptr& error);

// The exception filter: drops the silent abort and messages beginning with "List ",
// shows the others in an error box. True when a box was shown.
bool reportEscapedError(const std::exception_ptr& error);

class QvwApplication : public QApplication {
    Q_OBJECT
public:
    QvwApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace qvw
