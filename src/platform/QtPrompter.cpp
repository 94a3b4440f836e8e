/*
 * Shows a message request as a modal QMessageBox parented to the active window, and turns the
 * clicked button back into the program's own button flag. One table, kButtons, is used both ways:
 * it builds the Qt button set from the request's flags and maps the Qt result back. ask picks the
 * icon, turns carriage returns into line breaks, and chooses a caption, a default button and an
 * optional position before the box runs. installProgramPrompter picks between this prompter and
 * none, based on the environment.
 */
#include "platform/QtPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace qvw {

namespace {

struct ButtonMap {
    MsgButton ours;
    QMessageBox::StandardButton qt;
};

// Both lookups scan in this order and stop at, or keep, the first entry whose flag or Qt value
// matches.
constexpr ButtonMap kButtons[] = {
    {BtnOk, QMessageBox::Ok},           {BtnCancel, QMessageBox::Cancel},
    {BtnYes, QMessageBox::Yes},         {BtnNo, QMessageBox::No},
    {BtnAbort, QMessageBox::Abort},     {BtnRetry, QMessageBox::Retry},
    {BtnIgnore, QMessageBox::Ignore},   {BtnHelp, QMessageBox::Help},
    {BtnAll, QMessageBox::YesAll},      {BtnYesToAll, QMessageBox::YesToAll},
    {BtnNoToAll, QMessageBox::NoToAll},
};

QMessageBox::Icon iconFor(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Warning: return QMessageBox::Warning;
    case MsgKind::Error: return QMessageBox::Critical;
    case MsgKind::Information: return QMessageBox::Information;
    case MsgKind::Confirmation: return QMessageBox::Question;
    case MsgKind::Plain: return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MsgButton QtPrompter::ask(const MessageRequest& request)
{
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(iconFor(request.kind));
    QString text = request.text;
    // The "\r\n" pair must be replaced before lone "\r", or each pair would become two breaks:
    // "a\r\nb\rc" becomes "a\nb\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(text);
    box.setWindowTitle(request.caption.isEmpty() ? applicationTitle() : request.caption);
    QMessageBox::StandardButtons set;
    for (const auto& m : kButtons)
        if (request.buttons & m.ours)
            set |= m.qt;
    // A request naming none of the table's flags still gets an Ok button, so the box can be
    // closed.
    if (!set)
        set = QMessageBox::Ok;
    box.setStandardButtons(set);
    // Becomes the default only when that button is actually shown.
    const MsgButton def = request.defaultButton != BtnNone ? request.defaultButton : firstButton(request.buttons);
    for (const auto& m : kButtons)
        if (m.ours == def && (set & m.qt))
            box.setDefaultButton(m.qt);
    if (request.position)
        box.move(*request.position);
    const int r = box.exec();
    for (const auto& m : kButtons)
        if (r == m.qt)
            return m.ours;
    // A result matching no entry, such as a box closed without a standard button, becomes Cancel
    // when Cancel was offered, otherwise the first requested button.
    return (request.buttons & BtnCancel) ? BtnCancel : firstButton(request.buttons);
}

void installQtPrompter()
{
    // The function-local static lives until the program ends, so the pointer handed to
    // setDefaultPrompter stays valid.
    static QtPrompter p;
    setDefaultPrompter(&p);
}

void installProgramPrompter()
{
    // Any non-empty value skips the Qt prompter and passes null instead.
    if (qEnvironmentVariableIsEmpty("QVW_CONSOLE_PROMPTS"))
        installQtPrompter();
    else
        setDefaultPrompter(nullptr);
}

} // namespace qvw
