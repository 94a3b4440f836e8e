// The checking dialog: walks the text of an edit control word by word and, for each word
// the engine does not know, offers its suggestions and the choices Ignore, Ignore All,
// Change, Change All, Add and Cancel. The text is corrected inside the control, so the
// control holds the corrected text when the dialog closes; the word asked about is
// selected in the control meanwhile. Words of the change list and of an earlier "Change
// All" are changed without asking.
//
// start() looks for the first word to ask about; when there is none the dialog need not
// be shown. The dialog accepts itself after the last word and is rejected by Cancel (the
// changes made so far stay in the control).
#pragma once

#include "text/SpellText.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace qvw::text {

class SpellCheckDialog : public QDialog {
    Q_OBJECT
public:
    SpellCheckDialog(SpellEngine& engine, QTextEdit* control, SkipRules rules, QWidget* parent = nullptr);

    // Finds the first word to ask about (changing the ones changed unasked before it);
    // false when the text has none.
    bool start();
    // The word asked about now (empty when none).
    QString currentWord() const { return m_current ? m_current->word : QString(); }

    // "Options..." opens the options dialog through this function; the check goes on
    // from the current word with the new options.
    void setOptionsCommand(std::function<void()> command) { m_optionsCommand = std::move(command); }
    void setHelpCommand(std::function<void()> command);

    QLineEdit* WordEdit = nullptr;     // "Not in dictionary:"
    QLineEdit* ChangeToEdit = nullptr; // "Change to:"
    QListWidget* SuggestionsList = nullptr;
    QPushButton* IgnoreBtn = nullptr;
    QPushButton* IgnoreAllBtn = nullptr;
    QPushButton* ChangeBtn = nullptr;
    QPushButton* ChangeAllBtn = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* OptionsBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    void ignoreClick();
    void ignoreAllClick();
    void changeClick();
    void changeAllClick();
    void addClick();
    void optionsClick();
    // Moves on from `from` to the next word to ask about, or closes the dialog.
    void advance(int from);
    // Replaces the span in the control; returns the replacement's end.
    int replaceSpan(int start, int length, const QString& text);

    SpellEngine& m_engine;
    QTextEdit* m_control;
    SkipRules m_rules;
    std::optional<FlaggedWord> m_current;
    std::function<void()> m_optionsCommand;
    std::function<void()> m_helpCommand;
};

} // namespace qvw::text
