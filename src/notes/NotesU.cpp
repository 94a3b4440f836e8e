// The case notes window.
#include "notes/NotesU.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvw {

// A top-level window with a read-only memo; Close only hides it, so the widget and its notes stay
// and the Notes button can show it again.
TNotesF::TNotesF(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("NotesF"));
    setWindowTitle(QStringLiteral("Case Notes"));
    resize(520, 300);
    LabelCase = new QLabel(this);
    LabelCase->setObjectName(QStringLiteral("LabelCase"));
    NotesMemo = new QPlainTextEdit(this);
    NotesMemo->setObjectName(QStringLiteral("NotesMemo"));
    NotesMemo->setReadOnly(true);
    CloseBitBtn = new QPushButton(QStringLiteral("&Close"), this);
    CloseBitBtn->setObjectName(QStringLiteral("CloseBitBtn"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CloseBitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelCase);
    layout->addWidget(NotesMemo, 1);
    layout->addLayout(buttons);
    connect(CloseBitBtn, &QPushButton::clicked, this, &QWidget::hide);
}

// A copy is kept in m_notes so notes() returns what the window shows; label and title name the
// case as client code and suffix, for example "Notes for 1234-01".
void TNotesF::setNotes(const notes::CaseNotes& notes)
{
    m_notes = notes;
    LabelCase->setText(QStringLiteral("Notes for %1-%2").arg(notes.clientCode, notes.caseSuffix));
    setWindowTitle(QStringLiteral("Case Notes - %1-%2").arg(notes.clientCode, notes.caseSuffix));
    NotesMemo->setPlainText(notes::notesText(notes));
}

void TNotesF::clearNotes()
{
    // A default CaseNotes keeps notes() in step with the emptied window.
    m_notes = notes::CaseNotes{};
    LabelCase->clear();
    setWindowTitle(QStringLiteral("Case Notes"));
    NotesMemo->clear();
}

} // namespace qvw
