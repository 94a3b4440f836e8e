// The print options dialog.
#include "batch/PrintOptionsU.h"

#include "data/DateFmtu.h"
#include "entry/QVDateSpinEditU.h"
#include "platform/Clock.h"
#include "platform/PrinterList.h"
#include "platform/Prompter.h"
#include "shell/Settings.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvw {

namespace {

// Today's date comes from the program's clock, not straight from the system date.
QDate today() { return clock().now().date(); }

// yesFirst only decides which answer is item 0; isYes and setYes go by text, so the order matters
// only for what shows before setYes is called.
QComboBox* yesNo(QWidget* parent, const QString& name, bool yesFirst)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(yesFirst ? QStringList{QStringLiteral("Yes"), QStringLiteral("No")}
                           : QStringList{QStringLiteral("No"), QStringLiteral("Yes")});
    return box;
}

bool isYes(const QComboBox* box) { return box->currentText() == QLatin1String("Yes"); }
void setYes(QComboBox* box, bool yes) { box->setCurrentIndex(box->findText(yes ? QStringLiteral("Yes") : QStringLiteral("No"))); }

// A date typed in a field, read with the 1980-2079 window.
QDate readDate(const TQVDateSpinEdit* field)
{
    // The year window is set on each read, just before the text is parsed.
    setTwoDigitYearWindow(1980);
    return parseDisplayDate(field->text().trimmed());
}

} // namespace

QString printToFileEntry() { return QStringLiteral("Print to file"); }
QString pdfFileEntry() { return QStringLiteral("PDF file"); }

TPrintOptionsF::TPrintOptionsF(PrintState& state, QWidget* parent) : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("PrintOptionsF"));
    setWindowTitle(QStringLiteral("Select Options for Printing Batch"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* outer = new QVBoxLayout(this);
    auto* rangeBox = new QWidget(this);
    auto* range = new QGridLayout(rangeBox);
    range->setContentsMargins(0, 0, 0, 0);
    range->addWidget(new QLabel(QStringLiteral("Select date range from list:"), rangeBox), 0, 0, 1, 2);
    PrintList = new QComboBox(rangeBox);
    PrintList->setObjectName(QStringLiteral("PrintList"));
    PrintList->addItems({QStringLiteral("All Transactions"), QStringLiteral("Today's Transactions"),
                         QStringLiteral("Custom Date Range")});
    range->addWidget(PrintList, 1, 0, 1, 2);
    StartDate = new TQVDateSpinEdit(rangeBox);
    StartDate->setObjectName(QStringLiteral("StartDate"));
    // Only StartDate is read-only; EndDate can be typed into.
    StartDate->setReadOnly(true);
    EndDate = new TQVDateSpinEdit(rangeBox);
    EndDate->setObjectName(QStringLiteral("EndDate"));
    for (TQVDateSpinEdit* f : {StartDate, EndDate}) {
        f->setBlankOkay(true);
        // The filter lets eventFilter see when focus enters either date field.
        f->installEventFilter(this);
    }
    range->addWidget(new QLabel(QStringLiteral("Starting"), rangeBox), 2, 0);
    range->addWidget(StartDate, 2, 1);
    range->addWidget(new QLabel(QStringLiteral("Ending"), rangeBox), 3, 0);
    range->addWidget(EndDate, 3, 1);
    outer->addWidget(rangeBox);

    PanelForcedPrint = new QFrame(this);
    PanelForcedPrint->setObjectName(QStringLiteral("PanelForcedPrint"));
    PanelForcedPrint->setFrameShape(QFrame::Panel);
    auto* forced = new QVBoxLayout(PanelForcedPrint);
    LabelForcedCaption = new QLabel(PanelForcedPrint);
    LabelExportRange = new QLabel(PanelForcedPrint);
    LabelExportRange->setObjectName(QStringLiteral("LabelExportRange"));
    forced->addWidget(LabelForcedCaption);
    forced->addWidget(LabelExportRange);
    // The panel stays hidden until setForced shows it.
    PanelForcedPrint->hide();
    outer->addWidget(PanelForcedPrint);

    auto* options = new QGridLayout;
    Paginate = yesNo(this, QStringLiteral("Paginate"), false);
    Subtotal = yesNo(this, QStringLiteral("Subtotal"), false);
    ShowClientName = yesNo(this, QStringLiteral("ShowClientName"), true);
    options->addWidget(new QLabel(QStringLiteral("Paginate by employee:"), this), 0, 0);
    options->addWidget(Paginate, 0, 1);
    options->addWidget(new QLabel(QStringLiteral("Subtotal by employee:"), this), 1, 0);
    options->addWidget(Subtotal, 1, 1);
    options->addWidget(new QLabel(QStringLiteral("Show Client Name"), this), 2, 0);
    options->addWidget(ShowClientName, 2, 1);
    Label6 = new QLabel(QStringLiteral("Only show employee"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    EmpSelect = new QComboBox(this);
    EmpSelect->setObjectName(QStringLiteral("EmpSelect"));
    EmpSelect->addItem(QStringLiteral("Show all"));
    // Disabled until setEmployeeCodes fills the list. "Show all" stays at index 0, which
    // SaveBBClick treats as no filter.
    Label6->setEnabled(false);
    EmpSelect->setEnabled(false);
    options->addWidget(Label6, 3, 0);
    options->addWidget(EmpSelect, 3, 1);
    options->addWidget(new QLabel(QStringLiteral("Available printers"), this), 4, 0);
    AvailPrintersCB = new QComboBox(this);
    AvailPrintersCB->setObjectName(QStringLiteral("AvailPrintersCB"));
    options->addWidget(AvailPrintersCB, 4, 1);
    outer->addLayout(options);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    SaveBB = new QPushButton(QStringLiteral("Print"), this);
    SaveBB->setObjectName(QStringLiteral("SaveBB"));
    SaveBB->setDefault(true);
    CancelBB = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBB->setObjectName(QStringLiteral("CancelBB"));
    buttons->addWidget(SaveBB);
    buttons->addWidget(CancelBB);
    outer->addLayout(buttons);

    connect(SaveBB, &QPushButton::clicked, this, [this] { SaveBBClick(); });
    connect(CancelBB, &QPushButton::clicked, this, &QDialog::reject);
    // currentIndexChanged also fires when code changes the index (dateChanged, FormActivate);
    // activated fires only when the user picks an entry.
    connect(PrintList, &QComboBox::currentIndexChanged, this, [this](int i) { PrintListChange(i); });
    connect(PrintList, &QComboBox::activated, this, [this](int i) { PrintListChosen(i); });
    connect(StartDate, &QLineEdit::textChanged, this, [this] { dateChanged(); });
    connect(EndDate, &QLineEdit::textChanged, this, [this] { dateChanged(); });
    connect(Paginate, &QComboBox::currentIndexChanged, this, [this](int i) { PaginateChange(i); });
    // The dates start grey; only a custom range makes them white.
    setRangeColour(false);
}

void TPrintOptionsF::setEmployeeCodes(QStringList codes)
{
    // The codes are sorted and added after "Show all", so index 0 still means every employee.
    codes.sort();
    Label6->setEnabled(true);
    EmpSelect->setEnabled(true);
    EmpSelect->addItems(codes);
}

void TPrintOptionsF::setForced(const QString& caption, const QString& range)
{
    // With the list disabled, the range handlers return early, and SaveBBClick takes the forced
    // branch and reads the dates from the fields.
    PrintList->setEnabled(false);
    StartDate->setEnabled(false);
    EndDate->setEnabled(false);
    LabelForcedCaption->setText(caption);
    LabelExportRange->setText(range);
    PanelForcedPrint->show();
}

void TPrintOptionsF::setDates(const QDate& start, const QDate& end)
{
    // While this flag is set, dateChanged ignores the text changes, so setting dates from code
    // does not switch the list to Custom.
    m_settingDates = true;
    StartDate->setDate(start);
    EndDate->setDate(end);
    m_settingDates = false;
}

void TPrintOptionsF::setRangeColour(bool custom)
{
    for (TQVDateSpinEdit* f : {StartDate, EndDate}) {
        QPalette pal = f->palette();
        // White when the range is custom and editable, grey otherwise.
        pal.setColor(QPalette::Base, custom ? QColor(Qt::white) : QColor(0xC0, 0xC0, 0xC0));
        f->setPalette(pal);
    }
}

void TPrintOptionsF::FormActivate()
{
    AvailPrintersCB->clear();
    // The list is rebuilt on each activation: the system printers, then the PDF and file entries.
    // The stored BPRINTER is selected if it is still listed; otherwise the first entry is.
    AvailPrintersCB->addItems(windowsPrinterList());
    AvailPrintersCB->addItem(pdfFileEntry());
    AvailPrintersCB->addItem(printToFileEntry());
    AvailPrintersCB->setCurrentIndex(0);
    const QString stored = ReadPrinterSetting(QStringLiteral("BPRINTER"));
    if (const int i = AvailPrintersCB->findText(stored); !stored.isEmpty() && i >= 0)
        AvailPrintersCB->setCurrentIndex(i);

    // Reset here so that a dialog closed by Cancel leaves PrintCompleted false.
    m_state.PrintCompleted = false;
    // Handlers are off while the form is reset, so the index and date changes below do not act as
    // user edits.
    m_handlersActive = false;
    PrintList->setCurrentIndex(AllTransactions);
    QString options = ReadPrinterSetting(QStringLiteral("PRINTEROPTS"));
    if (options.isEmpty())
        options = QStringLiteral("NNY");
    // Each option reads one letter by position; a stored string that is too short leaves the
    // missing options at No.
    setYes(Paginate, options.size() > 0 && options.at(0) == QLatin1Char('Y'));
    setYes(Subtotal, options.size() > 1 && options.at(1) == QLatin1Char('Y'));
    setYes(ShowClientName, options.size() > 2 && options.at(2) == QLatin1Char('Y'));

    const QDate now = today();
    // The start date is whatever the field still holds from an earlier use, or today. The end is
    // today unless the start is later, in which case both dates are the start.
    QDate start = readDate(StartDate);
    if (!start.isValid())
        start = now;
    // Kept so that PrintListChosen can restore this start date.
    m_startAtActivation = start;
    setDates(start, now >= start ? now : start);
    setRangeColour(false);
    m_handlersActive = true;
}

bool TPrintOptionsF::eventFilter(QObject* watched, QEvent* event)
{
    // Acts only on focus entering one of the two date fields, and only after FormActivate has
    // finished.
    if (event->type() == QEvent::FocusIn && (watched == StartDate || watched == EndDate) && m_handlersActive)
        dateEntered();
    return QDialog::eventFilter(watched, event);
}

void TPrintOptionsF::dateEntered()
{
    // In custom or forced mode, entering a date field only turns it white. Otherwise focus moves
    // on to Paginate, so a preset range cannot be typed over.
    if (!PrintList->isEnabled() || PrintList->currentIndex() == CustomDateRange) {
        setRangeColour(true);
        return;
    }
    setRangeColour(false);
    if (PrintList->currentIndex() == TodaysTransactions)
        setDates(today(), today());
    Paginate->setFocus(Qt::OtherFocusReason);
}

// Choosing Today's fills both dates with today; any other entry only sets the colour.
void TPrintOptionsF::PrintListChange(int index)
{
    if (!m_handlersActive || !PrintList->isEnabled())
        return;
    if (index == TodaysTransactions) {
        setDates(today(), today());
        setRangeColour(false);
    } else {
        setRangeColour(index == CustomDateRange);
    }
}

// Runs only on a user pick. All or Custom restores the start date from activation and sets the end
// to today, or to the start when the start is later; Today's is left to PrintListChange.
void TPrintOptionsF::PrintListChosen(int index)
{
    if (!m_handlersActive || !PrintList->isEnabled() || index == TodaysTransactions)
        return;
    const QDate now = today();
    setDates(m_startAtActivation, m_startAtActivation > now ? m_startAtActivation : now);
    setRangeColour(index == CustomDateRange);
}

void TPrintOptionsF::dateChanged()
{
    // Ignored before activation ends, while code is setting the dates, and in forced mode.
    if (!m_handlersActive || m_settingDates || !PrintList->isEnabled())
        return;
    // Typing a date switches the list to Custom Date Range, which also runs PrintListChange.
    if (PrintList->currentIndex() != CustomDateRange)
        PrintList->setCurrentIndex(CustomDateRange);
    setRangeColour(true);
}

// Setting Paginate to Yes forces Subtotal to Yes; setting it back to No leaves Subtotal as it is.
void TPrintOptionsF::PaginateChange(int)
{
    if (isYes(Paginate))
        setYes(Subtotal, true);
}

void TPrintOptionsF::SaveBBClick()
{
    // Set first and cleared again on each early return, so it stays true only when accept is
    // reached.
    m_state.PrintCompleted = true;
    const int range = PrintList->currentIndex();
    // In forced mode the list is disabled, so both checks fail and the dates are always read from
    // the fields.
    if (PrintList->isEnabled() && range == AllTransactions) {
        m_state.PrintRangeOn = false;
    } else if (PrintList->isEnabled() && range == TodaysTransactions) {
        m_state.PrintRangeOn = true;
        m_state.PrintStartDate = m_state.PrintEndDate = today();
    } else {
        m_state.PrintRangeOn = true;
        // The fields' text is parsed here, not their stored date values.
        const QDate start = readDate(StartDate);
        if (!start.isValid()) {
            showError(QStringLiteral("Unable to establish starting date range.Please contact NVX, Inc. for assistance."));
            m_state.PrintCompleted = false;
            // Returns without accept, so the dialog stays open for a correction.
            return;
        }
        const QDate end = readDate(EndDate);
        if (!end.isValid()) {
            showError(QStringLiteral("Unable to establish ending date range.Please contact NVX, Inc. for assistance."));
            m_state.PrintCompleted = false;
            return;
        }
        m_state.PrintStartDate = start;
        m_state.PrintEndDate = end;
    }
    m_state.PaginateByEmployee = isYes(Paginate);
    m_state.SubtotalByEmployee = isYes(Subtotal);
    m_state.ShowClientName = isYes(ShowClientName);
    const QString printer = AvailPrintersCB->currentText();
    // The printer is written only when it differs from the stored one.
    if (printer != ReadPrinterSetting(QStringLiteral("BPRINTER")))
        WritePrinterSetting(QStringLiteral("BPRINTER"), printer);
    const auto letter = [](bool on) { return on ? QLatin1Char('Y') : QLatin1Char('N'); };
    // The options are stored as three letters in the order paginate, subtotal, client name; Yes,
    // Yes, No gives "YYN".
    WritePrinterSetting(QStringLiteral("PPRINTER"), QString(letter(m_state.PaginateByEmployee))
                                                        + letter(m_state.SubtotalByEmployee)
                                                        + letter(m_state.ShowClientName));
    // Index 0, "Show all", gives an empty filter.
    m_state.PrintEmployeeFilter = EmpSelect->currentIndex() > 0 ? EmpSelect->currentText() : QString();
    accept();
}

} // namespace qvw
