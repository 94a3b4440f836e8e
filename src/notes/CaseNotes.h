// Case notes: what the firm noted about a client and a matter, read from the host's notes
// file note.lf in the master validation directory (layout Note in ValidationLayouts.h).
//
// The notes of a case are the client's own notes (blank case suffix), which hold for
// every matter of the client, followed by the matter's notes, each in line-number order
// (key 1: client + case + line). Delinquent-account notes (type "D") are notes too and
// are shown with a mark. The file is opened in slot 199 for the read only: the host
// replaces it with every new validation set, and the slot is shared with other
// short-lived files. No notes file means no notes: many firms keep none.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace qvw::notes {

struct NoteLine {
    QDate date;          // invalid when the note carries none
    QString author;      // employee code
    QString text;
    bool clientWide = false; // a note about the client as a whole
    bool delinquent = false; // type "D"
};

struct CaseNotes {
    bool ok = true;
    QString error; // why the file could not be read (ok false)
    QString clientCode;
    QString caseSuffix;
    std::vector<NoteLine> lines;

    bool empty() const { return lines.empty(); }
};

// The notes of client `clientCode`, case `caseSuffix`; the slot is closed on every path.
CaseNotes readCaseNotes(const QString& masterDir, const QString& clientCode, const QString& caseSuffix);

// The notes as the notes window shows them: a heading for the client's and for the
// matter's notes, one line per note with its date and author.
QString notesText(const CaseNotes& notes);

} // namespace qvw::notes
