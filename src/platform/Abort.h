// The silent abort: failures of the lower layers travel up as an Abort carrying the
// message text. The handler that started the action catches it and either shows the
// text (showAbort) or ends quietly; an uncaught Abort only ends the current action.
#pragma once

#include <QString>
#include <exception>
#include <string>

namespace qvw {

class Abort : public std::exception {
public:
    explicit Abort(QString message) : m_message(std::move(message)), m_utf8(m_message.toStdString()) {}
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};

} // namespace qvw
