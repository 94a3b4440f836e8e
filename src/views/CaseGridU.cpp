// TCaseGridF, the case view; see CaseGridU.h.
#include "views/CaseGridU.h"

#include "data/HostLayouts.h"
#include "data/QVWDatModU.h"
#include "views/ViewCells.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

namespace qvw::views {

namespace {

namespace K = layout::YCase;

// The returned cell function captures `f` by reference, so the field passed in must outlive every
// column built from it; the cell shows the field's text trimmed.
std::function<QString(const QByteArray&)> raw(const layout::Field& f)
{
    return [&f](const QByteArray& r) { return layout::fieldTrimmed(r, f); };
}

} // namespace

// Each entry gives the column name, its title lines separated by "~", its width in characters and
// the function that draws its cell from the record bytes; the Budget column also asks for right
// alignment.
std::vector<BrowseColumn> TCaseGridF::gridColumns()
{
    return {
        {QStringLiteral("Client Code"), QStringLiteral("Client~Code~"), 9, raw(K::ClientCode)},
        {QStringLiteral("Case Suffix"), QStringLiteral("Case~Suffix~"), 9, raw(K::CaseSuffix)},
        {QStringLiteral("AltIDDecsLine1"), QStringLiteral("Description Line 1~Alternate ID~Responsible Attorneys"), 29,
         caseAltIdDescLine1},
        {QStringLiteral("Types"), QStringLiteral("T1~T2~T3"), 3, caseTypes},
        {QStringLiteral("BCCRate"), QStringLiteral("FBC~CBC~Rate"), 3, caseBccRate},
        {QStringLiteral("StatCodesMsg"), QStringLiteral("St1~St2~Msg"), 3, caseStatCodesMsg},
        {QStringLiteral("FinChgAltFmt"), QStringLiteral("FinChg~~Bill Fmt"), 5, caseFinChgAltFmt},
        {QStringLiteral("SalesTaxText"), QStringLiteral("Sales Tax~Elec Bill Cd~Ret Transfer"), 10, caseSalesTax},
        {QStringLiteral("DeptCCA"), QStringLiteral("Dept~CCA~Thresh"), 5, caseDeptCca},
        // Wide enough for budgets in the millions (1500000.00).
        {QStringLiteral("Budget"), QStringLiteral("Fee Budg~ Cst Budg~    Ret Min"), 10, caseBudget, Qt::AlignRight},
        {QStringLiteral("Dates"), QStringLiteral("Opened~Closed~Last Post"), 8, caseDates},
    };
}

TCaseGridF::TCaseGridF(TDM& dm, QWidget* parent)
    : BrowseViewForm(dm.Case, {1, 3, 4, 5, 6}, caseCriteriaFields(), gridColumns(), 3, 280, parent)
{
    setObjectName(QStringLiteral("CaseGridF"));
    setWindowTitle(QStringLiteral("Quorvel Case Search and Replace"));
    // In this view the finishing button reads "&Cancel".
    FinishedBitBtn->setText(QStringLiteral("&Cancel"));
    auto* group = new QGroupBox(QStringLiteral(" sort by "), this);
    group->setObjectName(QStringLiteral("SortBy"));
    auto* row = new QHBoxLayout(group);
    SortByClientCase = new QRadioButton(QStringLiteral("Client Code\\Case Suffix"), group);
    SortByAltId = new QRadioButton(QStringLiteral("Alternate Identifier"), group);
    SortBySuffix = new QRadioButton(QStringLiteral("Case Suffix"), group);
    SortByClientCase->setObjectName(QStringLiteral("SortByClientCase"));
    SortByAltId->setObjectName(QStringLiteral("SortByAltId"));
    SortBySuffix->setObjectName(QStringLiteral("SortBySuffix"));
    row->addWidget(SortByClientCase);
    row->addWidget(SortByAltId);
    row->addWidget(SortBySuffix);
    optionsRow()->addWidget(group);
    RightJustifyCheckBox = new QCheckBox(QStringLiteral("Right justify Case Suffix"), this);
    RightJustifyCheckBox->setObjectName(QStringLiteral("RightJustifyCheckBox"));
    optionsRow()->addWidget(RightJustifyCheckBox);
    // resetOrder must run after both radio groups and the check box exist, because it checks them
    // and reads them back through chosenIndex.
    resetOrder();
    // These handlers are connected after the initial setChecked calls. clicked fires only on user
    // action, so programmatic changes in resetOrder never call SortChanged a second time.
    for (QRadioButton* b : {SortByClientCase, SortByAltId, SortBySuffix})
        connect(b, &QRadioButton::clicked, this, &TCaseGridF::SortChanged);
    connect(RightJustifyCheckBox, &QCheckBox::clicked, this, &TCaseGridF::SortChanged);
}

// The check box only matters for the two orders that include the case suffix. "Alternate
// Identifier" is always "3". For example, "Case Suffix" with the box checked gives "6" and
// unchecked gives "5"; "Client Code\Case Suffix" gives "1" checked and "4" unchecked.
QString TCaseGridF::chosenIndex() const
{
    const bool right = RightJustifyCheckBox->isChecked();
    if (SortByAltId->isChecked())
        return QStringLiteral("3");
    if (SortBySuffix->isChecked())
        return right ? QStringLiteral("6") : QStringLiteral("5");
    return right ? QStringLiteral("1") : QStringLiteral("4");
}

void TCaseGridF::SortChanged() { setIndex(chosenIndex()); }

void TCaseGridF::resetOrder()
{
    // Index "1": client code and the right-justified case suffix.
    SortByClientCase->setChecked(true);
    RightJustifyCheckBox->setChecked(true);
    setIndex(chosenIndex());
}

void TCaseGridF::start(const QString& masterDir, const QString& clientCode, const QString& caseSuffix,
                       bool hideClosedCases)
{
    // The passed values are kept so that the results can hand them back unchanged when nothing is
    // chosen.
    m_passedClient = clientCode;
    m_passedCase = caseSuffix;
    // The order is reset on every start, so a sort the user picked during an earlier showing does
    // not carry over.
    resetOrder();
    // The filter stays empty when closed cases are shown.
    std::function<bool(const TableRecord&)> filter;
    if (hideClosedCases) {
        // [Case Status 1] <> 'X'
        filter = [](const TableRecord& r) {
            const QByteArray& b = r.bytes();
            // A record too short to reach the status byte is kept rather than read past its end.
            return b.size() <= K::Status1.offset() || b[K::Status1.offset()] != 'X';
        };
    }
    // The key is built from the trimmed, upper-cased values. Both present gives a case key, and a
    // client alone gives a client key. A suffix without a client, or neither value, leaves the key
    // empty; for example " ab1 " with a blank suffix gives clientKey("AB1").
    const QString client = clientCode.trimmed().toUpper();
    const QString suffix = caseSuffix.trimmed().toUpper();
    QByteArray key;
    if (!client.isEmpty() && !suffix.isEmpty())
        key = layout::caseKey(client, suffix);
    else if (!client.isEmpty())
        key = layout::clientKey(client);
    openTable(QStringLiteral("ycase.lf;RES:YCASE"), masterDir, std::move(filter), key);
}

QString TCaseGridF::resultClientCode() const
{
    // Both a choice and a current record are needed; otherwise the code passed to start is
    // returned as it came.
    if (chosen() && currentRecord())
        return layout::fieldTrimmed(currentRecord()->bytes(), K::ClientCode);
    return m_passedClient;
}

QString TCaseGridF::resultCaseSuffix() const
{
    if (chosen() && currentRecord()) {
        // Only trailing spaces are removed, so the leading spaces of the right-aligned suffix
        // survive; for example a stored "   A12" comes back as "   A12", where fieldTrimmed would
        // give "A12".
        QString suffix = layout::fieldText(currentRecord()->bytes(), K::CaseSuffix);
        while (suffix.endsWith(QLatin1Char(' ')))
            suffix.chop(1);
        return suffix;
    }
    return m_passedCase;
}

} // namespace qvw::views
