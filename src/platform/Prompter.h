// Every message box of the program goes through one Prompter. The window build shows a
// QMessageBox (QtPrompter); tests install a TestPrompter that records each box and
// answers from a script. Texts are kept exactly as written ("\r" is the line break).
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

namespace qvw {

enum class MsgKind {
    Warning,      // yellow exclamation
    Error,        // red stop sign
    Information,  // blue "i"
    Confirmation, // question mark
    Plain,        // no icon (diagnostic checkpoints, "Windows Error")
};

// Button flags; a button set is an OR of them.
enum MsgButton : unsigned {
    BtnNone = 0,
    BtnOk = 1u << 0,
    BtnCancel = 1u << 1,
    BtnYes = 1u << 2,
    BtnNo = 1u << 3,
    BtnAbort = 1u << 4,
    BtnRetry = 1u << 5,
    BtnIgnore = 1u << 6,
    BtnHelp = 1u << 7,
    BtnAll = 1u << 8,
    BtnYesToAll = 1u << 9,
    BtnNoToAll = 1u << 10,
};
using MsgButtons = unsigned;

inline constexpr MsgButtons kOk = BtnOk;
inline constexpr MsgButtons kOkCancel = BtnOk | BtnCancel;
inline constexpr MsgButtons kYesNo = BtnYes | BtnNo;
inline constexpr MsgButtons kYesNoCancel = BtnYes | BtnNo | BtnCancel;
inline constexpr MsgButtons kAbortRetryIgnore = BtnAbort | BtnRetry | BtnIgnore;
inline constexpr MsgButtons kRetryCancel = BtnRetry | BtnCancel;

struct MessageRequest {
    MsgKind kind = MsgKind::Information;
    QString text;
    MsgButtons buttons = kOk;
    QString caption;              // empty: the application title
    MsgButton defaultButton = BtnNone; // none: the first button of the set
    std::optional<QPoint> position;    // screen position of the box's top left, when placed
};

class Prompter {
public:
    virtual ~Prompter() = default;
    // Shows the box modally and returns the button pressed (Cancel when closed otherwise,
    // or the only button of a one-button box).
    virtual MsgButton ask(const MessageRequest& request) = 0;
};

// The program-wide prompter; tests install theirs with setPrompter.
Prompter& prompter();
void setPrompter(Prompter* p); // not owned; nullptr restores the default
// The prompter used when none is installed: the console one until a program with a
// window system installs its QtPrompter.
void setDefaultPrompter(Prompter* p);

// The program's title ("Quorvel Remote"): the caption of a box that names none. It is
// kept apart from Qt's application display name, which Qt would add to the caption of
// every window on X11. Until one is set, the application's name.
void setApplicationTitle(const QString& title);
QString applicationTitle();

// Shorthands for the common boxes.
MsgButton showMessage(MsgKind kind, const QString& text, MsgButtons buttons = kOk);
inline void showError(const QString& text) { showMessage(MsgKind::Error, text); }
inline void showWarning(const QString& text) { showMessage(MsgKind::Warning, text); }
inline void showInformation(const QString& text) { showMessage(MsgKind::Information, text); }
// A Yes/No question (confirmation box); true for Yes.
bool askYesNo(const QString& text, MsgKind kind = MsgKind::Confirmation);

// Records every box and answers from a queue. An unscripted box gets `fallback`
// (by default the first button of its set) and is counted in unexpected().
class TestPrompter final : public Prompter {
public:
    MsgButton ask(const MessageRequest& request) override;

    void answer(MsgButton b) { m_answers.push_back(b); }
    void answerAll(std::initializer_list<MsgButton> bs) { m_answers.insert(m_answers.end(), bs); }
    void setFallback(MsgButton b) { m_fallback = b; }

    const std::vector<MessageRequest>& shown() const { return m_shown; }
    QStringList texts() const;
    const MessageRequest& last() const { return m_shown.back(); }
    int unexpected() const { return m_unexpected; }
    int pendingAnswers() const { return static_cast<int>(m_answers.size()); }
    void clear();

private:
    std::vector<MessageRequest> m_shown;
    std::deque<MsgButton> m_answers;
    MsgButton m_fallback = BtnNone;
    int m_unexpected = 0;
};

// Installs a TestPrompter for the lifetime of the guard.
class ScopedTestPrompter {
public:
    ScopedTestPrompter() { setPrompter(&m_p); }
    ~ScopedTestPrompter() { setPrompter(nullptr); }
    ScopedTestPrompter(const ScopedTestPrompter&) = delete;
    ScopedTestPrompter& operator=(const ScopedTestPrompter&) = delete;
    TestPrompter* operator->() { return &m_p; }
    TestPrompter& operator*() { return m_p; }

private:
    TestPrompter m_p;
};

// The first button of a set in the order OK, Yes, No, Cancel, Abort, Retry, Ignore, ...
MsgButton firstButton(MsgButtons set);

} // namespace qvw
