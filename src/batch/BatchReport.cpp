// The batch transaction list and the spell check's walk.
#include "batch/BatchReport.h"

#include "batch/BatchNameStore.h"
#include "batch/PrintState.h"
#include "data/BatchLayouts.h"
#include "data/DateFmtu.h"
#include "data/TitanTable.h"
#include "entry/DescriptionLines.h"
#include "platform/Environment.h"

#include <QLocale>
#include <cstdlib>

namespace qvw {

using namespace layout;

namespace {

QString fieldName(const Field& f) { return QLatin1String(f.resourceName); }

// The section loop and the employee breaks depend on this index returning records grouped by type,
// then subtype, then employee.
const QString kPrintIndex = QStringLiteral(" 4 - Type+SubType+EmployeeCode+StringTransDate");
const QString kFirstIndex = QStringLiteral(" 0 - AutoInc");
const QString kContinued = QStringLiteral(", Cont'd");

// Widths of the description column: 53 characters in the normal layout and 40 in the wide one.
constexpr int NormalWidth = 53;
constexpr int WideWidth = 40;

// "%-Ns": left-aligned and padded (never cut).
QString left(const QString& s, int width) { return s.leftJustified(width, QLatin1Char(' ')); }
// "%Ns": right-aligned (never cut).
QString right(const QString& s, int width) { return s.rightJustified(width, QLatin1Char(' ')); }
QString blanks(int n) { return QString(n, QLatin1Char(' ')); }
// n10 and n14 format hundredths right-aligned in 10 and 14 columns.
QString n10(std::int64_t v) { return report::formatNumber(v, 10); }
QString n14(std::int64_t v) { return report::formatNumber(v, 14); }

const QString kUnderline = QStringLiteral("-----------  -------------");
const QString kEmployeeHeading1 = QStringLiteral(
    "Employee                                 ------- Actual -------   ------ Billable -------   ----- Non-Billable ----");
const QString kEmployeeHeading2 = QStringLiteral(
    "                                           Hours        Dollars      Hours        Dollars      Hours        Dollars");
const QString kGrandUnderline = QStringLiteral(
    "                                        --------     ----------   --------     ----------   --------     ----------");

// "%-37s %10n %14n %10n %14n %10n %14n"
QString employeeFigures(const QString& name, const std::array<std::int64_t, 6>& v)
{
    // One line of 37+6×(1+column) characters: the name, then actual, billable and non-billable
    // hours and dollars.
    return left(name, 37) + QLatin1Char(' ') + n10(v[0]) + QLatin1Char(' ') + n14(v[1]) + QLatin1Char(' ') + n10(v[2])
           + QLatin1Char(' ') + n14(v[3]) + QLatin1Char(' ') + n10(v[4]) + QLatin1Char(' ') + n14(v[5]);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Formats

namespace report {

QString formatNumber(std::int64_t hundredths, int width)
{
    const bool negative = hundredths < 0;
    // Negating through unsigned arithmetic keeps the most negative int64 value representable.
    const std::uint64_t magnitude = negative ? std::uint64_t(0) - std::uint64_t(hundredths) : std::uint64_t(hundredths);
    QString whole = QString::number(magnitude / 100);
    // Commas are inserted from the right: "1234567" gets one at 4 ("1234,567"), then at 1
    // ("1,234,567"). With -123456 hundredths the result is "-1,234.56" padded to the width.
    for (int i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    const std::uint64_t cents = magnitude % 100;
    QString text = whole + QLatin1Char('.') + QString::number(cents).rightJustified(2, QLatin1Char('0'));
    if (negative && magnitude != 0)
        text.prepend(QLatin1Char('-'));
    return right(text, width);
}

QString reportFileDate(const QString& qvFileDate)
{
    return batchname::dateLabelText(qvFileDate, env::shortDateFormat());
}

QString reportDate(const QDate& date)
{
    // An invalid date prints as an empty string.
    if (!date.isValid())
        return QString();
    return reportFileDate(DateToQVFileDate(date, true));
}

QStringList descriptionLines(const QString& text, int width)
{
    QStringList lines;
    QString rest = text;
    while (!rest.isEmpty()) {
        const int firstBlank = rest.indexOf(QLatin1Char(' '));
        QString line;
        // With no blank, or a first blank that falls at or past the last column, the line is a
        // hard cut at width; otherwise it ends after the last blank within the width. For width
        // 10, "hello world again" gives "hello ", "world " and "again".
        if (firstBlank < 0 || firstBlank + 1 >= width)
            line = rest.left(width);
        else if (rest.size() < width)
            line = rest;
        else
            line = rest.left(rest.lastIndexOf(QLatin1Char(' '), width - 1) + 1);
        rest.remove(0, line.size());
        // Blanks at the start of the next line are dropped, so a line never begins with the blank
        // that split it.
        int lead = 0;
        while (lead < rest.size() && rest.at(lead) == QLatin1Char(' '))
            ++lead;
        rest.remove(0, lead);
        lines << line;
    }
    while (lines.size() < 2)
        lines << QStringLiteral("  ");
    return lines;
}

QString centredPageHeader(const QString& title)
{
    const int l = int(title.size());
    // For a 60-character title, j is 30: the title is right-aligned in 88 columns and "Page " in
    // 29, and the caller appends the number.
    const int j = (120 - l) / 2;
    return right(title, j + l - 2) + right(QStringLiteral("Page "), j - 1);
}

QString pageTitle(const QString& workstationId, const QString& batchName, const QString& batchDate,
                  const QDateTime& now)
{
    QString time = QLocale::c().toString(now.time(), QStringLiteral("h:mm:ss AP"));
    const int colon = time.lastIndexOf(QLatin1Char(':'));
    // The seconds are cut after the last colon: "3:07:45 PM" becomes "3:07 PM".
    if (colon >= 0)
        time.remove(colon, 3);
    QString format = env::shortDateFormat();
    // The short date format is narrowed to a two-digit year for the print date.
    if (format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yyyy"), QLatin1String("yy"));
    const QString today = QLocale::c().toString(now.date(), format);
    QString batchPart;
    // A name that is blank or only spaces prints as "(No Batch Name Given)".
    if (!batchName.trimmed().isEmpty())
        batchPart = batchName + QStringLiteral(" (") + batchDate + QStringLiteral(") - printed ") + today;
    else
        batchPart = QStringLiteral("(No Batch Name Given)  - printed ") + today;
    return QStringLiteral("WS #") + workstationId + QStringLiteral(" REMOTE TRANSACTION LIST - ") + batchPart
           + QLatin1Char(' ') + time;
}

QString normalColumnHeader()
{
    return QStringLiteral("  Atty Date     Client-Case     St Grp       Hours         Amount  Description");
}

QString wideColumnHeader()
{
    return QStringLiteral("  Atty Date     Client-Case    Client Name/Case Description                       St Grp       "
                          "Hours         Amount  Description");
}

} // namespace report

// ---------------------------------------------------------------------------------------
// The walk

BatchReport::BatchReport(TitanTable& batch, const PrintState& state, ReportWriter& writer, BatchReportSources sources)
    : m_batch(batch), m_state(state), m_w(writer), m_src(std::move(sources))
{
    // Spell mode never uses the wide layout, whatever ShowClientName says.
    m_spellMode = state.SpellCheckMode;
    m_wide = state.ShowClientName && !m_spellMode;
}

void BatchReport::begin(const QString& title)
{
    // begin resets the writer, the overall count and the grand totals; the first header line
    // carries the current page number.
    m_w.reset();
    m_total = 0;
    m_grand.fill(0);
    m_w.PageHeaderText = report::centredPageHeader(title);
    const QString firstHeader = m_w.PageHeaderText + QString::number(m_w.PageNumber);
    m_w.WriteReportLine(firstHeader, 1);
    if (m_state.PrintRangeOn) {
        QString range;
        if (!m_selectedExport) {
            const QString start = report::reportDate(m_state.PrintStartDate);
            const QString end = report::reportDate(m_state.PrintEndDate);
            range = start == end ? QStringLiteral("  Transactions for ") + start
                                 : QStringLiteral("Date Range: ") + start + QLatin1Char('-') + end;
            // The range text is right-aligned to half the first header's width plus 15. A
            // selected-export print writes an empty line in its place.
            range = right(range, int(firstHeader.size()) / 2 + 15);
        }
        m_w.WriteReportLine(range, 1);
    }
    if (!m_state.PrintEmployeeFilter.isEmpty())
        m_w.WriteReportLine(QStringLiteral("Only showing transactions for:  ") + m_state.PrintEmployeeFilter, 1);
    m_w.ColumnHeader = m_wide ? report::wideColumnHeader() : report::normalColumnHeader();
}

BatchReport::Record BatchReport::read()
{
    Record r;
    auto text = [this](const Field& f) { return m_batch.field(fieldName(f)).asString(); };
    auto scaled = [this](const Field& f) { return m_batch.field(fieldName(f)).asScaled(); };
    r.type = text(RemBatch::Type);
    r.subType = text(RemBatch::SubType);
    r.employee = text(RemBatch::EmployeeCode);
    r.clientCode = text(RemBatch::ClientCode).trimmed();
    r.caseSuffix = text(RemBatch::CaseSuffix).trimmed();
    // Codes are trimmed before joining, so "ABC " and " 01" become "ABC-01".
    r.clientCase = r.clientCode + QLatin1Char('-') + r.caseSuffix;
    r.hndr = text(RemBatch::HNDR);
    r.group = text(RemBatch::GroupingCode);
    r.billEmployee = text(RemBatch::BillableEmpCode);
    // The sequence is read as raw Latin-1 bytes without trimming, so it keeps any padding when
    // used as the description lookup key.
    r.sequence = QString::fromLatin1(m_batch.field(fieldName(RemBatch::SequenceNumber)).rawBytes());
    r.transFileDate = text(RemBatch::StringTransDate);
    r.entryFileDate = text(RemBatch::StringEntryDate);
    r.date = m_batch.field(fieldName(RemBatch::TransactionDate)).asDate();
    r.transDate = report::reportDate(r.date);
    r.hours = scaled(RemBatch::ActualHours);
    r.amount = scaled(RemBatch::ActualAmount);
    r.billHours = scaled(RemBatch::BillableHours);
    r.billAmount = scaled(RemBatch::BillableAmount);
    return r;
}

void BatchReport::walk()
{
    // Every accumulator and list is reset here, so the same BatchReport can walk more than once.
    m_feeTotals.clear();
    m_spellList.clear();
    m_acc.fill(0);
    m_empNoBillHours = m_empNoBillAmount = 0;
    m_total = 0;
    m_lastSectionCount = 0;
    m_batch.cancel();
    m_batch.disableControls();
    const TitanTable::Bookmark mark = m_batch.bookmark();
    // Restore runs on every exit from walk, including PrintCancelled thrown by the progress
    // callback; its errors are swallowed so the destructor does not throw during unwinding.
    struct Restore {
        TitanTable& t;
        const TitanTable::Bookmark& mark;
        ~Restore()
        {
            try {
                t.cancel();
                t.setIndexName(kFirstIndex);
                if (mark.valid)
                    t.gotoBookmark(mark);
            } catch (...) {
                // The table stays where it is; the caller puts the entry buffer back.
            }
            t.enableControls();
        }
    } restore{m_batch, mark};

    m_batch.setIndexName(kPrintIndex);
    m_w.SectionTitle.clear();
    // Sections run in the fixed order fees, costs, trust.
    for (const char type : {'F', 'C', 'T'})
        section(type);

    if (m_spellMode)
        return;
    // The last section that counted transactions is closed with its totals; the no-transactions
    // line appears only when nothing passed the filters in any section.
    if (m_lastSectionCount > 0)
        totalsBlock(true);
    else if (m_total == 0)
        m_w.WriteReportLine(QStringLiteral("There are no transactions within the specified date range."), 0);
}

void BatchReport::section(char type)
{
    const QString letter = QString(QLatin1Char(type));
    // findNearest lands on the first key at or after the letter, so when the batch has no records
    // of that type, the type check makes the section return without output.
    if (!m_batch.findNearest({letter}) || m_batch.eof())
        return;
    if (m_batch.field(fieldName(RemBatch::Type)).asString() != letter)
        return;
    if (type == 'F') {
        m_w.SectionTitle = QStringLiteral("FEES");
    } else if (m_lastSectionCount > 0 && !m_spellMode) {
        totalsBlock(true);
    }
    // Starting from the first record's employee keeps the first fee record from triggering an
    // employee break.
    m_currentEmployee = m_batch.field(fieldName(RemBatch::EmployeeCode)).asString();
    if (type != 'F' && !m_spellMode) {
        m_w.WriteReportLine(QString(), 0);
        // ColumnHeader is changed in place and stays changed, so costs and trust show "Units", and
        // trust also blanks the first six characters ("  Atty").
        m_w.ColumnHeader.replace(QLatin1String("Hours"), QLatin1String("Units"));
        if (type == 'T')
            m_w.ColumnHeader.replace(0, 6, blanks(6));
    }
    m_sectionCount = 0;
    m_employeeCount = 0;

    for (; !m_batch.eof(); m_batch.next()) {
        const Record r = read();
        // The loop stops at the first record of another type; the next section repositions with
        // its own findNearest.
        if (r.type != letter)
            break;
        bool titleChanged = false;
        transaction(r, type, titleChanged);
    }
    // The count is kept so the next section, or the end of walk, knows whether totals are owed.
    m_lastSectionCount = m_sectionCount;

    // The last employee's fee line is added once the fee section ends, since no further break will
    // add it.
    if (type == 'F' && !m_spellMode && !m_currentEmployee.trimmed().isEmpty() && m_employeeCount > 0) {
        addEmployeeLine();
        clearEmployee();
    }
}

void BatchReport::transaction(const Record& r, char type, bool& titleChanged)
{
    const QString employee = r.employee.trimmed();
    // The filter is compared with the trimmed code. The date range is skipped in spell mode, so
    // spell check sees every transaction that passes the employee filters.
    if (!m_state.PrintEmployeeFilter.isEmpty() && employee != m_state.PrintEmployeeFilter)
        return;
    if (!m_exportEmployee.isEmpty() && employee != m_exportEmployee)
        return;
    if (!m_spellMode && m_state.PrintRangeOn && (r.date < m_state.PrintStartDate || r.date > m_state.PrintEndDate))
        return;

    // The section title is set from the first transaction that passes the filters: a "D" subtype
    // gives the direct or debit title.
    if (m_sectionCount == 0) {
        if (type == 'C')
            m_w.SectionTitle = r.subType == QLatin1String("D") ? QStringLiteral("DIRECT COSTS")
                                                                : QStringLiteral("INDIRECT COSTS");
        else if (type == 'T')
            m_w.SectionTitle = r.subType == QLatin1String("D") ? QStringLiteral("TRUST DEBITS")
                                                                : QStringLiteral("TRUST CREDITS");
        if (!m_spellMode) {
            // The heading goes on a new page when fewer than six lines remain, or for cost and
            // trust sections when paginating by employee.
            if (!m_w.hasRoom(6) || (type != 'F' && m_state.PaginateByEmployee)) {
                cont(m_w.SectionTitle);
            } else {
                m_w.WriteReportLine(QString(), 1);
                m_w.WriteReportLine(m_w.SectionTitle, 1);
                m_w.WriteReportLine(m_w.ColumnHeader, 1);
            }
        }
    }

    if (type == 'F') {
        // Employee breaks compare the untrimmed codes, while filters compare trimmed ones.
        if (r.employee != m_currentEmployee) {
            if (!m_spellMode && !m_currentEmployee.trimmed().isEmpty() && m_employeeCount > 0) {
                // With a filter set, an employee's line is added only for the filtered employee.
                if (m_state.PrintEmployeeFilter.isEmpty() || m_state.PrintEmployeeFilter == m_currentEmployee.trimmed())
                    addEmployeeLine();
                if (m_state.SubtotalByEmployee)
                    totalsBlock(false);
                if (m_state.PaginateByEmployee)
                    cont(m_w.SectionTitle + kContinued);
                clearEmployee();
            }
            m_currentEmployee = r.employee;
            m_employeeCount = 0;
        }
    }

    std::int64_t amount = r.amount;
    // Within costs, the first non-"D" record after direct costs closes the direct totals and
    // switches the title to indirect; trust switches from credits to debits the same way.
    if (type == 'C' && m_w.SectionTitle == QLatin1String("DIRECT COSTS") && r.subType != QLatin1String("D")) {
        if (!m_spellMode) {
            totalsBlock(true);
            m_w.WriteReportLine(QString(), 0);
        }
        m_w.SectionTitle = QStringLiteral("INDIRECT COSTS");
        titleChanged = true;
    } else if (type == 'T' && m_w.SectionTitle == QLatin1String("TRUST CREDITS") && r.subType == QLatin1String("D")) {
        if (!m_spellMode) {
            totalsBlock(true);
            m_w.WriteReportLine(QString(), 0);
        }
        m_w.SectionTitle = QStringLiteral("TRUST DEBITS");
        titleChanged = true;
    }
    // Trust debits are negated, so a stored 50.00 prints as -50.00 and reduces the trust total.
    if (type == 'T' && r.subType == QLatin1String("D"))
        amount = -amount;

    if (type != 'F' && !m_spellMode && titleChanged) {
        if (m_w.hasRoom(6)) {
            m_w.WriteReportLine(m_w.SectionTitle, 1);
            m_w.WriteReportLine(m_w.ColumnHeader, 1);
        } else {
            cont(m_w.SectionTitle + kContinued);
        }
    }

    // m_total counts across all sections and is the running number passed to the progress
    // callback.
    ++m_total;
    ++m_employeeCount;
    ++m_sectionCount;
    if (m_src.progress)
        m_src.progress(m_total);

    if (m_spellMode) {
        addSpellLines(r, amount);
        return;
    }
    // m_acc 0–3 hold section actual and billable figures, 4–7 the current employee's fee figures,
    // and 8–9 the section's non-billable fee figures.
    m_acc[0] += r.hours;
    m_acc[1] += amount;
    m_acc[2] += r.billHours;
    m_acc[3] += r.billAmount;
    if (type == 'F') {
        m_acc[4] += r.hours;
        m_acc[5] += amount;
        m_acc[6] += r.billHours;
        m_acc[7] += r.billAmount;
        // HNDR "N" marks a fee as non-billable, for both the section and the employee.
        if (r.hndr == QLatin1String("N")) {
            m_acc[8] += r.hours;
            m_acc[9] += amount;
            m_empNoBillHours += r.hours;
            m_empNoBillAmount += amount;
        }
    }
    writeTransaction(r, amount);
}

void BatchReport::cont(const QString& title)
{
    m_w.StartContinuationPage(m_w.PageHeaderText, title, m_w.ColumnHeader);
}

QString BatchReport::secondLineStart(const Record& r, bool withEntryDate) const
{
    // The billing employee is shown only when it differs from the employee; the entry date only
    // when asked for and different from the transaction date.
    const QString billEmployee = r.billEmployee != r.employee ? r.billEmployee : blanks(4);
    QString entryDate = blanks(8);
    if (withEntryDate && r.entryFileDate != r.transFileDate)
        entryDate = report::reportFileDate(r.entryFileDate);
    return QStringLiteral("  ") + left(billEmployee, 4) + QLatin1Char(' ') + left(entryDate, 8);
}

void BatchReport::writeTransaction(const Record& r, std::int64_t amount)
{
    QString text = m_src.description ? m_src.description(r.sequence.toLatin1()) : QString();
    if (m_src.validationOn) {
        if (m_src.expandNarratives)
            text = m_src.expandNarratives(text);
        text = text.trimmed();
    }
    const int width = m_wide ? WideWidth : NormalWidth;
    const QStringList lines = report::descriptionLines(text, width);

    QString first = QStringLiteral("  ") + left(r.employee, 4) + QLatin1Char(' ') + left(r.transDate, 8)
                    + QLatin1Char(' ') + left(r.clientCase, 15);
    QString second = secondLineStart(r, true);
    if (m_wide) {
        const QString name = m_src.clientName ? m_src.clientName(r.clientCode).left(50) : QString();
        const QString caseText =
            m_src.caseDescription ? m_src.caseDescription(r.clientCode, r.caseSuffix).left(50) : QString();
        first += left(name, 50);
        second += blanks(16) + left(caseText, 50) + blanks(8);
    } else {
        second += blanks(24);
    }
    first += QLatin1Char(' ') + left(r.hndr, 2) + QLatin1Char(' ') + left(r.group, 4) + QLatin1Char(' ') + n10(r.hours)
             + QLatin1Char(' ') + n14(amount) + QStringLiteral("  ") + left(lines.at(0), width);
    // Billable figures are printed only when they differ from the actual hours or amount.
    if (r.billHours != r.hours || r.billAmount != amount)
        second += QLatin1Char(' ') + n10(r.billHours) + QLatin1Char(' ') + n14(r.billAmount) + QStringLiteral("  ");
    else
        second += blanks(28);
    second += left(lines.at(1), width);

    m_w.WriteReportLine(QString(), 0);
    // Each transaction begins with a blank line and needs four lines of room, or it starts on a
    // continuation page.
    if (!m_w.hasRoom(4))
        cont(m_w.SectionTitle + kContinued);
    // Description lines past the second are indented to the description column: 67 blanks in the
    // normal layout, 117 in the wide one.
    const QString further = blanks(m_wide ? 117 : 67);
    QStringList out{first};
    // An all-blank second line is left out.
    if (!second.trimmed().isEmpty())
        out << second;
    for (int i = 2; i < lines.size(); ++i)
        out << further + left(lines.at(i), width);
    for (const QString& line : out) {
        m_w.WriteReportLine(line, 0);
        if (!m_w.hasRoom(1))
            cont(m_w.SectionTitle + kContinued);
    }
}

void BatchReport::addSpellLines(const Record& r, std::int64_t amount)
{
    const QString text = m_src.description ? m_src.description(r.sequence.toLatin1()) : QString();
    // A spell line starts with the sequence right-aligned in five columns, ")" and the kind
    // letter, and carries the whole description unwrapped.
    QString first = right(r.sequence.trimmed(), 5) + QLatin1Char(')') + spellKindLetter(r.type, r.subType);
    first += QStringLiteral("  ") + left(r.employee, 4) + QLatin1Char(' ') + left(r.transDate, 8) + QLatin1Char(' ')
             + left(r.clientCase, 15) + QLatin1Char(' ') + left(r.hndr, 2) + QLatin1Char(' ') + left(r.group, 4)
             + QLatin1Char(' ') + n10(r.hours) + QLatin1Char(' ') + n14(amount) + QStringLiteral("  ") + text;
    QString second = blanks(8) + secondLineStart(r, false) + blanks(24);
    if (r.billHours != r.hours || r.billAmount != amount)
        second += QLatin1Char(' ') + n10(r.billHours) + QLatin1Char(' ') + n14(r.billAmount) + QStringLiteral("  ");
    else
        second += blanks(28);
    second += blanks(NormalWidth);
    // Each transaction adds three entries to the work list: the first line, the second line and an
    // empty line.
    m_spellList << first << second << QString();
}

void BatchReport::addEmployeeLine()
{
    const QString code = m_currentEmployee.trimmed();
    const QString name = m_src.employeeName ? m_src.employeeName(code) : code;
    // The employee line uses the per-employee fee figures m_acc 4–7 and the employee's
    // non-billable hours and amount.
    m_feeTotals << employeeFigures(name, {m_acc[4], m_acc[5], m_acc[6], m_acc[7], m_empNoBillHours, m_empNoBillAmount});
}

void BatchReport::clearEmployee()
{
    m_acc[4] = m_acc[5] = m_acc[6] = m_acc[7] = 0;
    m_empNoBillHours = m_empNoBillAmount = 0;
}

void BatchReport::totalsBlock(bool closesSection)
{
    const QString& title = m_w.SectionTitle;
    const bool fees = title == QLatin1String("FEES");
    QString label;
    // m_grand is fed only here, so grand fee totals build up only when SubtotalByEmployee is set.
    if (fees && m_state.SubtotalByEmployee) {
        label = left(QStringLiteral("  TOTAL Fees for ") + m_currentEmployee, 26);
        m_grand[0] += m_acc[0];
        m_grand[1] += m_acc[1];
        m_grand[2] += m_acc[2];
        m_grand[3] += m_acc[3];
        m_grand[4] += m_acc[8];
        m_grand[5] += m_acc[9];
    } else {
        label = QStringLiteral("  TOTAL ") + left(title, 18);
    }
    const QString actual = label + (m_wide ? blanks(50) : QString()) + QStringLiteral("Actual        ") + n10(m_acc[0])
                           + QLatin1Char(' ') + n14(m_acc[1]);
    // The block needs six lines of room or it moves to a continuation page.
    if (!m_w.hasRoom(6))
        cont(title + kContinued);
    const QString indent = blanks(m_wide ? 89 : 39);
    const QString figuresIndent = blanks(m_wide ? 76 : 26);
    m_w.WriteReportLine(indent + kUnderline, 0);
    m_w.WriteReportLine(actual, 0);
    // Trust totals show only Actual; cost totals add Billable; fee totals add Non-Billable as
    // well.
    if (!title.contains(QLatin1String("TRUST"))) {
        m_w.WriteReportLine(figuresIndent + QStringLiteral("Billable      ") + n10(m_acc[2]) + QLatin1Char(' ')
                                + n14(m_acc[3]),
                            0);
        if (!title.contains(QLatin1String("COST")))
            m_w.WriteReportLine(figuresIndent + QStringLiteral("Non-Billable  ") + n10(m_acc[8]) + QLatin1Char(' ')
                                    + n14(m_acc[9]),
                                0);
    }
    m_w.WriteReportLine(indent + QString(kUnderline).replace(QLatin1Char('-'), QLatin1Char('=')), 1);
    // Only the section accumulators are cleared; the per-employee m_acc 4–7 are cleared by
    // clearEmployee.
    m_acc[0] = m_acc[1] = m_acc[2] = m_acc[3] = m_acc[8] = m_acc[9] = 0;

    // Fee totals by employee are printed only when this block closes the fee section, no employee
    // filter is set, and at least one employee line exists.
    if (fees && closesSection && m_state.PrintEmployeeFilter.isEmpty() && !m_feeTotals.isEmpty())
        feeTotalsByEmployee();
}

void BatchReport::feeTotalsByEmployee()
{
    m_w.WriteReportLine(QString(), 1);
    const QString title = right(QStringLiteral("FEE TOTALS BY EMPLOYEE"), 73);
    auto startPage = [this](const QString& pageTitle) {
        m_w.StartContinuationPage(m_w.PageHeaderText, pageTitle, kEmployeeHeading1);
        m_w.WriteReportLine(kEmployeeHeading2, 1);
    };
    if (!m_w.hasRoom(6) || m_state.PaginateByEmployee) {
        startPage(title);
    } else {
        m_w.WriteReportLine(title, 1);
        m_w.WriteReportLine(kEmployeeHeading1, 0);
        m_w.WriteReportLine(kEmployeeHeading2, 1);
    }
    for (int i = 0; i < m_feeTotals.size(); ++i) {
        // Each employee line needs two lines of room; only pages after the first are titled ",
        // Cont'd".
        if (!m_w.hasRoom(2))
            startPage(i == 0 ? title : title + kContinued);
        m_w.WriteReportLine(m_feeTotals.at(i), 0);
    }
    if (m_w.hasRoom(1))
        m_w.WriteReportLine(QString(), 0);
    // The TOTAL FEES line adds up m_grand, which is filled only when subtotalling by employee.
    if (m_state.SubtotalByEmployee) {
        if (!m_w.hasRoom(4))
            cont(m_w.SectionTitle + kContinued);
        m_w.WriteReportLine(kGrandUnderline, 0);
        m_w.WriteReportLine(employeeFigures(QStringLiteral("TOTAL FEES"), m_grand), 0);
        m_w.WriteReportLine(QString(kGrandUnderline).replace(QLatin1Char('-'), QLatin1Char('=')), 1);
    }
}

// ---------------------------------------------------------------------------------------
// Spell check

QChar spellKindLetter(const QString& type, const QString& subType)
{
    if (type == QLatin1String("F"))
        return QLatin1Char('F');
    const bool d = subType == QLatin1String("D");
    if (type == QLatin1String("C"))
        return d ? QLatin1Char('D') : QLatin1Char('I');
    return d ? QLatin1Char('Y') : QLatin1Char('X');
}

QString truncatedCorrectionMessage(const QString& rest)
{
    return QStringLiteral("The spelling corrections you have made have lengthened the description ending in '") + rest
           + QStringLiteral("' so that it exceeds the permissible width.  Some ")
           + QStringLiteral("characters were truncated.  You will have to edit this description.");
}

QStringList writeBackCorrections(TitanTable& desc, const QStringList& workList, int correctionCount)
{
    QStringList cut;
    const QString seqField = fieldName(RemBatchD::SequenceNumber);
    const QString suffixField = fieldName(RemBatchD::SequenceSuffix);
    const QString textField = fieldName(RemBatchD::Description);
    // Only the first correctionCount entries are written back, and never more than the list holds.
    const int count = std::min<int>(correctionCount, int(workList.size()));
    desc.cancel();
    for (int i = 0; i < count; ++i) {
        const QString entry = workList.at(i);
        // Each entry's first eight characters, padded to eight, are the sequence key; the rest is
        // the corrected text.
        const QString key = entry.left(8).leftJustified(8, QLatin1Char(' '));
        QString text = entry.mid(8);
        // All description lines stored under the key are removed before the corrected text is
        // written.
        if (desc.findNearest({key})) {
            while (!desc.eof() && !desc.isEmpty()
                   && QString::fromLatin1(desc.field(seqField).rawBytes()) == key)
                desc.remove();
        }
        // The text is stored in chunks of DescriptionLineLength, each padded and given the suffix
        // for its line, up to 36 lines.
        for (int line = 0; line < 36 && !text.isEmpty(); ++line) {
            desc.insert();
            desc.field(seqField).setAsString(key);
            desc.field(suffixField).setAsString(QString(entry::sequenceSuffix(line)));
            desc.field(textField).setAsString(text.left(entry::DescriptionLineLength)
                                                  .leftJustified(entry::DescriptionLineLength, QLatin1Char(' ')));
            desc.post();
            text.remove(0, entry::DescriptionLineLength);
        }
        // Text beyond 36 lines is returned so the caller can warn that it was cut.
        if (!text.isEmpty())
            cut << text;
    }
    return cut;
}

} // namespace qvw
