// The dictionary dialog; see UserDictionaryDialog.h.
#include "text/UserDictionaryDialog.h"

#include "platform/Prompter.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace qvw::text {

namespace {
// Joins a word and its replacement in a ChangesList entry; the selection handler and deleteClick
// split entries on the first occurrence of it.
const QString kArrow = QStringLiteral(" -> ");
}

// The engine is held by reference and must outlive the dialog. An empty clientNames leaves the
// client-names button disabled.
UserDictionaryDialog::UserDictionaryDialog(SpellEngine& engine, std::function<QStringList()> clientNames,
                                           QWidget* parent)
    : QDialog(parent), m_engine(engine), m_clientNames(std::move(clientNames))
{
    setObjectName(QStringLiteral("UserDictionaryDialog"));
    setWindowTitle(QStringLiteral("Dictionary Options"));
    WordEdit = new QLineEdit(this);
    WordEdit->setObjectName(QStringLiteral("WordEdit"));
    ChangeToEdit = new QLineEdit(this);
    ChangeToEdit->setObjectName(QStringLiteral("ChangeToEdit"));
    ChangeToEdit->setPlaceholderText(QStringLiteral("(blank: add the word to the dictionary)"));
    WordsList = new QListWidget(this);
    WordsList->setObjectName(QStringLiteral("WordsList"));
    ChangesList = new QListWidget(this);
    ChangesList->setObjectName(QStringLiteral("ChangesList"));
    const auto button = [this](QPushButton*& b, const char* name, const char* caption) {
        b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        // None of these buttons becomes the default through auto-default, so Enter in the edits
        // does not press Add or Delete.
        b->setAutoDefault(false);
    };
    button(AddBtn, "AddBtn", "&Add");
    button(DeleteBtn, "DeleteBtn", "&Delete");
    button(ClientNamesBtn, "ClientNamesBtn", "Add &client names");
    button(CloseBtn, "CloseBtn", "Close");
    ClientNamesBtn->setEnabled(bool(m_clientNames));

    auto* grid = new QGridLayout;
    auto* wordLabel = new QLabel(QStringLiteral("&Word:"), this);
    wordLabel->setBuddy(WordEdit);
    auto* changeLabel = new QLabel(QStringLiteral("C&hange to:"), this);
    changeLabel->setBuddy(ChangeToEdit);
    grid->addWidget(wordLabel, 0, 0);
    grid->addWidget(WordEdit, 0, 1);
    grid->addWidget(changeLabel, 1, 0);
    grid->addWidget(ChangeToEdit, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Words added:"), this), 2, 0, 1, 2);
    grid->addWidget(WordsList, 3, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Words changed automatically:"), this), 4, 0, 1, 2);
    grid->addWidget(ChangesList, 5, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(AddBtn);
    buttons->addWidget(DeleteBtn);
    buttons->addWidget(ClientNamesBtn);
    buttons->addStretch(1);
    buttons->addWidget(CloseBtn);
    auto* top = new QHBoxLayout(this);
    top->addLayout(grid, 1);
    top->addLayout(buttons);

    connect(AddBtn, &QPushButton::clicked, this, [this] { addClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { deleteClick(); });
    connect(ClientNamesBtn, &QPushButton::clicked, this, [this] { clientNamesClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    // Picking a word clears the other list's selection, copies the word into Word and empties
    // Change to. The empty text sent while fill() clears the list is ignored, so the edits are not
    // wiped at that point.
    connect(WordsList, &QListWidget::currentTextChanged, this, [this](const QString& w) {
        if (!w.isEmpty()) {
            ChangesList->setCurrentRow(-1);
            WordEdit->setText(w);
            ChangeToEdit->clear();
        }
    });
    // Splits an entry such as "teh -> the" into "teh" and "the". Text without the arrow, including
    // the empty text sent while the list is cleared, is ignored.
    connect(ChangesList, &QListWidget::currentTextChanged, this, [this](const QString& entry) {
        const int arrow = int(entry.indexOf(kArrow));
        if (arrow < 0)
            return;
        WordsList->setCurrentRow(-1);
        WordEdit->setText(entry.left(arrow));
        ChangeToEdit->setText(entry.mid(arrow + kArrow.size()));
    });
    fill();
}

// Both lists are rebuilt from the engine after every edit. The words are sorted
// case-insensitively; the changes keep the engine's order.
void UserDictionaryDialog::fill()
{
    WordsList->clear();
    QStringList words = m_engine.userWords();
    words.sort(Qt::CaseInsensitive);
    WordsList->addItems(words);
    ChangesList->clear();
    for (const auto& [from, to] : m_engine.changes())
        ChangesList->addItem(from + kArrow + to);
}

void UserDictionaryDialog::reportFailure(const QString& error)
{
    showMessage(MsgKind::Error, QStringLiteral("The dictionary could not be saved.\r") + error);
}

void UserDictionaryDialog::addClick()
{
    const QString word = WordEdit->text().trimmed();
    // Only a blank entry or one containing a space is refused; a warning is shown and the edits
    // are kept.
    if (word.isEmpty() || word.contains(QLatin1Char(' '))) {
        showMessage(MsgKind::Warning, QStringLiteral("Please type one word (no blanks) to add."));
        return;
    }
    QString error;
    const QString to = ChangeToEdit->text().trimmed();
    // A blank Change to adds the word itself; otherwise it adds the word-to-replacement pair. The
    // lists are refreshed and the edits cleared even after a failure, so the lists show what the
    // engine holds.
    const bool ok = to.isEmpty() ? m_engine.addWord(word, &error) : m_engine.addChange(word, to, &error);
    if (!ok)
        reportFailure(error);
    fill();
    WordEdit->clear();
    ChangeToEdit->clear();
}

void UserDictionaryDialog::deleteClick()
{
    QString error;
    bool ok = true;
    // The word list is checked first, and an item counts only while it is selected. Selecting in
    // one list sets the other's current row to -1, so at most one list normally has a selection.
    if (QListWidgetItem* w = WordsList->currentItem(); w && w->isSelected()) {
        ok = m_engine.removeWord(w->text(), &error);
    } else if (QListWidgetItem* c = ChangesList->currentItem(); c && c->isSelected()) {
        // The change is removed by its key, which is the entry's text before the arrow.
        ok = m_engine.removeChange(c->text().left(c->text().indexOf(kArrow)), &error);
    } else {
        return;
    }
    if (!ok)
        reportFailure(error);
    fill();
    WordEdit->clear();
    ChangeToEdit->clear();
}

QStringList UserDictionaryDialog::wordsToAdd(const QStringList& names, const SpellEngine& engine)
{
    // The pattern matches runs of ASCII letters, optionally joined by single apostrophes, such as
    // "O'Brien".
    static const QRegularExpression word(QStringLiteral("[A-Za-z]+(?:['\u2019][A-Za-z]+)*"));
    QStringList out;
    // Single letters are dropped. All-caps words keep their first letter and lowercase the rest,
    // so "O'BRIEN" becomes "O'brien". Mixed case such as "McDonald" is kept as it is. Repeats and
    // words the engine already knows are left out, so a surname found in several names is added
    // once.
    for (const QString& name : names) {
        for (auto it = word.globalMatch(name); it.hasNext();) {
            QString w = it.next().captured();
            if (w.size() < 2)
                continue;
            // Client names come in capitals from the host: the dictionary keeps "Smithers".
            if (w == w.toUpper())
                w = w.left(1) + w.mid(1).toLower();
            if (!out.contains(w) && !engine.known(w))
                out << w;
        }
    }
    return out;
}

void UserDictionaryDialog::clientNamesClick()
{
    if (!m_clientNames)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QStringList words = wordsToAdd(m_clientNames(), m_engine);
    QString error;
    const bool ok = m_engine.addWords(words, &error);
    // The cursor is restored before the lists refresh and before any message box, so the boxes
    // show the normal cursor.
    QApplication::restoreOverrideCursor();
    fill();
    if (!ok)
        reportFailure(error);
    else
        showMessage(MsgKind::Information, QString::number(words.size())
                                              + QStringLiteral(" words of client names were added to the dictionary."));
}

} // namespace qvw::text
