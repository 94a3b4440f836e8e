// The progress panel.
#include "shell/QVWMsgU.h"

#include "platform/Prompter.h"

#include <QCheckBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace qvw {

// Set only by CancelBtnClick and cleared only by CheckPrintCancel, so it stays set across panel
// uses until a check outside printing reports it.
bool PrintCancelRequested = false;

namespace {

// Sizes are given at 120 pixels per inch and scaled to the screen.
int scaled(int pixels)
{
    // With no primary screen the size is scaled as at 96 dpi, for example 456 becomes int(456 * 96
    // / 120 + 0.5) = 365; at 120 dpi every size stays as given.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return int(pixels * dpi / 120.0 + 0.5);
}

} // namespace

QString TQVWMsgForm::defaultText(int row)
{
    switch (row) {
    case 0:
        return QStringLiteral("Making a backup copy of your batch");
    case 1:
        return QStringLiteral("Copying the batch to the export drive");
    case 2:
        return QStringLiteral("Verifying that batch was copied successfully");
    case 3:
        return QStringLiteral("Refreshing batch data files");
    // Any row outside 0 to 3 gets an empty QString.
    default:
        return QString();
    }
}

TQVWMsgForm::TQVWMsgForm(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("QVWMsgForm"));
    setFixedSize(scaled(456), scaled(138));
    // The whole panel shows the hourglass; Cancel gets the arrow cursor back below.
    setCursor(Qt::WaitCursor);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(pal);
    setAutoFillBackground(true);

    // Row i starts at scaled(10) + i * rowHeight: at 120 dpi that is 10, 32, 54 and 76, so the
    // last row ends at 98, above the bar at 102.
    const int rowHeight = scaled(22);
    for (int i = 0; i < 4; ++i) {
        CheckBoxes[i] = new QCheckBox(this);
        CheckBoxes[i]->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        CheckBoxes[i]->setGeometry(scaled(16), scaled(10) + i * rowHeight, scaled(18), rowHeight);
        // The boxes only show progress ticked by code and never take keyboard focus.
        CheckBoxes[i]->setFocusPolicy(Qt::NoFocus);
        Labels[i] = new QLabel(this);
        Labels[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        Labels[i]->setGeometry(scaled(40), scaled(10) + i * rowHeight, scaled(400), rowHeight);
    }
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setGeometry(scaled(16), scaled(102), scaled(330), scaled(20));
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(scaled(360), scaled(100), scaled(80), scaled(26));
    CancelBtn->setCursor(Qt::ArrowCursor);
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    // Runs last because it touches every widget created above.
    restoreDefaults();
}

void TQVWMsgForm::restoreDefaults()
{
    for (int i = 0; i < 4; ++i) {
        CheckBoxes[i]->setChecked(false);
        CheckBoxes[i]->show();
        Labels[i]->setText(defaultText(i));
        Labels[i]->show();
    }
    ProgressBar1->setValue(0);
    ProgressBar1->hide();
    CancelBtn->show();
}

void TQVWMsgForm::showForPrinting(const QString& first, const QString& second)
{
    for (int i = 0; i < 4; ++i) {
        CheckBoxes[i]->hide();
        Labels[i]->setVisible(i < 2);
    }
    Labels[0]->setText(first);
    Labels[1]->setText(second);
    ProgressBar1->hide();
    CancelBtn->show();
}

void TQVWMsgForm::placeForPrinting(const QWidget* main, int below)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen a 1024 by 768 area at the origin is assumed.
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const int top = main ? main->geometry().top() + below : area.top() + below;
    // Centred horizontally: on a 1920 pixel wide screen a 456 pixel panel goes 732 pixels right of
    // the screen's left edge.
    move(area.left() + (area.width() - width()) / 2, top);
    // pos() is already the new top-left, and the offset of 200 by 50 is not scaled.
    QCursor::setPos(pos() + QPoint(200, 50));
}

void TQVWMsgForm::showForBackup()
{
    for (int i = 0; i < 4; ++i) {
        CheckBoxes[i]->setChecked(false);
        CheckBoxes[i]->setVisible(i == 0);
        Labels[i]->setVisible(i == 0);
    }
    Labels[0]->setText(defaultText(0));
    ProgressBar1->hide();
    CancelBtn->hide();
}

void TQVWMsgForm::showMovingOldBackups()
{
    // Only the first call moves the label, so repeated calls do not keep shifting it up; at 120
    // dpi a label at 32 with height 22 goes to 21.
    if (!m_movingTexts) {
        m_secondLabelTop = Labels[1]->y();
        Labels[1]->move(Labels[1]->x(), m_secondLabelTop - Labels[1]->height() / 2);
        m_movingTexts = true;
    }
    Labels[0]->setText(QStringLiteral("Moving old Remote backups.  This is a one time"));
    Labels[1]->setText(QStringLiteral("operation that may take as long as 90 seconds."));
    Labels[1]->show();
    // Remembered so restoreBackupTexts can give the second box back the visibility it had.
    m_secondBoxWasVisible = !CheckBoxes[1]->isHidden();
    CheckBoxes[1]->hide();
}

void TQVWMsgForm::restoreBackupTexts()
{
    Labels[0]->setText(QStringLiteral("Making a backup copy of your batch"));
    Labels[1]->setText(QStringLiteral("Copying the batch to the export folder."));
    // Without an earlier showMovingOldBackups only the texts change.
    if (m_movingTexts) {
        Labels[1]->move(Labels[1]->x(), m_secondLabelTop);
        CheckBoxes[1]->setVisible(m_secondBoxWasVisible);
        m_movingTexts = false;
    }
}

void TQVWMsgForm::CancelBtnClick() { PrintCancelRequested = true; }

void TQVWMsgForm::paintEvent(QPaintEvent* event)
{
    // The base class paints first, then the navy frame is drawn over the filled background, its
    // four 4 pixel strips overlapping at the corners.
    QWidget::paintEvent(event);
    QPainter p(this);
    const int frame = 4;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x00, 0x00, 0x80));
    p.drawRect(0, 0, width(), frame);
    p.drawRect(0, height() - frame, width(), frame);
    p.drawRect(0, 0, frame, height());
    p.drawRect(width() - frame, 0, frame, height());
}

void CheckPrintCancel(bool printing)
{
    // While printing the request is kept, so a later call outside printing still reports it.
    if (!PrintCancelRequested || printing)
        return;
    // Cleared before the message, so each Cancel is reported once.
    PrintCancelRequested = false;
    showInformation(QStringLiteral("The printing of the batch was cancelled."));
}

} // namespace qvw
