// The conflicts check window.
#include "notes/ConflictsU.h"

#include "platform/Prompter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QTableView>
#include <QTextDocument>
#include <QVBoxLayout>

namespace qvw {

namespace {

// The seven column headings; their order is the order of the cases in data(), and their count is
// columnCount(), so a column added here also needs a case there.
const QStringList kColumns{QStringLiteral("Client"), QStringLiteral("Name"),  QStringLiteral("Case"),
                           QStringLiteral("Description"), QStringLiteral("Status"), QStringLiteral("Where"),
                           QStringLiteral("Matched text")};

} // namespace

// Resetting the model around the move makes every attached view drop its rows and ask rowCount()
// and data() again; assigning without beginResetModel/endResetModel would leave the view reading
// old or out-of-range rows.
void ConflictListModel::setMatches(std::vector<notes::ConflictMatch> matches)
{
    beginResetModel();
    m_matches = std::move(matches);
    endResetModel();
}

int ConflictListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows, so any valid parent gets zero.
    return parent.isValid() ? 0 : static_cast<int>(m_matches.size());
}

int ConflictListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns.size(); }

QVariant ConflictListModel::data(const QModelIndex& index, int role) const
{
    // The tooltip role returns the same text as the cell, so a cut-off description or matched text
    // can be read in full by hovering; every other role falls back to the view's defaults.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    // A valid index from this model has a row below rowCount(), so the unchecked vector access
    // stays in range.
    const notes::ConflictMatch& m = m_matches[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case 0: return m.clientCode;
    case 1: return m.clientName;
    case 2: return m.caseSuffix;
    case 3: return m.caseDescription;
    case 4: return m.status;
    // Column 5 shows the source as readable text through sourceText() rather than the enum value.
    case 5: return notes::sourceText(m.source);
    case 6: return m.matched;
    default: return {};
    }
}

QVariant ConflictListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headings come from kColumns; the vertical header is hidden by the
    // window, and every other case goes to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumns.size())
        return kColumns[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

TConflictsF::TConflictsF(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("ConflictsF"));
    setWindowTitle(QStringLiteral("Conflicts Check"));
    resize(900, 460);

    // The ampersand makes Alt+N the shortcut, and setBuddy sends the focus to the name field when
    // it is pressed.
    auto* nameLabel = new QLabel(QStringLiteral("&Name to check:"), this);
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    NameEdit->setPlaceholderText(QStringLiteral("Words in any order, for example: smith john"));
    nameLabel->setBuddy(NameEdit);
    SearchBitBtn = new QPushButton(QStringLiteral("&Search"), this);
    SearchBitBtn->setObjectName(QStringLiteral("SearchBitBtn"));
    LabelCount = new QLabel(this);
    LabelCount->setObjectName(QStringLiteral("LabelCount"));
    m_model = new ConflictListModel(this);
    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setModel(m_model);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setStretchLastSection(true);
    PrintBitBtn = new QPushButton(QStringLiteral("&Print"), this);
    PrintBitBtn->setObjectName(QStringLiteral("PrintBitBtn"));
    SaveBitBtn = new QPushButton(QStringLiteral("Sa&ve"), this);
    SaveBitBtn->setObjectName(QStringLiteral("SaveBitBtn"));
    CloseBitBtn = new QPushButton(QStringLiteral("&Close"), this);
    CloseBitBtn->setObjectName(QStringLiteral("CloseBitBtn"));
    // Print and Save stay off until a search has succeeded, so m_searched and the list hold a
    // finished search whenever they are used.
    PrintBitBtn->setEnabled(false);
    SaveBitBtn->setEnabled(false);

    auto* top = new QHBoxLayout;
    top->addWidget(nameLabel);
    top->addWidget(NameEdit, 1);
    top->addWidget(SearchBitBtn);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(LabelCount, 1);
    bottom->addWidget(PrintBitBtn);
    bottom->addWidget(SaveBitBtn);
    bottom->addWidget(CloseBitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Grid, 1);
    layout->addLayout(bottom);

    connect(SearchBitBtn, &QPushButton::clicked, this, &TConflictsF::SearchBitBtnClick);
    // Return in the name field runs the same search as the button.
    connect(NameEdit, &QLineEdit::returnPressed, this, &TConflictsF::SearchBitBtnClick);
    connect(PrintBitBtn, &QPushButton::clicked, this, &TConflictsF::PrintBitBtnClick);
    connect(SaveBitBtn, &QPushButton::clicked, this, &TConflictsF::SaveBitBtnClick);
    connect(CloseBitBtn, &QPushButton::clicked, this, &QWidget::close);
}

bool TConflictsF::ensureIndex()
{
    // The folders are asked for at every search; without a provider, default-constructed (empty)
    // Sources are used.
    const notes::ConflictIndex::Sources sources = m_sources ? m_sources() : notes::ConflictIndex::Sources{};
    // The index is rebuilt only when the folders or a stamped file changed; otherwise the search
    // is answered from memory.
    if (m_index.upToDate(sources))
        return true;
    // A build reads the files whole, so a wait cursor is shown; it is restored before any message,
    // so the error box does not appear under a wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const bool ok = m_index.build(sources, error);
    QApplication::restoreOverrideCursor();
    if (!ok)
        showError(QStringLiteral("The conflicts check cannot search at this time.\r\r") + error);
    return ok;
}

void TConflictsF::SearchBitBtnClick()
{
    // simplified() trims the ends and turns each run of blanks into one, so the count line and the
    // report heading show a tidy name.
    const QString name = NameEdit->text().simplified();
    // The same word splitting as the index: a name of only punctuation, such as "--", has no words
    // and would search for nothing, so the user is asked again.
    if (notes::conflictWords(name).empty()) {
        showInformation(QStringLiteral("Please type a name to check."));
        NameEdit->setFocus();
        return;
    }
    if (!ensureIndex())
        return;
    // Set only after the index is ready, so a failed build keeps the previous name with the
    // previous list for Print and Save.
    m_searched = name;
    m_model->setMatches(m_index.search(name));
    const auto n = m_model->matches().size();
    // For "smith": 0 matches gives "No matches for "smith".", 1 gives "1 match for "smith".", 3
    // gives "3 matches for "smith".".
    LabelCount->setText(n == 0   ? QStringLiteral("No matches for \"%1\".").arg(name)
                        : n == 1 ? QStringLiteral("1 match for \"%1\".").arg(name)
                                 : QStringLiteral("%1 matches for \"%2\".").arg(n).arg(name));
    Grid->resizeColumnsToContents();
    PrintBitBtn->setEnabled(true);
    SaveBitBtn->setEnabled(true);
}

void TConflictsF::PrintBitBtnClick()
{
    // The heading uses m_searched, not the field's current text, so editing the field after a
    // search does not change what the printed list says was searched.
    const QString report = notes::conflictReport(m_searched, matches());
    // The installed printer replaces the dialog; its true/false result is not used here.
    if (printReport)
        printReport(report);
    else
        defaultPrint(report);
}

bool TConflictsF::defaultPrint(const QString& report)
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Print Conflicts Check"));
    // Cancelling the print dialog prints nothing.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    QTextDocument doc;
    // A fixed-width font keeps the aligned columns of conflictReport lined up on paper; 8 points
    // leaves room for the seven columns.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(8);
    doc.setDefaultFont(font);
    doc.setPlainText(report);
    doc.print(&printer);
    return true;
}

QString TConflictsF::defaultSaveName()
{
    // Proposes conflicts.txt in the home folder; an empty name means the user cancelled.
    return QFileDialog::getSaveFileName(this, QStringLiteral("Save Conflicts Check"),
                                        QDir::home().filePath(QStringLiteral("conflicts.txt")),
                                        QStringLiteral("Text files (*.txt);;All files (*)"));
}

void TConflictsF::SaveBitBtnClick()
{
    const QString path = askSaveName ? askSaveName() : defaultSaveName();
    if (path.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // write leaves any existing file as it was.
    QSaveFile file(path);
    const QByteArray text = notes::conflictReport(m_searched, matches()).toUtf8();
    // A short write counts as a failure too, and errorString() gives the reason in the message.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        showError(QStringLiteral("The list could not be saved to ") + QDir::toNativeSeparators(path) +
                  QStringLiteral(".\r\r") + file.errorString());
        return;
    }
    showInformation(QStringLiteral("The list was saved to ") + QDir::toNativeSeparators(path) + QStringLiteral("."));
}

} // namespace qvw
