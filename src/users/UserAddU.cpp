// TUserAddF; see UserAddU.h.
#include "users/UserAddU.h"

#include "platform/Prompter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace qvw {

namespace {

// Builds a field whose validator admits only `pattern` and which turns each user edit to upper
// case.
QLineEdit* upperCaseEdit(QWidget* parent, const QString& name, int maxLength, const QString& pattern)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    // The ID names the station's batch files: letters and digits only.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
    // textEdited fires only for user edits, not for setText, so the setText below does not call
    // this handler again; prepareModify's setText is not upper-cased here, but id() and wall()
    // upper-case on reading.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            // setText puts the cursor at the end; restoring it lets the user keep typing in the
            // middle of the text.
            const int pos = e->cursorPosition();
            e->setText(upper);
            e->setCursorPosition(pos);
        }
    });
    return e;
}

} // namespace

TUserAddF::TUserAddF(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UserAddF"));
    setModal(true);

    // The pattern allows zero to two characters so partial input is accepted while typing; the
    // full length of two is checked only by SaveBitBtnClick.
    Edit1 = upperCaseEdit(this, QStringLiteral("Edit1"), 2, QStringLiteral("[A-Za-z0-9]{0,2}"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    // 39 matches the name width that UsersGrid's sort key pads and cuts to.
    Edit2->setMaxLength(39);
    // "[!-~]?" admits one printable ASCII character other than a blank, or nothing for no ethical
    // wall.
    Edit3 = upperCaseEdit(this, QStringLiteral("Edit3"), 1, QStringLiteral("[!-~]?"));
    Edit1->setFixedWidth(40);
    Edit3->setFixedWidth(24);

    auto* grid = new QGridLayout;
    auto* l1 = new QLabel(QStringLiteral("WSID"), this);
    l1->setBuddy(Edit1);
    auto* l2 = new QLabel(QStringLiteral("User Name"), this);
    l2->setBuddy(Edit2);
    auto* l3 = new QLabel(QStringLiteral("Ethical\nWall\nCode"), this);
    l3->setBuddy(Edit3);
    l3->setAlignment(Qt::AlignCenter);
    grid->addWidget(l1, 0, 0);
    grid->addWidget(l2, 0, 1);
    grid->addWidget(l3, 0, 2);
    grid->addWidget(Edit1, 1, 0);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(Edit3, 1, 2);
    grid->setColumnMinimumWidth(1, 260);

    SaveBitBtn = new QPushButton(QStringLiteral("&Save"), this);
    SaveBitBtn->setObjectName(QStringLiteral("SaveBitBtn"));
    // Enter presses Save; Cancel is kept from becoming the default when it has focus.
    SaveBitBtn->setDefault(true);
    CancelBitBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBitBtn->setObjectName(QStringLiteral("CancelBitBtn"));
    CancelBitBtn->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBitBtn);
    buttons->addWidget(CancelBitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(SaveBitBtn, &QPushButton::clicked, this, &TUserAddF::SaveBitBtnClick);
    connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Starts in add mode; the caller calls prepareAdd or prepareModify again before each showing,
    // as the one dialog is reused.
    prepareAdd();
}

void TUserAddF::prepareAdd()
{
    setWindowTitle(QStringLiteral("Adding a New Remote User"));
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Edit1->setFocus();
}

void TUserAddF::prepareModify(const QString& id, const QString& name, const QString& wall)
{
    setWindowTitle(QStringLiteral("Modifying a Remote User"));
    Edit1->setText(id);
    // Trimmed because the values come from grid cells that may carry padding from the file.
    Edit2->setText(name.trimmed());
    Edit3->setText(wall.trimmed());
    Edit1->setFocus();
}

QString TUserAddF::id() const { return Edit1->text().trimmed().toUpper(); }
QString TUserAddF::userName() const { return Edit2->text().trimmed(); }
QString TUserAddF::wall() const { return Edit3->text().trimmed().toUpper(); }

void TUserAddF::SaveBitBtnClick()
{
    // Fewer than two means empty or one character; the field's length limit already rules out
    // more.
    if (id().size() < 2) {
        showInformation(QStringLiteral("Invalid workstation ID:  must be 2 characters."));
        Edit1->setFocus();
        return;
    }
    if (userName().isEmpty()) {
        showInformation(QStringLiteral("User Name cannot be blank."));
        Edit2->setFocus();
        return;
    }
    // The ethical-wall code may stay empty; only the ID and the name are required.
    accept();
}

} // namespace qvw
