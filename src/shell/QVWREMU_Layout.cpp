// The main window's controls: the entry screen laid out as the original's form, control by
// control at fixed places (the screen size commands scale those places), inside a scroll
// area whose bars appear only while the window is smaller than its design size.
#include "shell/QVWREMU.h"

#include "batch/BatchListGrid.h"
#include "entry/ComboBoxPlusU.h"
#include "entry/QVDateSpinEditU.h"
#include "entry/QVNumericSpinEditU.h"
#include "shell/BillingCodeItemModel.h"
#include "shell/MainWindowRules.h"
#include "shell/SplashU.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTimer>
#include <QStyle>
#include <QToolButton>

namespace qvw {

namespace {

// The design offset of the form's children: the creation moves the layout 8 pixels up
// and left when no larger size is applied.
constexpr int kDesignOffset = 8;

// Text and base colours used below: navy for the description and one workstation label, maroon for
// the other, green for the shutdown warning, yellow behind the timer displays.
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kMaroon(0x80, 0x00, 0x00);
const QColor kGreen(0x00, 0x80, 0x00);
const QColor kYellow(0xFF, 0xFF, 0x00);

// Puts `w` at a fixed place of its parent and marks it as one of the form's placed
// controls (the screen size commands scale exactly those).
template <class W>
W* place(W* w, const QString& name, int x, int y, int width, int height)
{
    // The object name is set here, after the widget is built, so each control is found under the
    // name given at its call of place.
    w->setObjectName(name);
    w->setGeometry(x, y, width, height);
    // Only widgets carrying this property are moved and resized by the screen size commands; a
    // control built without place keeps its design size.
    w->setProperty("qvwPlaced", true);
    return w;
}

// A width of 0 or less sizes the label to its own text, which suits fixed captions but not labels
// filled in later.
QLabel* label(QWidget* parent, const QString& name, const QString& text, int x, int y, int width = 0, int height = 16)
{
    auto* l = new QLabel(text, parent);
    // The width is the text's advance in the label's current font plus 4 pixels of slack; for a
    // caption whose text is 50 pixels wide the label is 54 wide. An empty text gives a 4-pixel
    // label, so empty labels pass an explicit width.
    if (width <= 0)
        width = l->fontMetrics().horizontalAdvance(text) + 4;
    return place(l, name, x, y, width, height);
}

// The tag is stored as a dynamic property, so handlers can tell controls apart by number instead
// of by pointer.
void setTag(QWidget* w, int tag) { w->setProperty("tag", tag); }

void setTextColour(QWidget* w, const QColor& c)
{
    // The palette is copied, changed and set back, so only the text roles change and every other
    // colour the widget had is kept.
    QPalette p = w->palette();
    // All three text roles are set because labels draw with WindowText, buttons with ButtonText
    // and editable fields with Text.
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}

void setBase(QWidget* w, const QColor& c)
{
    // Only the Base role changes, the background of edit and list areas, so the widget's text
    // colour is untouched.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

// SP_CustomBase is not a real standard icon and serves only as the no-icon default; any other
// value replaces the text with the style's icon where the button style shows icons.
QToolButton* toolButton(QWidget* parent, const QString& name, const QString& text, const QString& hint, int x, int y,
                        int width = 26, int height = 26, QStyle::StandardPixmap icon = QStyle::SP_CustomBase)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    if (icon != QStyle::SP_CustomBase)
        b->setIcon(b->style()->standardIcon(icon));
    b->setToolTip(hint);
    // No focus, so clicking a tool button acts on the field being typed into without leaving it.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    return place(b, name, x, y, width, height);
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text, int x, int y, int width, int height)
{
    auto* b = new QPushButton(text, parent);
    // Auto default is off so Enter in a field never presses the nearest push button by itself.
    b->setAutoDefault(false);
    return place(b, name, x, y, width, height);
}

QFrame* frameShape(QWidget* parent, const QString& name, int x, int y, int width, int height)
{
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::Box);
    f->setLineWidth(2);
    // The frame is drawn over the controls' area but passes every click through to whatever lies
    // under it.
    f->setAttribute(Qt::WA_TransparentForMouseEvents);
    return place(f, name, x, y, width, height);
}

// A lookup combo of at most `maxLength` characters (0: no limit); letters typed into the
// employee, client and case fields are made upper case.
TComboBoxPlus* lookupCombo(QWidget* parent, int maxLength)
{
    auto* c = new TComboBoxPlus(parent);
    // A maxLength of 0 leaves the combo's own limit in place; the name fields and the alternate
    // identifier are built this way.
    if (maxLength > 0)
        c->setMaxLength(maxLength);
    return c;
}

// A numeric spin edit of 8 (hours) or 12 (rates and amounts) characters, holding 0.00
// from the start as after every clearing of the screen.
TQVNumericSpinEdit* numericSpinEdit(QWidget* parent, int maxLength)
{
    auto* e = new TQVNumericSpinEdit(parent);
    e->setMaxNumLength(maxLength);
    // The zero text is padded on the left to the field's length: 8 characters gives four spaces
    // then 0.00, 12 characters gives eight spaces, so zero lines up the way entered values do.
    e->setText(QStringLiteral("0.00").rightJustified(maxLength, QLatin1Char(' ')));
    return e;
}

} // namespace

void TForm1::buildControls()
{
    // The scroll area is the central widget and holds the whole form; the form itself is one plain
    // child widget of fixed size.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrollBox"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Only the controls take the focus: a click on a tool button or on the bare form
    // must not take it from the field being typed into.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // With resizing off, the content keeps the size set at the end of this method, so the bars
    // appear only while the viewport is smaller than it.
    m_scroll->setWidgetResizable(false);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("formClient"));
    // The form's own font: the small sans serif the layout was drawn for.
    QFont formFont = m_content->font();
    // Children created on m_content inherit this 8-point font unless they set their own, as the
    // description and the warning labels do.
    formFont.setPointSize(8);
    m_content->setFont(formFont);
    m_scroll->setWidget(m_content);
    setCentralWidget(m_scroll);

    // Order of creation matters: the tool bar and right corner come first, then the main panel and
    // its parts; within the panel later siblings are stacked above earlier ones.
    buildToolBar(m_content);
    buildRightCorner(m_content);

    // The main panel starts 74 pixels below the tool row plus the design offset, at (8, 82), and
    // is 793 by 520, so its bottom edge is at 602.
    m_mainPanel = place(new QWidget(m_content), QStringLiteral("mainPanel"), kDesignOffset, 74 + kDesignOffset, 793, 520);
    buildEntryFields(m_mainPanel);
    buildBillableBox(m_mainPanel);
    buildCommandButtons(m_mainPanel);
    buildBatchArea(m_mainPanel);
    // Must run after every entry and billable field exists, since it links them by pointer.
    setDesignTabOrder();
    // Letters typed into the employee, client and case fields are always upper case.
    for (TComboBoxPlus* c : {EmpCode, EmpName, ClientCode, ClientName, CaseSuffix, BillEmpCode, BillEmpName})
        c->setUpperCaseTyping(true);
    // Rates and amounts step by more than hours (ten-thousandths).
    for (TQVNumericSpinEdit* e : {Rate, BillableRate}) {
        // Taking the comment above at its word, a small step of 2500 is 0.25 and a large step of
        // 100000 is 10.00 for rates.
        e->setSmallIncrement(2500);
        e->setLargeIncrement(100000);
    }
    for (TQVNumericSpinEdit* e : {Amount, BillableAmount}) {
        // For amounts, a small step of 100000 is 10.00 and a large step of 1000000 is 100.00.
        e->setSmallIncrement(100000);
        e->setLargeIncrement(1000000);
    }
    // A blank hours or rate is refused by the field's own exit with its own words.
    for (TQVNumericSpinEdit* e : {Hours, Rate})
        e->setBlankToExitRule(true);

    // 793 plus twice the offset gives 809 wide, and 602 plus twice the offset gives 618 high;
    // these are the sizes below which the scroll bars show.
    m_content->resize(793 + 2 * kDesignOffset, 602 + 2 * kDesignOffset);

    // The ten-second timer is created and connected here but not started.
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(10000);
    connect(Timer, &QTimer::timeout, this, &TForm1::TimerTimer);
}

void TForm1::buildToolBar(QWidget* content)
{
    // The tool row sits at the design offset, 650 wide so it ends where the right corner panel
    // begins.
    m_toolPanel = place(new QWidget(content), QStringLiteral("toolPanel"), kDesignOffset, kDesignOffset, 650, 34);
    QWidget* t = m_toolPanel;
    // Buttons are 26 wide and packed edge to edge in groups; the 6-pixel gaps, at 82 and 140,
    // separate the narrative group, the spelling group and the print group.
    SpeedButton1 = toolButton(t, QStringLiteral("SpeedButton1"), QStringLiteral("C"), QStringLiteral("Copy previous description"), 4, 4, 26, 26, QStyle::SP_ArrowBack);
    SpeedButton2 = toolButton(t, QStringLiteral("SpeedButton2"), QStringLiteral("L"), QStringLiteral("List narrative codes"), 30, 4, 26, 26, QStyle::SP_FileDialogListView);
    SpeedButton3 = toolButton(t, QStringLiteral("SpeedButton3"), QStringLiteral("E"), QStringLiteral("Expand narrative codes"), 56, 4, 26, 26, QStyle::SP_FileDialogDetailedView);
    SpeedButton5 = toolButton(t, QStringLiteral("SpeedButton5"), QStringLiteral("S"), QStringLiteral("Spell check"), 88, 4, 26, 26, QStyle::SP_DialogApplyButton);
    SpeedButton6 = toolButton(t, QStringLiteral("SpeedButton6"), QStringLiteral("SB"), QString(), 114, 4, 26, 26, QStyle::SP_DialogYesButton);
    SpeedButton4 = toolButton(t, QStringLiteral("SpeedButton4"), QStringLiteral("P"), QStringLiteral("Print the current batch"), 146, 4, 26, 26, QStyle::SP_FileIcon);
    SpeedButtonRecent = toolButton(t, QStringLiteral("SpeedButtonRecent"), QStringLiteral("R"),
                                   QStringLiteral("Show recently entered list"), 172, 4, 26, 26, QStyle::SP_BrowserReload);
    // No icon is passed, so this wider button shows its text with the Alt+M mnemonic; being
    // checkable, it stays down while scan mode is on.
    SpeedButtonScan = toolButton(t, QStringLiteral("SpeedButtonScan"), QStringLiteral("Scan &Mode"),
                                 QStringLiteral("Scroll through transactions in the batch"), 206, 4, 80, 26);
    SpeedButtonScan->setCheckable(true);

    // The navigator is a plain container; its four buttons are 27 wide at 0, 27, 54 and 81,
    // filling its 108-pixel width exactly.
    BatchNavigator = place(new QWidget(t), QStringLiteral("BatchNavigator"), 290, 4, 108, 26);
    // The three arrays are read in step by index, so each must keep the same four entries in the
    // same order.
    const char* navNames[] = {"BatchNavigatorFirst", "BatchNavigatorPrior", "BatchNavigatorNext", "BatchNavigatorLast"};
    const char* navTexts[] = {"|<", "<", ">", ">|"};
    QToolButton** navButtons[] = {&BatchNavigatorFirst, &BatchNavigatorPrior, &BatchNavigatorNext, &BatchNavigatorLast};
    for (int i = 0; i < 4; ++i) {
        *navButtons[i] = toolButton(BatchNavigator, QLatin1String(navNames[i]), QLatin1String(navTexts[i]), QString(), i * 27, 0, 27, 26);
        // Each navigation button's tag is its index, 0 for first through 3 for last, so one
        // handler can tell which way to move.
        setTag(*navButtons[i], i);
    }
    // The navigator, the modify button and the record counter start hidden and belong to scan
    // mode.
    BatchNavigator->hide();
    SBScanEdit = toolButton(t, QStringLiteral("SBScanEdit"), QStringLiteral("Mo&dify"),
                            QStringLiteral("Make changes to this transaction"), 400, 4, 60, 26);
    SBScanEdit->setCheckable(true);
    SBScanEdit->hide();
    Label1 = label(t, QStringLiteral("Label1"), QStringLiteral("Record"), 464, 10);
    Label1->hide();
    // Label2 holds the record counter, so it gets a fixed 80-pixel width instead of the width of
    // its empty text.
    Label2 = label(t, QStringLiteral("Label2"), QString(), 506, 10, 80);
    Label2->hide();

    // The export panel shares its place with the scan counter; the automatic shutdown
    // shows its warning on it.
    m_exportPanel = place(new QWidget(t), QStringLiteral("exportPanel"), 464, 2, 184, 30);
    // Text-only style, so the button shows its label whatever the platform style prefers.
    SBExport = toolButton(m_exportPanel, QStringLiteral("SBExport"), QStringLiteral("Ex&port Batch"), QString(), 0, 2, 100, 26);
    SBExport->setToolButtonStyle(Qt::ToolButtonTextOnly);
    NotesBitBtn = button(m_exportPanel, QStringLiteral("NotesBitBtn"), QStringLiteral("&Notes"), 104, 2, 76, 26);
    // Both warning lines sit in the 30-pixel panel, at 0 and 15, each 14 high, on top of the
    // export and notes buttons; they start hidden.
    LabelShutWarnTop = label(m_exportPanel, QStringLiteral("LabelShutWarnTop"), QStringLiteral("Remote will shut down in 5 minutes."), 1, 0, 182, 14);
    LabelShutWarnBottom = label(m_exportPanel, QStringLiteral("LabelShutWarnBottom"), QStringLiteral("Please save your work."), 1, 15, 182, 14);
    for (QLabel* l : {LabelShutWarnTop, LabelShutWarnBottom}) {
        l->setAlignment(Qt::AlignCenter);
        // A fresh font rather than the inherited one, so the warning is bold Arial whatever the
        // form font is.
        QFont f(QStringLiteral("Arial"));
        f.setPointSize(8);
        f.setBold(true);
        l->setFont(f);
        setTextColour(l, kGreen);
        l->hide();
    }
}

void TForm1::buildRightCorner(QWidget* content)
{
    // The right corner starts at 655 plus the offset, 663, and is 135 by 72, ending at 798, inside
    // the 809-pixel content.
    m_rightPanel = place(new QWidget(content), QStringLiteral("rightPanel"), 655 + kDesignOffset, kDesignOffset, 135, 72);
    QWidget* r = m_rightPanel;
    // The leading spaces are part of the caption as shown; the tag 1 stays on the button as a
    // number a handler can read.
    TRTypeSpeedBtn = toolButton(r, QStringLiteral("TRTypeSpeedBtn"), QStringLiteral("       Fee"), QString(), 4, 4, 80, 26);
    TRTypeSpeedBtn->setAutoRaise(false);
    setTag(TRTypeSpeedBtn, 1);
    // The menu is parented to the window rather than the button, so it lives as long as the form.
    m_typePopup = new QMenu(this);
    m_typePopup->setObjectName(QStringLiteral("TRTypePopup"));
    // With a custom policy a right click emits customContextMenuRequested instead of showing any
    // default menu.
    TRTypeSpeedBtn->setContextMenuPolicy(Qt::CustomContextMenu);
    SBTimer = toolButton(r, QStringLiteral("SBTimer"), QStringLiteral("&Timer"), QString(), 86, 4, 44, 26);
    SBTimer->setAutoRaise(false);
    EditTime = place(new QLineEdit(r), QStringLiteral("EditTime"), 4, 36, 80, 22);
    // The time display is read-only but takes focus on a click, so its text can be selected yet it
    // is skipped by Tab.
    EditTime->setReadOnly(true);
    EditTime->setFocusPolicy(Qt::ClickFocus);
    EditTime->setAlignment(Qt::AlignCenter);
    setBase(EditTime, kYellow);
    PauseBitBtn = button(r, QStringLiteral("PauseBitBtn"), QStringLiteral("Pause"), 86, 36, 44, 22);
    PauseBitBtn->hide();
}

void TForm1::buildEntryFields(QWidget* p)
{
    // Tags of 0 are not stored, so the narrative combos carry no tag property at all.
    const auto combo = [&](const QString& name, int maxLength, int tag, int x, int y, int w) {
        TComboBoxPlus* c = place(lookupCombo(p, maxLength), name, x, y, w, 22);
        if (tag)
            setTag(c, tag);
        return c;
    };
    const auto number = [&](QWidget* parent, const QString& name, int maxLength, int tag, int x, int y, int w) {
        TQVNumericSpinEdit* e = place(numericSpinEdit(parent, maxLength), name, x, y, w, 22);
        setTag(e, tag);
        return e;
    };
    const auto caption = [&](const QString& field, const QString& text, int x, int y) {
        // Captions are kept by field name in m_fieldLabels, so code that hides or moves a field
        // can find its caption; the object name is Label followed by the field name.
        m_fieldLabels[field] = label(p, QStringLiteral("Label") + field, text, x, y);
    };

    // The two frames are created first so every later control in the panel stacks above them.
    Shape1 = frameShape(p, QStringLiteral("Shape1"), 2, 0, 650, 384);
    Shape2 = frameShape(p, QStringLiteral("Shape2"), 655, 0, 134, 384);

    caption(QStringLiteral("EmpCode"), QStringLiteral("Empl. Code"), 8, 4);
    EmpCode = combo(QStringLiteral("EmpCode"), 4, 100, 8, 20, 64);
    caption(QStringLiteral("EmpName"), QStringLiteral("Employee Name"), 78, 4);
    EmpName = combo(QStringLiteral("EmpName"), 0, 101, 78, 20, 184);
    caption(QStringLiteral("DateEdit"), QStringLiteral("Date"), 266, 4);
    // The date field's messages are placed down and to the left of it.
    DateEdit = place(new TQVDBDateSpinEdit(p), QStringLiteral("DateEdit"), 266, 20, 86, 22);
    DateEdit->setMsgPos(MsgPlacement::DownLeft);
    setTag(DateEdit, 102);
    LabelDayOfWeek = label(p, QStringLiteral("LabelDayOfWeek"), QString(), 356, 24, 70);
    Time1 = place(new QTimeEdit(p), QStringLiteral("Time1"), 430, 20, 72, 22);
    Time2 = place(new QTimeEdit(p), QStringLiteral("Time2"), 506, 20, 72, 22);
    for (QTimeEdit* t : {Time1, Time2}) {
        t->setDisplayFormat(QStringLiteral("h:mm ap"));
        t->setButtonSymbols(QAbstractSpinBox::NoButtons);
    }
    // The two time edits are told apart by tags 1 and 2, outside the 100-series of the entry
    // fields.
    setTag(Time1, 1);
    setTag(Time2, 2);
    // The list sits at the right end of the first row, 82 high, so when shown it reaches down over
    // the client row's right edge.
    ListBoxTime = place(new QListWidget(p), QStringLiteral("ListBoxTime"), 582, 4, 66, 82);
    // A fixed-pitch font keeps the time segments in the list aligned in columns.
    ListBoxTime->setFont(QFont(QStringLiteral("Courier New"), 8));
    setBase(ListBoxTime, kYellow);
    ListBoxTime->setFocusPolicy(Qt::NoFocus);
    ListBoxTime->hide(); // shown by the timer while a transaction has earlier segments

    caption(QStringLiteral("ClientCode"), QStringLiteral(" Client Code"), 8, 48);
    // Codes are limited in length: 4 for employees, 7 for clients and case suffixes, 2 for groups,
    // 3 for narrative codes.
    ClientCode = combo(QStringLiteral("ClientCode"), 7, 103, 8, 64, 80);
    caption(QStringLiteral("ClientName"), QStringLiteral("Client Name"), 92, 48);
    ClientName = combo(QStringLiteral("ClientName"), 0, 104, 92, 64, 220);
    caption(QStringLiteral("CaseSuffix"), QStringLiteral("Case Suffix"), 316, 48);
    CaseSuffix = combo(QStringLiteral("CaseSuffix"), 7, 105, 316, 64, 80);
    caption(QStringLiteral("AltId"), QStringLiteral("Alternate Identifier"), 400, 48);
    AltId = combo(QStringLiteral("AltId"), 0, 106, 400, 64, 178);
    LabelClientPhone = label(p, QStringLiteral("LabelClientPhone"), QString(), 8, 90, 140);
    LabelCaseDesc = label(p, QStringLiteral("LabelCaseDesc"), QString(), 152, 90, 330);
    LabelDummyReceptor = label(p, QStringLiteral("LabelDummyReceptor"), QString(), 486, 90, 90);
    // The delinquent marker shares the right end of the phone and case row and shows in red only
    // when made visible.
    LabelDelinquent = label(p, QStringLiteral("LabelDelinquent"), QStringLiteral("Delinquent"), 582, 90, 66);
    setTextColour(LabelDelinquent, Qt::red);
    LabelDelinquent->hide();

    caption(QStringLiteral("GroupCode"), QStringLiteral("Group Code"), 8, 110);
    GroupCode = combo(QStringLiteral("GroupCode"), 2, 107, 8, 126, 48);
    caption(QStringLiteral("GroupDescription"), QStringLiteral("Group Description"), 76, 110);
    GroupDescription = combo(QStringLiteral("GroupDescription"), 120, 108, 76, 126, 236);
    // The electronic-billing boxes are plain drop-downs, not lookups; their lists show the
    // code and description apart while the box holds the code.
    const auto dropDown = [&](const QString& name, int x) {
        auto* c = new QComboBox(p);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        // The model is parented to its combo, so it is deleted with it.
        c->setModel(new BillingCodeItemModel(c));
        return place(c, name, x, 126, 80, 22);
    };
    caption(QStringLiteral("Task"), QStringLiteral("Task"), 316, 110);
    // Task and Expense take the same place and their captions the same spot at 316, 110.
    Task = dropDown(QStringLiteral("Task"), 316);
    caption(QStringLiteral("Activity"), QStringLiteral("Activity"), 400, 110);
    Activity = dropDown(QStringLiteral("Activity"), 400);
    caption(QStringLiteral("Expense"), QStringLiteral("Expense"), 316, 110);
    Expense = dropDown(QStringLiteral("Expense"), 316);
    LabelEBF = label(p, QStringLiteral("LabelEBF"), QStringLiteral("Electronic bill code(s) required"), 484, 130, 164);
    setTextColour(LabelEBF, Qt::red);
    // Two lines, so the whole text fits between the billing boxes and the frame.
    LabelEBF->setWordWrap(true);
    // The label is made 8 pixels higher and twice as tall plus 4: with the default 16-pixel height
    // it runs from y 122 to 158, a 36-pixel box.
    LabelEBF->setGeometry(LabelEBF->x(), LabelEBF->y() - 8, LabelEBF->width(), LabelEBF->height() * 2 + 4);
    LabelEBF->hide();

    caption(QStringLiteral("Hours"), QStringLiteral("Hours"), 8, 152);
    // Hours holds 8 characters and rates and amounts 12; tags 111 to 113 continue the series
    // started at 100 with the employee code.
    Hours = number(p, QStringLiteral("Hours"), 8, 111, 8, 168, 76);
    caption(QStringLiteral("UnitCharge"), QStringLiteral("Unit Charge"), 88, 152);
    // The unit charge caption shares the rate caption's spot and starts hidden.
    m_fieldLabels[QStringLiteral("UnitCharge")]->hide();
    caption(QStringLiteral("Rate"), QStringLiteral("Rate"), 88, 152);
    Rate = number(p, QStringLiteral("Rate"), 12, 112, 88, 168, 104);
    caption(QStringLiteral("Amount"), QStringLiteral("Amount"), 196, 152);
    Amount = number(p, QStringLiteral("Amount"), 12, 113, 196, 168, 104);
    // The information button sits just right of the amount field, 22 high to match the fields, and
    // starts hidden.
    RateInfoBitBtn = toolButton(p, QStringLiteral("RateInfoBitBtn"), QStringLiteral("i"), QStringLiteral("Rate Calculation Information"), 304, 168, 26, 22);
    RateInfoBitBtn->hide();
    OptFieldsBitBtn = button(p, QStringLiteral("OptFieldsBitBtn"), QStringLiteral("&Billable fields"), 336, 166, 120, 26);
    LabelWUWD = label(p, QStringLiteral("LabelWUWD"), QString(), 460, 152, 188);
    LabelWUWD->hide();

    // The description runs from y 198 to 326; the billable box built later covers nearly the same
    // area and, being created afterwards, stacks over it when shown.
    Description = place(new QTextEdit(p), QStringLiteral("Description"), 8, 198, 560, 128);
    setTag(Description, 114);
    {
        QFont f(QStringLiteral("Arial"));
        f.setPointSize(10);
        f.setBold(true);
        Description->setFont(f);
        setTextColour(Description, kNavy);
        // Rich text is refused so pasted text comes in plain and takes the field's font and
        // colour.
        Description->setAcceptRichText(false);
        // The bar is always shown, so the text width does not jump when the text grows past the
        // visible lines.
        Description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Tab moves on in the tab order; the description takes no tab characters.
        Description->setTabChangesFocus(true);
    }
    DescriptionPopup = new QMenu(this);
    DescriptionPopup->setObjectName(QStringLiteral("DescriptionPopup"));
    Description->setContextMenuPolicy(Qt::CustomContextMenu);
    // Both description buttons sit above the description's right end, 24 pixels square.
    SpeedButtonBigDesc = toolButton(p, QStringLiteral("SpeedButtonBigDesc"), QStringLiteral("+"),
                                    QStringLiteral("Increase/descrease description editor size"), 516, 170, 24, 24);
    SBDescFont = toolButton(p, QStringLiteral("SBDescFont"), QStringLiteral("A"), QStringLiteral("Toggle description font size (Alt-Z)"),
                            544, 170, 24, 24);
    SBDescFont->setCheckable(true);

    TabControl1 = place(new QTabBar(p), QStringLiteral("TabControl1"), 8, 330, 560, 24);
    // One tab with empty text is added so the bar has something to show.
    TabControl1->addTab(QString());
    TabControl1->setFocusPolicy(Qt::NoFocus);
    // Tags of 0 mean these two combos get no tag property.
    NarrativeCodes = combo(QStringLiteral("NarrativeCodes"), 3, 0, 8, 356, 60);
    NarrativeDescs = combo(QStringLiteral("NarrativeDescs"), 120, 0, 72, 356, 330);
    NarrExpBitBtn = button(p, QStringLiteral("NarrExpBitBtn"), QStringLiteral("Expan&d"), 406, 354, 76, 26);
    NarrInsBitBtn = button(p, QStringLiteral("NarrInsBitBtn"), QStringLiteral("Inse&rt"), 486, 354, 76, 26);
    // The casts give the initializer list a single element type; the two buttons take focus only
    // on a click, so Tab passes over them.
    for (QWidget* w : {static_cast<QWidget*>(NarrExpBitBtn), static_cast<QWidget*>(NarrInsBitBtn)})
        w->setFocusPolicy(Qt::ClickFocus);
}

void TForm1::buildBillableBox(QWidget* p)
{
    // The box is 560 by 134 at (8, 194), ending at 328, so it overlays the description and its
    // buttons.
    m_billableBox = place(new QGroupBox(QStringLiteral("  Billable Fields  "), p), QStringLiteral("billableBox"), 8, 194, 560, 134);
    QGroupBox* b = m_billableBox;
    // This heading label is not kept in m_fieldLabels, unlike the captions of the fields below it.
    label(b, QStringLiteral("LabelBillableEmployee"), QStringLiteral("Billable Employee"), 8, 16);
    m_fieldLabels[QStringLiteral("BillEmpCode")] = label(b, QStringLiteral("LabelBillEmpCode"), QStringLiteral("Code"), 8, 32);
    // Lookup combos built here are not given upper case typing in this method; buildControls sets
    // it after all parts exist.
    BillEmpCode = place(lookupCombo(b, 4), QStringLiteral("BillEmpCode"), 8, 48, 60, 22);
    setTag(BillEmpCode, 115);
    m_fieldLabels[QStringLiteral("BillEmpName")] = label(b, QStringLiteral("LabelBillEmpName"), QStringLiteral("Name"), 72, 32);
    BillEmpName = place(lookupCombo(b, 0), QStringLiteral("BillEmpName"), 72, 48, 190, 22);
    setTag(BillEmpName, 116);
    HoldCheckBox = place(new QCheckBox(QStringLiteral("Hold"), b), QStringLiteral("HoldCheckBox"), 280, 48, 60, 20);
    NoBillCheckBox = place(new QCheckBox(QStringLiteral("No Bill"), b), QStringLiteral("NoBillCheckBox"), 344, 48, 80, 20);
    m_fieldLabels[QStringLiteral("BillableHours")] = label(b, QStringLiteral("LabelBillableHours"), QStringLiteral("Billable Hours"), 8, 78);
    BillableHours = place(numericSpinEdit(b, 8), QStringLiteral("BillableHours"), 8, 94, 76, 22);
    // Tags 115 to 119 continue the numbering of the main fields after the description's 114.
    setTag(BillableHours, 117);
    m_fieldLabels[QStringLiteral("BillableRate")] = label(b, QStringLiteral("LabelBillableRate"), QStringLiteral("Billable Rate"), 88, 78);
    BillableRate = place(numericSpinEdit(b, 12), QStringLiteral("BillableRate"), 88, 94, 104, 22);
    setTag(BillableRate, 118);
    m_fieldLabels[QStringLiteral("BillableAmount")] = label(b, QStringLiteral("LabelBillableAmount"), QStringLiteral("Billable Amount"), 196, 78);
    BillableAmount = place(numericSpinEdit(b, 12), QStringLiteral("BillableAmount"), 196, 94, 104, 22);
    setTag(BillableAmount, 119);
    SaveOptFieldsBitBtn = button(b, QStringLiteral("SaveOptFieldsBitBtn"), QStringLiteral("Sa&ve"), 380, 92, 80, 26);
    ExitOptFieldsBitBtn = button(b, QStringLiteral("ExitOptFieldsBitBtn"), QStringLiteral("Cancel"), 466, 92, 80, 26);
    // The box starts hidden and appears above the description when the billable fields are edited.
    b->hide();
}

void TForm1::buildCommandButtons(QWidget* p)
{
    // The image is a plain label holding a 64-pixel pixmap.
    Image1 = place(new QLabel(p), QStringLiteral("Image1"), 690, 20, 64, 64);
    Image1->setPixmap(productEmblem(64));
    LabelVNum = label(p, QStringLiteral("LabelVNum"), QString(), 660, 150, 124);
    LabelVNum->setAlignment(Qt::AlignCenter);
    LabelDescLen = label(p, QStringLiteral("LabelDescLen"), QString(), 660, 176, 124);
    // Right alignment on the white patch puts the length at the edge nearest the frame.
    LabelDescLen->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A white patch, so the expanded length stands out on the frame.
    LabelDescLen->setAutoFillBackground(true);
    {
        QPalette white = LabelDescLen->palette();
        white.setColor(QPalette::Window, Qt::white);
        LabelDescLen->setPalette(white);
    }
    // The length label starts hidden.
    LabelDescLen->hide();
    BackupBitBtn = button(p, QStringLiteral("BackupBitBtn"), QStringLiteral("Backup"), 660, 196, 124, 26);
    ClearBitBtn = button(p, QStringLiteral("ClearBitBtn"), QStringLiteral("&Clear"), 660, 228, 124, 26);
    HelpBitBtn = button(p, QStringLiteral("HelpBitBtn"), QStringLiteral("&Help"), 660, 260, 124, 26);
    SaveBitBtn = button(p, QStringLiteral("SaveBitBtn"), QStringLiteral("&Save"), 660, 296, 124, 30);
    ExitBitBtn = button(p, QStringLiteral("ExitBitBtn"), QStringLiteral("E&xit"), 660, 332, 124, 26);
    // The Save button is left out here, so it keeps its normal focus and stays the last Tab stop
    // of the entry order.
    for (QPushButton* b : {BackupBitBtn, ClearBitBtn, HelpBitBtn, ExitBitBtn})
        b->setFocusPolicy(Qt::ClickFocus);
}

void TForm1::buildBatchArea(QWidget* p)
{
    LabelWSID = label(p, QStringLiteral("LabelWSID"), QStringLiteral("  Workstation:"), 8, 388);
    // The workstation value and batch name value are fixed-width labels because they start empty.
    WSIDiS = label(p, QStringLiteral("WSIDiS"), QString(), 92, 388, 40);
    LabelBatchName = label(p, QStringLiteral("LabelBatchName"), QStringLiteral("  Batch Name:  "), 136, 388);
    LabelBatchNameIs = label(p, QStringLiteral("LabelBatchNameIs"), QString(), 232, 388, 240);
    // The batch name editor sits on the same spot as the batch name label and starts hidden,
    // limited to 33 characters.
    EditBatchName = place(new QLineEdit(p), QStringLiteral("EditBatchName"), 232, 384, 240, 22);
    EditBatchName->setMaxLength(33);
    EditBatchName->hide();
    LabelBatchDateIs = label(p, QStringLiteral("LabelBatchDateIs"), QString(), 480, 388, 90);
    // The two alternate workstation labels overlap the workstation and batch name captions and
    // start hidden.
    LabelAltWSID = label(p, QStringLiteral("LabelAltWSID"), QString(), 8, 388, 120);
    setTextColour(LabelAltWSID, kMaroon);
    LabelAltWSID->hide();
    LabelAltWSID2 = label(p, QStringLiteral("LabelAltWSID2"), QString(), 136, 388, 240);
    setTextColour(LabelAltWSID2, kNavy);
    LabelAltWSID2->hide();

    // The qualified name picks the grid class, since the member pointer has the same name.
    BatchListGrid = place(new qvw::BatchListGrid(p), QStringLiteral("BatchListGrid"), 8, 408, 640, 68);
    BatchListGrid->setFocusPolicy(Qt::NoFocus);
    // The list's description pop-up and the timer that hides it are the list's own.
    GridMemo = BatchListGrid->GridMemo();
    MemoTimer = BatchListGrid->MemoTimer();

    // The A/R grid takes the batch grid's exact place: 4 rows of 16 pixels fill 64 of the 68, and
    // 7 columns of 80 fill 560 of the 640; it starts hidden.
    ARGrid = place(new QTableWidget(4, 7, p), QStringLiteral("ARGrid"), 8, 408, 640, 68);
    ARGrid->horizontalHeader()->hide();
    ARGrid->verticalHeader()->hide();
    ARGrid->verticalHeader()->setDefaultSectionSize(16);
    ARGrid->horizontalHeader()->setDefaultSectionSize(80);
    // The cells cannot be edited from the keyboard or mouse.
    ARGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ARGrid->setFocusPolicy(Qt::NoFocus);
    ARGrid->hide();

    ShowBatchBitBtn = button(p, QStringLiteral("ShowBatchBitBtn"), QStringLiteral("&View Batch"), 8, 482, 110, 28);
    BitBtnTime = button(p, QStringLiteral("BitBtnTime"), QStringLiteral("Day Pict&ure"), 122, 482, 110, 28);
    ViewExportedBitBtn = button(p, QStringLiteral("ViewExportedBitBtn"), QStringLiteral("Vie&w Exported"), 236, 482, 120, 28);
    // These batch buttons act on a click but are skipped by Tab.
    for (QPushButton* b : {ShowBatchBitBtn, BitBtnTime, ViewExportedBitBtn})
        b->setFocusPolicy(Qt::ClickFocus);
    label(p, QStringLiteral("LabelAR"), QStringLiteral("A/R"), 380, 488);
    AROn = place(new QRadioButton(QStringLiteral("On"), p), QStringLiteral("AROn"), 404, 486, 50, 20);
    AROff = place(new QRadioButton(QStringLiteral("Off"), p), QStringLiteral("AROff"), 456, 486, 50, 20);
    // Off is checked and both buttons are disabled, so the A/R choice shows but cannot be changed
    // here.
    AROff->setChecked(true);
    AROn->setEnabled(false);
    AROff->setEnabled(false);
}

void TForm1::setDesignTabOrder()
{
    // The design-time tab order of the entry controls; options change which of them are
    // tab stops at run time.
    const QList<QWidget*> order = {EmpCode,  EmpName, DateEdit, Time1,          Time2,          ClientCode,
                                   ClientName, CaseSuffix, AltId, GroupCode,    GroupDescription, Task,
                                   Activity, Expense, Hours,    Rate,           Amount,         NarrativeCodes,
                                   NarrativeDescs, Description, SaveBitBtn};
    // The loop stops one short of the end, linking each control to the next; 21 controls give 20
    // calls.
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    // The index is stored as a property so later code can find a control's design place in the
    // order.
    for (int i = 0; i < order.size(); ++i)
        order[i]->setProperty("tabOrder", i);
    // Not tab stops at design time.
    for (QWidget* w : {static_cast<QWidget*>(EmpName), static_cast<QWidget*>(DateEdit), static_cast<QWidget*>(Time1),
                       static_cast<QWidget*>(Time2), static_cast<QWidget*>(NarrativeCodes),
                       static_cast<QWidget*>(NarrativeDescs)})
        w->setFocusPolicy(Qt::ClickFocus);

    // The billable box has its own chain of 7 controls, numbered again from 0 to 6, so its
    // tabOrder values overlap the main list's.
    const QList<QWidget*> box = {BillEmpCode, BillEmpName, HoldCheckBox, NoBillCheckBox, BillableHours, BillableRate, BillableAmount};
    // The chain runs from the billable employee code to the billable amount; the save and cancel
    // buttons are not in it.
    for (int i = 0; i + 1 < box.size(); ++i)
        setTabOrder(box[i], box[i + 1]);
    for (int i = 0; i < box.size(); ++i)
        box[i]->setProperty("tabOrder", i);
}

} // namespace qvw
