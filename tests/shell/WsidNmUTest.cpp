// TWsidNmF on real widgets: the label, a blank name refused, the name returned.
#include "shell/WsidNmU.h"

#include "TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qvw;

namespace {
// The base fixture gives each test a fresh scratch environment, the test prompter as `prompts` and
// the fake clock.
class WsidNmUTest : public test::QvwTest {};
} // namespace

TEST_F(WsidNmUTest, Controls)
{
    // The station ID passed to the constructor appears in the label text checked below.
    TWsidNmF dialog(QStringLiteral("K7"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Quorvel Remote"));
    EXPECT_EQ(dialog.NameLbl->text(), QStringLiteral("Please enter the name associated with workstation K7:"));
    EXPECT_EQ(dialog.NameEB->maxLength(), 39);
    EXPECT_EQ(dialog.SaveBB->text(), QStringLiteral("&Save"));
    EXPECT_EQ(dialog.CancelBB->text(), QStringLiteral("&Cancel"));
    // The dialog is sized so the label's preferred width fits, which keeps the full prompt with
    // its station ID visible.
    EXPECT_GE(dialog.width(), dialog.NameLbl->sizeHint().width()) << "the dialog is as wide as its label";
}

TEST_F(WsidNmUTest, SaveAndCancel)
{
    // One row per button press: the text typed, whether Cancel or Save is clicked, what name()
    // must return afterwards, whether the dialog has closed, and the message boxes expected.
    struct Case {
        const char* name;
        const char* typed;
        bool cancel;
        std::optional<QString> result;
        bool closed;
        QStringList boxes;
    };
    // Saving trims surrounding blanks, so "  Mary Smith " gives "Mary Smith". All-blank input is
    // refused with an error box and the dialog stays open. Cancel gives no name even when text was
    // typed.
    const std::vector<Case> cases = {
        {"a name", "  Mary Smith ", false, QStringLiteral("Mary Smith"), true, {}},
        {"blank name refused", "   ", false, std::nullopt, false, {QStringLiteral("The name must not be blank.")}},
        {"cancel returns nothing", "Mary", true, std::nullopt, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so the box texts compared belong to this case only.
        prompts.clear();
        TWsidNmF dialog(QStringLiteral("AB"));
        // Shown first so isVisible() afterwards tells whether the click closed it.
        dialog.show();
        dialog.NameEB->setText(QLatin1String(c.typed));
        (c.cancel ? dialog.CancelBB : dialog.SaveBB)->click();
        EXPECT_EQ(dialog.name(), c.result);
        EXPECT_EQ(dialog.isVisible(), !c.closed);
        EXPECT_EQ(prompts.texts(), c.boxes);
        if (!c.boxes.isEmpty()) {
            EXPECT_EQ(prompts.last().kind, MsgKind::Error);
        }
        dialog.hide();
    }
}

TEST_F(WsidNmUTest, AskNameShowsTheDialogModally)
{
    // A zero-delay timer fires only once the event loop runs, which happens inside the modal loop
    // askName starts. The lambda fills in the dialog that is then active and saves it.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TWsidNmF*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->NameEB->setText(QStringLiteral("Pat"));
        dialog->SaveBB->click();
    });
    EXPECT_EQ(TWsidNmF::askName(QStringLiteral("AB")), std::optional<QString>(QStringLiteral("Pat")));
}
