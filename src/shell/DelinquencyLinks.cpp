// The delinquent-account label linked to the main window; see DelinquencyLinks.h.
#include "shell/DelinquencyLinks.h"

#include "data/DataLocations.h"
#include "notes/CaseNotes.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "shell/EntryLinks.h"
#include "shell/QVWREMU.h"
#include "shell/Settings.h"
#include "views/ViewCells.h"

#include <QEvent>
#include <QLocale>
#include <QStringList>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

namespace qvw {

DelinquencyLinks::DelinquencyLinks(TForm1& main, EntryLinks& entry, TitanTable& bill)
    : QObject(&main), m_main(main), m_bill(bill)
{
    setObjectName(QStringLiteral("DelinquencyLinks"));
    // The three sources are called afresh at every check, so a changed setting or master directory
    // is seen without rebuilding the links; they are public and may be replaced after
    // construction.
    masterDir = [] { return shellState().MasterDir; };
    today = [] { return clock().now().date(); };
    days = [] { return views::delinquentDays(ReadSetting(QStringLiteral("DelinquentDays"))); };

    // The hooks live in the entry links and can outlive this object; through the QPointer they do
    // nothing once it is destroyed.
    QPointer<DelinquencyLinks> self(this);
    entry::EntryHooks& hooks = entry.ruleHooks();
    // Each hook runs the handler it replaces first, so handlers installed before these keep
    // working in their original order.
    auto earlier = hooks.caseAccepted;
    hooks.caseAccepted = [self, earlier](const QString& client, const QString& kase) {
        if (earlier)
            earlier(client, kase);
        if (self)
            self->NewDelinquentAccountTracking(client);
    };
    // Case fields reset (another client, Clear, a saved transaction): the case is gone,
    // and so is what was said about its client.
    auto earlierReset = hooks.caseFieldsReset;
    hooks.caseFieldsReset = [self, earlierReset] {
        if (earlierReset)
            earlierReset();
        if (self)
            self->m_main.LabelDelinquent->hide();
    };
    m_main.LabelDelinquent->setCursor(Qt::PointingHandCursor);
    m_main.LabelDelinquent->setToolTip(QStringLiteral("Click for the delinquent-account notes"));
    m_main.LabelDelinquent->installEventFilter(this);
}

void DelinquencyLinks::NewDelinquentAccountTracking(const QString& clientCode)
{
    // The code is normalised before use, so " ab1 " is checked and later shown as "AB1".
    m_client = clientCode.trimmed().toUpper();
    // When the invoices are not computed, the check keeps only the days and the label follows the
    // default result's flag.
    m_last = views::Delinquency{};
    m_last.days = days();
    const views::ClientInvoices read = views::readClientInvoices(m_bill, masterDir(), m_client);
    // The flag is never reset, so only the first failed open of this object's life is reported;
    // later failures stay silent.
    if (read.outcome == views::AgingResult::Outcome::OpenFailed && !m_errorShown) {
        // Once per run: a damaged billing file must not stop every case from being entered.
        m_errorShown = true;
        showWarning(QStringLiteral("The client's account could not be checked for delinquency.\r\r") + read.message);
    }
    if (read.outcome == views::AgingResult::Outcome::Computed)
        m_last = views::assessDelinquency(read.invoices, today(), m_last.days);
    m_main.LabelDelinquent->setVisible(m_last.delinquent);
}

void DelinquencyLinks::LabelDelinquentClick()
{
    // A click while the label is hidden, or before any case was accepted, does nothing.
    if (m_main.LabelDelinquent->isHidden() || m_client.isEmpty())
        return;
    // The amount is held in cents; 12345 cents is formatted as 123.45.
    QString text = QStringLiteral("The account of client %1 is delinquent: %2 billed more than %3 days ago is unpaid.")
                       .arg(m_client, views::formatAmount(static_cast<double>(m_last.overdueCents) / 100.0))
                       .arg(m_last.days);
    const notes::CaseNotes found = notes::readCaseNotes(masterDir(), m_client, QString());
    QStringList lines;
    for (const notes::NoteLine& n : found.lines) {
        if (!n.delinquent)
            continue;
        // A note is headed by its short-format date and its author when present, giving "date
        // author: text", "author: text" or just the text.
        QString head = n.date.isValid() ? QLocale().toString(n.date, QLocale::ShortFormat) : QString();
        if (!n.author.isEmpty())
            head += (head.isEmpty() ? QString() : QStringLiteral(" ")) + n.author;
        lines << (head.isEmpty() ? n.text : head + QStringLiteral(": ") + n.text);
    }
    // A failed read of the notes shows its error instead of any lines gathered.
    if (!found.ok)
        text += QStringLiteral("\r\r") + found.error;
    else if (lines.isEmpty())
        text += QStringLiteral("\r\rThere are no delinquent-account notes for this client.");
    else
        text += QStringLiteral("\r\r") + lines.join(QLatin1Char('\r'));
    showInformation(text);
}

bool DelinquencyLinks::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release on the label counts; it is consumed so the label sees no further
    // handling.
    if (watched == m_main.LabelDelinquent && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        LabelDelinquentClick();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// The main window becomes the parent, so it owns and deletes the links.
DelinquencyLinks* installDelinquencyLinks(TForm1& main, EntryLinks& entry, TitanTable& bill)
{
    return new DelinquencyLinks(main, entry, bill);
}

} // namespace qvw
