// TNotesF, the case notes window: the notes of the case on the entry screen, shown beside
// it (unless "Hide N&otes" is checked) when a case with notes is accepted, and by the
// "&Notes" button at any time. Clear empties it.
#pragma once

#include "notes/CaseNotes.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qvw {

class TNotesF : public QWidget {
    Q_OBJECT
public:
    explicit TNotesF(QWidget* parent = nullptr);

    // Puts `notes` in the window (shown or not).
    void setNotes(const notes::CaseNotes& notes);
    // Empties the window.
    void clearNotes();
    const notes::CaseNotes& notes() const { return m_notes; }

    QLabel* LabelCase = nullptr;
    QPlainTextEdit* NotesMemo = nullptr;
    QPushButton* CloseBitBtn = nullptr;

private:
    notes::CaseNotes m_notes;
};

} // namespace qvw
