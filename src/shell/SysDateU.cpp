// The system date dialog.
#include "shell/SysDateU.h"

#include "entry/QVDateSpinEditU.h"
#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/FileNames.h"
#include "platform/Prompter.h"
#include "shell/Settings.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace qvw {

namespace {

// The date comes from the program's clock, so a replaced clock changes the date the dialog offers.
QDate today() { return clock().now().date(); }

QString displayDate(const QDate& d) { return d.toString(env::shortDateFormat()); }


} // namespace

// The working date starts at today and is replaced only by OKClick. The widgets sit at fixed pixel
// positions inside a 420 by 200 frameless box.
TSystemDateForm::TSystemDateForm(const QString& workstationId, const QString& programDir, Links links, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_workstationId(workstationId),
      m_programDir(programDir),
      m_links(std::move(links)),
      m_workingDate(today())
{
    setObjectName(QStringLiteral("SystemDateForm"));
    setWindowTitle(QStringLiteral("Quorvel Remote for Windows"));
    setFixedSize(420, 200);
    setStyleSheet(QStringLiteral("QDialog#SystemDateForm { border: 2px solid #000080; }"));

    const auto place = [](QWidget* w, const QString& name, int x, int y, int width, int height) {
        w->setObjectName(name);
        w->setGeometry(x, y, width, height);
    };
    LabelTodaysDate = new QLabel(QStringLiteral("Today's Date is:"), this);
    place(LabelTodaysDate, QStringLiteral("LabelTodaysDate"), 20, 24, 110, 22);
    SysDateEdit = new TQVDateSpinEdit(this);
    place(SysDateEdit, QStringLiteral("SysDateEdit"), 134, 24, 100, 22);
    LabelDayName = new QLabel(this);
    place(LabelDayName, QStringLiteral("LabelDayName"), 240, 24, 90, 22);
    BitBtnOK = new QPushButton(QStringLiteral("OK"), this);
    place(BitBtnOK, QStringLiteral("BitBtnOK"), 336, 22, 64, 26);
    BitBtnOK->setDefault(true);

    PanelWsid = new QWidget(this);
    place(PanelWsid, QStringLiteral("PanelWsid"), 10, 64, 400, 126);
    PanelWsid->setAutoFillBackground(true);
    LabelWsidCaption = new QLabel(QStringLiteral("Your workstation ID (WSID):"), PanelWsid);
    place(LabelWsidCaption, QStringLiteral("LabelWsidCaption"), 10, 8, 170, 20);
    LabelWsid = new QLabel(workstationId, PanelWsid);
    place(LabelWsid, QStringLiteral("LabelWsid"), 184, 8, 60, 20);
    LabelNameCaption = new QLabel(QStringLiteral("Your Name:"), PanelWsid);
    place(LabelNameCaption, QStringLiteral("LabelNameCaption"), 10, 32, 170, 20);
    LabelName = new QLabel(PanelWsid);
    place(LabelName, QStringLiteral("LabelName"), 184, 32, 210, 20);
    // This label covers the same area as the WSID and name labels. showName and showNoName switch
    // between the two layouts.
    LabelNoName = new QLabel(PanelWsid);
    place(LabelNoName, QStringLiteral("LabelNoName"), 10, 8, 380, 60);
    LabelNoName->setWordWrap(true);
    LabelNoName->hide();
    AddNameBitBtn = new QPushButton(QStringLiteral("Add Name"), PanelWsid);
    place(AddNameBitBtn, QStringLiteral("AddNameBitBtn"), 10, 84, 100, 28);
    AddNameBitBtn->setAutoDefault(false);
    AddNameBitBtn->hide();
    // Add Name can be enabled only when an addName link was given.
    AddNameBitBtn->setEnabled(static_cast<bool>(m_links.addName));

    setTabOrder(SysDateEdit, BitBtnOK);
    setTabOrder(BitBtnOK, AddNameBitBtn);

    // Every change of the text updates the day-name label.
    connect(SysDateEdit, &QLineEdit::textChanged, this, &TSystemDateForm::SysDateEditChange);
    connect(BitBtnOK, &QPushButton::clicked, this, &TSystemDateForm::OKClick);
    connect(AddNameBitBtn, &QPushButton::clicked, this, &TSystemDateForm::AddNameClick);
    // The filters handle Enter on all three widgets and focus arriving on OK.
    SysDateEdit->installEventFilter(this);
    BitBtnOK->installEventFilter(this);
    AddNameBitBtn->installEventFilter(this);

    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TSystemDateForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // m_shown makes the name lookup and the filling of the date happen on the first show only. It
    // also keeps the filter from confirming on focus before that show.
    if (!m_shown) {
        m_shown = true;
        FormShow();
        SysDateEdit->setFocus();
        SysDateEditEnter(); // the field is entered as the dialog opens
    }
}

void TSystemDateForm::FormShow()
{
    const QString id = m_workstationId;
    WorkstationName found;
    // Without a lookup link and without a WSUsers file, found keeps its default state and the
    // switch below acts on it.
    if (m_links.lookupName) {
        found = m_links.lookupName(id);
    } else if (existsNoCase(m_programDir, QStringLiteral("WSUsers"))) {
        // The list is there but nothing in this build reads it: the name stays unknown.
        LabelNameCaption->hide();
        LabelName->hide();
        return;
    }
    switch (found.state) {
    case WorkstationName::State::Found:
        showName(found.name);
        break;
    case WorkstationName::State::NotFound:
        showNoName();
        break;
    case WorkstationName::State::OpenFailed:
        LabelNameCaption->hide();
        LabelName->hide();
        // A file that cannot be opened hides the name and reports the error. The dialog still goes
        // on.
        showMessage(MsgKind::Error,
                    QStringLiteral("Unable to open the file 'WSUsers' due to the following error:\r\r") + found.error
                        + QStringLiteral("\r") + QStringLiteral("\r")
                        + QStringLiteral("This will not prevent you from using Quorvel Remote, but you should restore ")
                        + QStringLiteral("the file from backup and place it in your Remote program folder ")
                        + QStringLiteral("or contact NVX, Inc. at your earliest convenience."));
        break;
    case WorkstationName::State::NoList:
        LabelNameCaption->hide();
        LabelName->hide();
        // Choosing Cancel stores "Y", and only that value stops the notice from being shown again.
        if (ReadSetting(QStringLiteral("SkipWSUsersMsg")) != QLatin1String("Y")) {
            const MsgButton b = showMessage(
                MsgKind::Information,
                QStringLiteral("Quorvel could not retrieve the name of the person with Workstation ") + id
                    + QStringLiteral(".") + QStringLiteral("\r\r")
                    + QStringLiteral("It is recommended that you go to All Users/Remote Users Entry and Maintenance ")
                    + QStringLiteral("to enter your name into the system.") + QStringLiteral("\r\r")
                    + QStringLiteral("Select Cancel if you don't wish to see this message in the future, otherwise ")
                    + QStringLiteral("select OK."),
                kOkCancel);
            if (b == BtnCancel)
                WriteSetting(QStringLiteral("SkipWSUsersMsg"), QStringLiteral("Y"));
        }
        break;
    }
}

void TSystemDateForm::showName(const QString& name)
{
    LabelWsidCaption->show();
    LabelWsid->show();
    LabelNameCaption->show();
    LabelName->setText(name);
    LabelName->show();
    LabelNoName->hide();
    AddNameBitBtn->hide();
}

void TSystemDateForm::showNoName()
{
    LabelWsidCaption->hide();
    LabelWsid->hide();
    LabelNameCaption->hide();
    LabelName->hide();
    LabelNoName->setText(QStringLiteral("There is no name associated with workstation ") + m_workstationId
                         + QStringLiteral(". Click on the Add Name button if you wish to provide one (recommended)."));
    LabelNoName->show();
    AddNameBitBtn->show();
}

void TSystemDateForm::SysDateEditEnter()
{
    // A date already in the field is kept. The warnings and today's date are filled in only when
    // the field is empty.
    if (!SysDateEdit->text().trimmed().isEmpty())
        return;
    // The day-of-week, past-days and future-days settings become the edit's date warnings.
    m_warnings = mainwindow::dateWarnings(ReadSetting(QStringLiteral("DowWarn")), ReadSetting(QStringLiteral("PastDays")),
                                          ReadSetting(QStringLiteral("FutureDays")));
    SysDateEdit->setDateWarnings(m_warnings.days, m_warnings.pastDays, m_warnings.futureDays);
    SysDateEdit->setDate(today());
    // The explicit call makes sure the day label shows today's name after the date is set.
    SysDateEditChange();
}

void TSystemDateForm::SysDateEditChange() { LabelDayName->setText(SysDateEdit->dayOfWeekText()); }

void TSystemDateForm::OKClick()
{
    // Enter, focus on OK and the click can each call this. m_closing lets only the first call act,
    // and it is not cleared afterwards.
    if (m_closing)
        return;
    m_closing = true;
    const QDate d = SysDateEdit->date();
    // An invalid date falls back to today with a message. The dialog is accepted either way, so it
    // always closes with a working date.
    if (d.isValid()) {
        m_workingDate = d;
    } else {
        m_workingDate = today();
        showMessage(MsgKind::Information,
                    QStringLiteral("Unable to change the system date at this time.\rThe current date will remain in effect: ")
                        + displayDate(m_workingDate));
    }
    accept();
}

void TSystemDateForm::AddNameClick()
{
    if (!m_links.addName)
        return;
    // An empty result from the link leaves the dialog's display as it was.
    if (const auto name = m_links.addName(this, m_workstationId))
        showName(*name);
}

void TSystemDateForm::reject()
{
    // No cancel: Escape and the window system's close leave the dialog open.
}

bool TSystemDateForm::eventFilter(QObject* watched, QEvent* event)
{
    // Return or Enter on any of the filtered widgets confirms and is consumed.
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter anywhere confirms, Add Name included.
            OKClick();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && watched == BitBtnOK && m_shown) {
        OKClick();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qvw
