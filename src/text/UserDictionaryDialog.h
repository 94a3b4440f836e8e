// The dictionary dialog ("&Dictionary Options"): the words the user added (userdic.tlx)
// and the words changed automatically (correct.tlx). Each add or delete is saved at once.
// "Add &client names" adds the words of the firm's client names (from the validation
// files) that the dictionary does not know.
#pragma once

#include "text/SpellEngine.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace qvw::text {

class UserDictionaryDialog : public QDialog {
    Q_OBJECT
public:
    // `clientNames` gives the client names; empty: the button is disabled.
    UserDictionaryDialog(SpellEngine& engine, std::function<QStringList()> clientNames, QWidget* parent = nullptr);

    // The words of `names` to add: letters (with inner apostrophes), two or more, not yet
    // known to the dictionary, each once.
    static QStringList wordsToAdd(const QStringList& names, const SpellEngine& engine);

    QLineEdit* WordEdit = nullptr;
    QLineEdit* ChangeToEdit = nullptr;
    QListWidget* WordsList = nullptr;   // added words
    QListWidget* ChangesList = nullptr; // "word -> replacement"
    QPushButton* AddBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* ClientNamesBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

private:
    void fill();
    void addClick();
    void deleteClick();
    void clientNamesClick();
    void reportFailure(const QString& error);

    SpellEngine& m_engine;
    std::function<QStringList()> m_clientNames;
};

} // namespace qvw::text
