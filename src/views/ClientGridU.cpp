// TClientGridF, the client view; see ClientGridU.h.
#include "views/ClientGridU.h"

#include "data/HostLayouts.h"
#include "data/QVWDatModU.h"
#include "views/ViewCells.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace qvw::views {

namespace {

namespace C = layout::YClient;

// The cell function captures `f` by reference, so the field passed in must outlive the columns;
// the cell shows the field's text trimmed.
std::function<QString(const QByteArray&)> raw(const layout::Field& f)
{
    return [&f](const QByteArray& r) { return layout::fieldTrimmed(r, f); };
}

// The columns whose title sorts the view.
constexpr int kCodeColumn = 0;
constexpr int kNameColumn = 1;

} // namespace

// The first two entries must stay at positions kCodeColumn and kNameColumn. GridTitleClick chooses
// the order by those indexes, so reordering the columns means updating both constants.
std::vector<BrowseColumn> TClientGridF::gridColumns()
{
    return {
        {QStringLiteral("Client Code"), QStringLiteral("Code"), 9, raw(C::Code)},
        {QStringLiteral("LastCommaFirst"), QStringLiteral("Name"), 27, clientLastCommaFirst},
        {QStringLiteral("Address"), QStringLiteral("Address"), 30, clientAddress},
        {QStringLiteral("Phones"), QStringLiteral("Phones"), 13, clientPhones},
        {QStringLiteral("Office Code"), QStringLiteral("Off.~Cod."), 2, raw(C::OfficeCode)},
        {QStringLiteral("CCA"), QStringLiteral("Coord~Atty"), 6, raw(C::CCACode)},
        {QStringLiteral("ClientTypes"), QStringLiteral("Tp1~Tp2"), 8, clientTypes},
        {QStringLiteral("Billing Rate Code"), QStringLiteral("Rate~Code"), 2, raw(C::BillRateCode)},
        {QStringLiteral("SalesTaxText"), QStringLiteral("Sales~Tax"), 3, clientSalesTax},
        {QStringLiteral("Finance Charge"), QStringLiteral("Fin~Chg"), 1, raw(C::FinanceCharge)},
        {QStringLiteral("Alt Billing Format"), QStringLiteral("Alt~Fmt"), 4, raw(C::AltBillFmtCode)},
        {QStringLiteral("Threshhold"), QStringLiteral("Thresh"), 6, clientThreshold, Qt::AlignRight},
        {QStringLiteral("Active"), QStringLiteral("Active"), 6, clientActive},
        {QStringLiteral("Phone 1"), QString(), 1, raw(C::Phone1), Qt::AlignLeft, true},
        {QStringLiteral("Phone 2"), QString(), 1, raw(C::Phone2), Qt::AlignLeft, true},
        {QStringLiteral("First6Last_EBC"), QStringLiteral("First 6 Last Name~Elec Bill Codes"), 12, clientFirst6LastEbc},
    };
}

// Only indexes "1" and "3" are listed here, matching the two orders sortBy can choose.
TClientGridF::TClientGridF(TDM& dm, QWidget* parent)
    : BrowseViewForm(dm.Client, {1, 3}, clientCriteriaFields(), gridColumns(), 2, 185, parent)
{
    setObjectName(QStringLiteral("ClientGridF"));
    setWindowTitle(QStringLiteral("Quorvel Client Grid View"));
    auto* group = new QGroupBox(QStringLiteral(" Sort by "), this);
    group->setObjectName(QStringLiteral("SortBy"));
    auto* row = new QHBoxLayout(group);
    SortByCode = new QRadioButton(QStringLiteral("Code"), group);
    SortByName = new QRadioButton(QStringLiteral("Name"), group);
    SortByCode->setObjectName(QStringLiteral("SortByCode"));
    SortByName->setObjectName(QStringLiteral("SortByName"));
    // Code order is checked here for the first showing; start and resetOrder set it again each
    // time.
    SortByCode->setChecked(true);
    row->addWidget(SortByCode);
    row->addWidget(SortByName);
    optionsRow()->addWidget(group);
    // A radio click passes the same flag for the order and for typed-case search. Name order
    // therefore searches with the text as typed, and code order upper-cases it.
    connect(SortByCode, &QRadioButton::clicked, this, [this] { SortByClick(false); });
    connect(SortByName, &QRadioButton::clicked, this, [this] { SortByClick(true); });
    // A click on a column title is routed to GridTitleClick; titles of other columns change
    // nothing.
    connect(Grid, &BrowseGrid::titleClicked, this, &TClientGridF::GridTitleClick);
}

void TClientGridF::start(const QString& masterDir, const QString& clientCode)
{
    m_passedCode = clientCode;
    // Each start begins in code order with upper-case search, whatever order the previous use
    // ended in. The start key is a client key of the trimmed, upper-cased code, or empty when the
    // code is blank.
    sortBy(false, false);
    const QString code = clientCode.trimmed().toUpper();
    openTable(QStringLiteral("yclient.lf;RES:YCLIENT"), masterDir, {},
              code.isEmpty() ? QByteArray() : layout::clientKey(code));
}

// Both a choice and a current record are needed; otherwise the code passed to start is returned
// unchanged.
QString TClientGridF::resultClientCode() const
{
    if (chosen() && currentRecord())
        return layout::fieldTrimmed(currentRecord()->bytes(), C::Code);
    return m_passedCode;
}

// Both radio buttons are set explicitly so that calls from title clicks and resets show the right
// choice. setChecked emits no clicked signal, so this cannot loop back through SortByClick.
void TClientGridF::sortBy(bool byName, bool typedCase)
{
    SortByCode->setChecked(!byName);
    SortByName->setChecked(byName);
    setUpperCaseSearch(!typedCase);
    setIndex(byName ? QStringLiteral("3") : QStringLiteral("1"));
}

void TClientGridF::SortByClick(bool byName) { sortBy(byName, byName); }

void TClientGridF::GridTitleClick(int column)
{
    if (column == kNameColumn)
        sortBy(true, true);
    else if (column == kCodeColumn)
        sortBy(false, false);
}

// Resetting returns to code order with upper-case search, the same state start uses.
void TClientGridF::resetOrder() { sortBy(false, false); }

} // namespace qvw::views
