// The batch spell-check window; see SpelChkU.h.
#include "text/SpelChkU.h"

#include "platform/Prompter.h"
#include "text/SpellService.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

namespace qvw::text {

namespace {

// Builds a fixed caption in bold Arial with navy text, so the headings of the details grid stand
// apart from the value labels beside them.
QLabel* head(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 128)); // navy
    l->setPalette(p);
    return l;
}

// Creates an empty value label; showTransaction fills in its text for each transaction, and the
// object name lets the label be found by name.
QLabel* value(const char* name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

// Only builds the window; nothing is checked until the narrative field first gets the focus. The
// work list and the spelling service are held by reference, so both must outlive the window.
TSpelChkF::TSpelChkF(QStringList& workList, SpellService& spelling, QWidget* mainWindow)
    : QDialog(mainWindow), m_workList(workList), m_spelling(spelling), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("TSpelChkF"));
    setWindowTitle(QStringLiteral("Spell Checking Batch"));
    // Designed at 120 pixels per inch.
    const qreal scale = (QApplication::primaryScreen() ? QApplication::primaryScreen()->logicalDotsPerInch() : 96.0) / 120.0;
    // The designed size is scaled to the screen: at 96 dpi the scale is 0.8, so 708 by 306 becomes
    // 566 by 244.
    resize(int(708 * scale), int(306 * scale));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    LabelTrType2 = value("LabelTrType2", Panel1);
    LabelClCa2 = value("LabelClCa2", Panel1);
    LabelDate2 = value("LabelDate2", Panel1);
    LabelGroup2 = value("LabelGroup2", Panel1);
    LabelEmp2 = value("LabelEmp2", Panel1);
    LabelHours2 = value("LabelHours2", Panel1);
    LabelDollars2 = value("LabelDollars2", Panel1);
    LabelEmp3 = value("LabelEmp3", Panel1);
    LabelHours3 = value("LabelHours3", Panel1);
    LabelDollars3 = value("LabelDollars3", Panel1);

    // Grid rows: rows 0 to 3 hold a caption and a value spanning columns 1 to 3, row 4 a rule, row
    // 5 the column heads, row 6 "Actual", row 7 "Billable".
    auto* details = new QGridLayout;
    const std::pair<const char*, QLabel*> rows[] = {{"Transaction Type", LabelTrType2},
                                                    {"Client - Case", LabelClCa2},
                                                    {"Transaction Date", LabelDate2},
                                                    {"Group", LabelGroup2}};
    int r = 0;
    for (const auto& [caption, label] : rows) {
        details->addWidget(head(QLatin1String(caption), Panel1), r, 0);
        // r is incremented only after the label is placed, so each value sits in the same row as
        // its caption.
        details->addWidget(label, r++, 1, 1, 3);
    }
    auto* line = new QFrame(Panel1);
    line->setFrameShape(QFrame::HLine);
    details->addWidget(line, r++, 0, 1, 4);
    details->addWidget(head(QStringLiteral("Employee"), Panel1), r, 1);
    details->addWidget(head(QStringLiteral("Hours"), Panel1), r, 2);
    details->addWidget(head(QStringLiteral("Dollars"), Panel1), r++, 3);
    details->addWidget(head(QStringLiteral("Actual"), Panel1), r, 0);
    details->addWidget(LabelEmp2, r, 1);
    details->addWidget(LabelHours2, r, 2);
    details->addWidget(LabelDollars2, r++, 3);
    details->addWidget(head(QStringLiteral("Billable"), Panel1), r, 0);
    details->addWidget(LabelEmp3, r, 1);
    details->addWidget(LabelHours3, r, 2);
    details->addWidget(LabelDollars3, r++, 3);
    // r is 8 here; stretching that empty row keeps the filled rows packed at the top of the panel.
    details->setRowStretch(r, 1);
    for (QLabel* l : {LabelHours2, LabelDollars2, LabelHours3, LabelDollars3})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Panel1->setLayout(details);

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    RichEdit1->setFont(f);
    QPalette p = RichEdit1->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, QColor(0, 128, 0)); // green
    // The selection stays visible while the checking dialog has the focus.
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    RichEdit1->setPalette(p);
    // The window watches the narrative field's focus so that the walk can start on its first
    // FocusIn (see eventFilter).
    RichEdit1->installEventFilter(this);

    SaveBitBtn = new QPushButton(QStringLiteral("&Done"), this);
    SaveBitBtn->setObjectName(QStringLiteral("SaveBitBtn"));
    // With autoDefault off, the button does not become the default when it has the focus, so Enter
    // does not press it on its own.
    SaveBitBtn->setAutoDefault(false);
    connect(SaveBitBtn, &QPushButton::clicked, this, [this] { SaveBitBtnClick(); });

    auto* middle = new QHBoxLayout;
    middle->addWidget(Panel1);
    middle->addWidget(RichEdit1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(SaveBitBtn);
    bottom->addStretch(1);
    auto* top = new QVBoxLayout(this);
    top->addLayout(middle, 1);
    top->addLayout(bottom);
    setTabOrder(RichEdit1, SaveBitBtn);
}

// Runs on every show event. At exactly 96 dpi the width shrinks by a quarter of the panel's hinted
// width plus 15; a 300 pixel hint takes 90 off. The main window is hidden until closeEvent shows
// it again. Focusing the cleared narrative is what starts the walk through eventFilter.
void TSpelChkF::FormShow()
{
    const QScreen* screen = QApplication::primaryScreen();
    if (screen && qRound(screen->logicalDotsPerInch()) == 96)
        resize(width() - (Panel1->sizeHint().width() / 4 + 15), height());
    // The window is placed 20 pixels below the main window's top-left corner, taken from MainLeft
    // and MainTop.
    move(MainLeft, MainTop + 20);
    if (m_mainWindow)
        m_mainWindow->hide();
    RichEdit1->clear();
    RichEdit1->setFocus();
}

void TSpelChkF::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}

void TSpelChkF::closeEvent(QCloseEvent* e)
{
    if (m_mainWindow)
        m_mainWindow->show();
    QDialog::closeEvent(e);
}

// m_walked limits the walk to the first time the narrative gets the focus; later focus changes
// only pass through.
bool TSpelChkF::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == RichEdit1 && e->type() == QEvent::FocusIn && !m_walked) {
        // After the focus has settled, so the checking dialog opens over a shown window.
        QMetaObject::invokeMethod(this, [this] { RichEdit1Enter(); }, Qt::QueuedConnection);
        // The flag is set at once, before the queued call runs, so a second FocusIn in between
        // cannot queue a second walk.
        m_walked = true;
    }
    return QDialog::eventFilter(watched, e);
}

// counter is the transaction's number as given by the walk; it appears in the title.
void TSpelChkF::showTransaction(const SpellTransaction& t, int counter)
{
    setWindowTitle(QStringLiteral("Spell Checking Batch:  Transaction # ") + QString::number(counter));
    LabelTrType2->setText(t.kindWord);
    LabelClCa2->setText(t.clientCase);
    LabelDate2->setText(t.date);
    LabelGroup2->setText(t.group);
    LabelEmp2->setText(t.employee);
    LabelHours2->setText(t.hours);
    LabelDollars2->setText(t.dollars);
    LabelEmp3->setText(t.billEmployee);
    LabelHours3->setText(t.billHours);
    LabelDollars3->setText(t.billDollars);
}

// Runs the whole walk: each transaction's details are shown, and its narrative is put into
// RichEdit1, checked in place with the prefix codes for the transaction's kind, and read back into
// the list entry. The walk's return value becomes CorrectionCount.
void TSpelChkF::RichEdit1Enter()
{
    // Also set here, so that a direct call keeps the focus handler from starting the walk again.
    m_walked = true;
    const QPoint client = mapToGlobal(QPoint(0, 0));
    // With the window's top-left at global (100, 50) and a size of 700 by 300, the checking dialog
    // opens at (240, 125).
    m_spelling.setDialogOrigin(QPoint(client.x() + width() / 5, client.y() + height() / 4));
    CorrectionCount = 0;
    SpellWalkSteps steps;
    steps.show = [this](const SpellTransaction& t, int counter) { showTransaction(t, counter); };
    steps.check = [this](const SpellTransaction& t, QString& text) {
        RichEdit1->setPlainText(text);
        const int result = m_spelling.checkControl(this, RichEdit1, billingPrefixCodes(t.kind));
        text = RichEdit1->toPlainText();
        return result;
    };
    // If the walk throws, the dialog origin is cleared before rethrowing, so later checks
    // elsewhere do not open at this window's spot.
    try {
        CorrectionCount = walkSpellWorkList(m_workList, steps, &m_cancelled);
    } catch (...) {
        m_spelling.clearDialogOrigin();
        throw;
    }
    m_spelling.clearDialogOrigin();
    // The completion message appears only when no check was cancelled.
    if (!m_cancelled)
        showMessage(MsgKind::Information, QStringLiteral("The spelling check of the batch is complete."));
}

} // namespace qvw::text
