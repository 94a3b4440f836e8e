// The checking dialog; see SpellCheckDialog.h.
#include "text/SpellCheckDialog.h"

#include "platform/Prompter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace qvw::text {

// The dialog edits `control` directly, so the control must outlive the dialog. The rules are moved
// in and passed to each word search.
SpellCheckDialog::SpellCheckDialog(SpellEngine& engine, QTextEdit* control, SkipRules rules, QWidget* parent)
    : QDialog(parent), m_engine(engine), m_control(control), m_rules(std::move(rules))
{
    setObjectName(QStringLiteral("SpellCheckDialog"));
    setWindowTitle(QStringLiteral("Check Spelling"));
    auto* grid = new QGridLayout;
    WordEdit = new QLineEdit(this);
    WordEdit->setObjectName(QStringLiteral("WordEdit"));
    WordEdit->setReadOnly(true);
    ChangeToEdit = new QLineEdit(this);
    ChangeToEdit->setObjectName(QStringLiteral("ChangeToEdit"));
    SuggestionsList = new QListWidget(this);
    SuggestionsList->setObjectName(QStringLiteral("SuggestionsList"));
    auto* wordLabel = new QLabel(QStringLiteral("&Not in dictionary:"), this);
    wordLabel->setBuddy(WordEdit);
    auto* changeLabel = new QLabel(QStringLiteral("C&hange to:"), this);
    changeLabel->setBuddy(ChangeToEdit);
    auto* suggestLabel = new QLabel(QStringLiteral("&Suggestions:"), this);
    suggestLabel->setBuddy(SuggestionsList);
    grid->addWidget(wordLabel, 0, 0);
    grid->addWidget(WordEdit, 0, 1);
    grid->addWidget(changeLabel, 1, 0);
    grid->addWidget(ChangeToEdit, 1, 1);
    grid->addWidget(suggestLabel, 2, 0, Qt::AlignTop);
    grid->addWidget(SuggestionsList, 2, 1);

    auto* buttons = new QVBoxLayout;
    // Creates each side button into the given member pointer, names it, and stacks it in the
    // button column in call order.
    const auto button = [this, buttons](QPushButton*& b, const char* name, const char* caption) {
        b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    button(IgnoreBtn, "IgnoreBtn", "&Ignore");
    button(IgnoreAllBtn, "IgnoreAllBtn", "I&gnore All");
    button(ChangeBtn, "ChangeBtn", "&Change");
    button(ChangeAllBtn, "ChangeAllBtn", "Change A&ll");
    button(AddBtn, "AddBtn", "&Add");
    buttons->addSpacing(8);
    button(OptionsBtn, "OptionsBtn", "&Options...");
    button(HelpBtn, "HelpBtn", "&Help");
    button(CancelBtn, "CancelBtn", "Cancel");
    buttons->addStretch(1);
    // Change is the default button, so Enter in "Change to" applies the change.
    ChangeBtn->setDefault(true);
    // Help stays hidden until setHelpCommand gives it a non-empty command.
    HelpBtn->setVisible(false);

    auto* top = new QHBoxLayout(this);
    top->addLayout(grid, 1);
    top->addLayout(buttons);

    connect(IgnoreBtn, &QPushButton::clicked, this, [this] { ignoreClick(); });
    connect(IgnoreAllBtn, &QPushButton::clicked, this, [this] { ignoreAllClick(); });
    connect(ChangeBtn, &QPushButton::clicked, this, [this] { changeClick(); });
    connect(ChangeAllBtn, &QPushButton::clicked, this, [this] { changeAllClick(); });
    connect(AddBtn, &QPushButton::clicked, this, [this] { addClick(); });
    connect(OptionsBtn, &QPushButton::clicked, this, [this] { optionsClick(); });
    connect(HelpBtn, &QPushButton::clicked, this, [this] {
        if (m_helpCommand)
            m_helpCommand();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Picking a suggestion copies it into "Change to", which is the text Change and Change All
    // use.
    connect(SuggestionsList, &QListWidget::currentTextChanged, ChangeToEdit, &QLineEdit::setText);
    connect(SuggestionsList, &QListWidget::itemDoubleClicked, this, [this] { changeClick(); });
}

// The Help button shows only while a command is set; an empty function hides it again.
void SpellCheckDialog::setHelpCommand(std::function<void()> command)
{
    m_helpCommand = std::move(command);
    HelpBtn->setVisible(bool(m_helpCommand));
}

// When the text has no word to ask about, advance has already called done(Accepted) and m_current
// is empty, so the result is false.
bool SpellCheckDialog::start()
{
    advance(0);
    return m_current.has_value();
}

// For example, start 10 with length 3 replaced by "there" returns 15, so the next search begins
// after the new text rather than inside it.
int SpellCheckDialog::replaceSpan(int start, int length, const QString& text)
{
    QTextCursor c(m_control->document());
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    c.insertText(text);
    return start + int(text.size());
}

// Words that carry a change are replaced without asking, and the search resumes after the
// replacement, so a replacement is never checked again. The first word without a change becomes
// the current word and fills the fields.
void SpellCheckDialog::advance(int from)
{
    // Cleared first, so once the dialog closes, currentWord() returns empty.
    m_current.reset();
    for (;;) {
        std::optional<FlaggedWord> w = nextFlaggedWord(m_control->toPlainText(), from, m_engine, m_rules);
        if (!w) {
            done(QDialog::Accepted);
            return;
        }
        if (w->change) {
            from = replaceSpan(w->start, w->length, *w->change);
            continue;
        }
        m_current = std::move(w);
        break;
    }
    WordEdit->setText(m_current->word);
    SuggestionsList->clear();
    const QStringList suggestions = m_engine.suggestions(m_current->word);
    SuggestionsList->addItems(suggestions);
    if (!suggestions.isEmpty())
        SuggestionsList->setCurrentRow(0);
    // "Change to" starts with the first suggestion, or with the word itself when Hunspell offers
    // none.
    ChangeToEdit->setText(suggestions.isEmpty() ? m_current->word : suggestions.first());
    // The word asked about stands selected in the text.
    QTextCursor c(m_control->document());
    c.setPosition(m_current->start);
    c.setPosition(m_current->start + m_current->length, QTextCursor::KeepAnchor);
    m_control->setTextCursor(c);
    m_control->ensureCursorVisible();
    // The focus goes to "Change to" so a correction can be typed at once.
    ChangeToEdit->setFocus();
}

// Ignore resumes the search just past the word, so this occurrence stays as it is.
void SpellCheckDialog::ignoreClick()
{
    if (m_current)
        advance(m_current->start + m_current->length);
}

void SpellCheckDialog::ignoreAllClick()
{
    if (!m_current)
        return;
    // The engine remembers the word for the rest of the run, so later narratives pass it over as
    // well.
    m_engine.ignoreAll(m_current->word);
    advance(m_current->start + m_current->length);
}

void SpellCheckDialog::changeClick()
{
    if (!m_current)
        return;
    const QString to = ChangeToEdit->text();
    // The search resumes after the inserted text.
    advance(replaceSpan(m_current->start, m_current->length, to));
}

void SpellCheckDialog::changeAllClick()
{
    if (!m_current)
        return;
    const QString to = ChangeToEdit->text();
    // Resuming at the word's own start lets this same occurrence come back marked for change, so
    // advance replaces it without asking.
    m_engine.changeAll(m_current->word, to);
    // The rest of this text is changed as the check reaches it.
    advance(m_current->start);
}

void SpellCheckDialog::addClick()
{
    if (!m_current)
        return;
    QString error;
    // A failed save only warns: the engine has already accepted the word for this run.
    if (!m_engine.addWord(m_current->word, &error))
        showMessage(MsgKind::Warning, QStringLiteral("The word \"") + m_current->word
                                          + QStringLiteral("\" is accepted for now but could not be saved:\r") + error);
    advance(m_current->start + m_current->length);
}

// The search restarts at the current word, so the options chosen in the options dialog apply to it
// as well.
void SpellCheckDialog::optionsClick()
{
    if (!m_current)
        return;
    if (m_optionsCommand)
        m_optionsCommand();
    advance(m_current->start);
}

} // namespace qvw::text
