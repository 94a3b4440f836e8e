// The report line writer and its page breaks.
#include "batch/ReportWriter.h"

#include <cstdlib>

namespace qvw {

namespace {
const QString kBlank = QStringLiteral(" ");
const QString kContinued = QStringLiteral(", Cont'd");
} // namespace

void ReportWriter::reset()
{
    m_position = 0;
    PageNumber = 1;
    PrintFileLines.clear();
}

bool ReportWriter::hasRoom(int lines) const
{
    if (!m_page)
        return true;
    return m_position + lines * std::abs(m_page->fontHeight()) < m_page->pageHeight();
}

void ReportWriter::addFileLine(const QString& text)
{
    PrintFileLines << (text.trimmed().isEmpty() ? kBlank : text);
    ++m_position;
}

void ReportWriter::WriteReportLine(const QString& text, int blankLines)
{
    if (m_page) {
        // A line that would fall below the page goes onto a continuation page, so no
        // line is ever lost off the bottom edge.
        if (!m_breaking && m_position > 0 && !hasRoom(1))
            StartContinuationPage(PageHeaderText, SectionTitle + kContinued, ColumnHeader);
        m_page->drawLine(m_position, text);
        m_position += (blankLines + 1) * std::abs(m_page->fontHeight() + 2);
        return;
    }
    addFileLine(text);
    if (!m_breaking && m_position + blankLines >= FilePageBreak) {
        StartContinuationPage(PageHeaderText, SectionTitle + kContinued, ColumnHeader);
        return;
    }
    for (int i = 0; i < blankLines; ++i)
        addFileLine(kBlank);
}

void ReportWriter::StartContinuationPage(const QString& pageHeader, const QString& title, const QString& columnHeader)
{
    if (m_page) {
        m_page->newPage();
    } else if (m_position > 0) {
        // Every file page holds 66 lines, whatever broke it.
        while (m_position < FilePageLines)
            addFileLine(kBlank);
    }
    ++PageNumber;
    m_position = 0;
    m_breaking = true;
    WriteReportLine(pageHeader + QString::number(PageNumber), 1);
    WriteReportLine(QString(), 1);
    WriteReportLine(title, 1);
    WriteReportLine(columnHeader, columnHeader.contains(QLatin1String("St Grp")) ? 1 : 0);
    m_breaking = false;
}

} // namespace qvw
