/*
 * Sends every message box to the installed prompter, else to the default one, which starts as a
 * console prompter writing to standard error. It also keeps the program's title and implements the
 * scripted TestPrompter, whose answers are consumed in order.
 */
#include "platform/Prompter.h"

#include <QCoreApplication>
#include <QTextStream>

namespace qvw {

namespace {

// Without a window system (tools, the companion before its window) a box can only be
// written to standard error; it answers with the first button.
class ConsolePrompter final : public Prompter {
public:
    MsgButton ask(const MessageRequest& request) override
    {
        QTextStream err(stderr);
        QString text = request.text;
        // "\r" is the program's line break; the console needs "\n".
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        err << text << Qt::endl;
        return firstButton(request.buttons);
    }
};

ConsolePrompter g_console;
QString g_title;
Prompter* g_default = &g_console;
// Takes precedence over `g_default` while set; nullptr falls back to it.
Prompter* g_prompter = nullptr;

} // namespace

void setApplicationTitle(const QString& title) { g_title = title; }

QString applicationTitle() { return g_title.isEmpty() ? QCoreApplication::applicationName() : g_title; }

// A null argument restores the console prompter, so prompter() always has one to return.
void setDefaultPrompter(Prompter* p) { g_default = p ? p : &g_console; }

Prompter& prompter() { return g_prompter ? *g_prompter : *g_default; }

void setPrompter(Prompter* p) { g_prompter = p; }

MsgButton showMessage(MsgKind kind, const QString& text, MsgButtons buttons)
{
    MessageRequest r;
    r.kind = kind;
    r.text = text;
    r.buttons = buttons;
    return prompter().ask(r);
}

bool askYesNo(const QString& text, MsgKind kind) { return showMessage(kind, text, kYesNo) == BtnYes; }

MsgButton firstButton(MsgButtons set)
{
    // This order decides which button counts as first: kYesNoCancel gives BtnYes, kRetryCancel
    // gives BtnCancel, and an empty set gives BtnOk.
    static const MsgButton order[] = {BtnOk, BtnYes, BtnNo, BtnCancel, BtnAbort, BtnRetry,
                                      BtnIgnore, BtnAll, BtnYesToAll, BtnNoToAll, BtnHelp};
    for (MsgButton b : order)
        if (set & b)
            return b;
    return BtnOk;
}

MsgButton TestPrompter::ask(const MessageRequest& request)
{
    m_shown.push_back(request);
    // Scripted answers are used first-in, first-out; once they run out, each box is counted as
    // unexpected.
    if (!m_answers.empty()) {
        const MsgButton b = m_answers.front();
        m_answers.pop_front();
        return b;
    }
    ++m_unexpected;
    return m_fallback != BtnNone ? m_fallback : firstButton(request.buttons);
}

QStringList TestPrompter::texts() const
{
    QStringList out;
    for (const auto& r : m_shown)
        out << r.text;
    return out;
}

// The fallback button is kept across a clear.
void TestPrompter::clear()
{
    m_shown.clear();
    m_answers.clear();
    m_unexpected = 0;
}

} // namespace qvw
