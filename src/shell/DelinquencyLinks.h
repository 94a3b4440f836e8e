// The "Delinquent" label of the entry screen: after a case is accepted the client's
// account is checked (views/Delinquency.h) and the label shown or hidden; clicking it
// shows how much is overdue and the client's delinquent-account notes from note.lf. The
// phase window's "D" follows the label. A reset of the case fields hides it.
#pragma once

#include "views/Delinquency.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>

namespace qvw {

class EntryLinks;
class TForm1;
class TitanTable;

class DelinquencyLinks : public QObject {
    Q_OBJECT
public:
    // `bill` is the data module's billing table, opened and closed by each check.
    DelinquencyLinks(TForm1& main, EntryLinks& entry, TitanTable& bill);

    // The master directory, today and the days (the shell state, the clock and the
    // setting "DelinquentDays" unless set).
    std::function<QString()> masterDir;
    std::function<QDate()> today;
    std::function<int()> days;

    // A case was accepted: the check, and the label shown or hidden by it.
    void NewDelinquentAccountTracking(const QString& clientCode);
    // The label clicked: the overdue amount and the client's delinquent-account notes.
    void LabelDelinquentClick();

    const views::Delinquency& lastCheck() const { return m_last; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TForm1& m_main;
    TitanTable& m_bill;
    QString m_client;
    views::Delinquency m_last;
    bool m_errorShown = false;
};

DelinquencyLinks* installDelinquencyLinks(TForm1& main, EntryLinks& entry, TitanTable& bill);

} // namespace qvw
