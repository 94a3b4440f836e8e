// Shared pieces of the spelling tests: a scratch registry and program folder, an engine on
// the installed en_US dictionary with the user's word lists in the program folder, and a
// runner that answers each checking dialog from a script.
#pragma once

#include "SettingsFixture.h"

#include "text/SpellCheckDialog.h"
#include "text/SpellEngine.h"
#include "text/SpellService.h"
#include "text/SpellSetup.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <deque>
#include <functional>

namespace qvw::test {

inline text::SpellConfig userListsIn(const QString& folder)
{
    text::SpellConfig c;
    c.mainPath = folder;
    c.mainFiles = text::mainListFiles();
    c.userPath = folder;
    c.userFiles = {QStringLiteral("correct.tlx"), QStringLiteral("userdic.tlx")};
    return c;
}

// One answer to a checking dialog: the word it must ask about and the button pressed
// (with the "Change to" text for Change and Change All; empty keeps the first suggestion).
struct SpellAnswer {
    QString word;
    const char* button;
    QString changeTo = {};
};

// Answers each checking dialog from a script, recording the words asked about.
struct SpellScript {
    // A runner that presses the scripted buttons of each checking dialog in turn.
    ModalRunner scriptedRunner()
    {
        return [this](QDialog& d) {
            auto* check = qobject_cast<text::SpellCheckDialog*>(&d);
            if (!check) {
                otherDialogs << d.objectName();
                return int(QDialog::Rejected);
            }
            ++dialogsShown;
            bool cancelled = false;
            while (check->currentWord().size() && !answers.empty()) {
                const SpellAnswer a = answers.front();
                answers.pop_front();
                asked << check->currentWord();
                EXPECT_EQ(check->currentWord(), a.word);
                if (!a.changeTo.isEmpty())
                    check->ChangeToEdit->setText(a.changeTo);
                check->findChild<QPushButton*>(QLatin1String(a.button))->click();
                if (QLatin1String(a.button) == QLatin1String("CancelBtn")) {
                    cancelled = true;
                    break;
                }
            }
            if (check->currentWord().size() && !cancelled) {
                ADD_FAILURE() << "unexpected word " << check->currentWord().toStdString();
                check->reject();
            }
            return check->result();
        };
    }

    std::deque<SpellAnswer> answers;
    QStringList asked;
    QStringList otherDialogs;
    int dialogsShown = 0;
};

class SpellFixture : public SettingsFixture, public SpellScript {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        ASSERT_TRUE(QFile::exists(QStringLiteral("/usr/share/hunspell/en_US.dic"))) << "hunspell-en-us is installed";
    }
    void TearDown() override
    {
        text::SpellEngine::setSystemDictionaryFolder(QString());
        SettingsFixture::TearDown();
    }
};

} // namespace qvw::test
