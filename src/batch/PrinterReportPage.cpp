// Report pages on a QPrinter.
#include "batch/PrinterReportPage.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPrinter>
#include <cmath>

namespace qvw {

// An empty family stands for no printer font and gives Courier New 8 bold; the Monospace hint only
// steers matching, so QFontInfo checks what the desktop actually resolved, and a proportional
// result is swapped for the system fixed font.
QFont PrinterReportPage::reportFont(const QFont& printerFont)
{
    QFont font = printerFont;
    if (font.family().isEmpty())
        font = QFont(QStringLiteral("Courier New"), 8, QFont::Bold);
    font.setStyleHint(QFont::Monospace);
    if (!QFontInfo(font).fixedPitch()) {
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // pointSizeF() is -1 for a font sized in pixels, so 8 points is used then.
        fixed.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() : 8);
        fixed.setBold(font.bold());
        font = fixed;
    }
    return font;
}

PrinterReportPage::PrinterReportPage(QPrinter& printer, const QFont& font, int columns)
    : m_printer(printer), m_font(reportFont(font)), m_columns(columns)
{
}

PrinterReportPage::~PrinterReportPage()
{
    if (m_painter.isActive())
        m_painter.end();
}

bool PrinterReportPage::begin()
{
    if (!m_painter.begin(&m_printer))
        return false;
    const int resolution = m_printer.resolution();
    // For example, 8 points at 600 dpi gives 8 × 600 / 72 = 66.67, rounded to 67 and stored as
    // -67; the writer then advances |-67 + 2| = 65 pixels per line.
    m_fontHeight = -int(std::lround(m_font.pointSizeF() * resolution / 72.0));
    const QRect area = m_printer.pageLayout().paintRectPixels(resolution);
    m_pageHeight = area.height();
    m_painter.setFont(m_font);
    const QFontMetricsF metrics(m_painter.font(), &m_printer);
    m_ascent = int(std::lround(metrics.ascent()));
    // The font is fixed-pitch, so `columns` M's measure a full line; with 6000 pixels needed and
    // 4800 available, x is scaled by 0.8 while line heights stay unchanged.
    const double needed = metrics.horizontalAdvance(QString(m_columns, QLatin1Char('M')));
    if (needed > area.width() && needed > 0)
        m_painter.scale(area.width() / needed, 1.0);
    return true;
}

void PrinterReportPage::end()
{
    if (m_painter.isActive())
        m_painter.end();
}

void PrinterReportPage::abort()
{
    m_printer.abort();
    if (m_painter.isActive())
        m_painter.end();
    if (m_printer.outputFormat() == QPrinter::PdfFormat && !m_printer.outputFileName().isEmpty())
        QFile::remove(m_printer.outputFileName());
}

int PrinterReportPage::fontHeight() const { return m_fontHeight; }
int PrinterReportPage::pageHeight() const { return m_pageHeight; }

void PrinterReportPage::drawLine(int y, const QString& text)
{
    // drawText takes the baseline point, so adding the ascent puts the line's top at y.
    if (!text.isEmpty())
        m_painter.drawText(QPointF(0, y + m_ascent), text);
}

void PrinterReportPage::newPage() { m_printer.newPage(); }

} // namespace qvw
