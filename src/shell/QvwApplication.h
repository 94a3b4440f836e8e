// The entry program's application object. Its one addition is the application-wide
// exception filter: a failure that escapes an event handler is caught where Qt delivers
// every event, and reported as the original's application object did (an error whose
// message begins with "List " is dropped, every other one shown in an error box), so
// the program goes on with its next event.
#pragma once

#include <QApplication>
#include <QString>
#include <exception>

namespace qvw {

// The message of an escaped failure: an Abort's text, a standard exception's what(), or a
// fixed text for anything else.
QString escapedErrorMessage(const std::exception_ptr& error);

// The exception filter: drops messages beginning with "List ", shows the others in an
// error box. True when a box was shown.
bool reportEscapedError(const std::exception_ptr& error);

class QvwApplication : public QApplication {
    Q_OBJECT
public:
    QvwApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace qvw
