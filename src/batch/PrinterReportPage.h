// The printer side of a report (ReportPage) on a QPrinter: a real printer of the desktop
// or Qt's PDF output, which get exactly the same pages.
//
// The font is the printer font ("Courier New" 8 bold); where the desktop has no such
// font, or resolves it to a proportional one, the system's fixed-pitch font of the same
// size and weight takes its place. The font height is the negative pixel height the
// desktop reports (point size times printer resolution / 72). Lines are drawn from the
// left edge of the printable area; when `columns` characters are wider than that area
// the drawing is narrowed to fit, so nothing is cut off.
#pragma once

#include "batch/ReportWriter.h"

#include <QFont>
#include <QPainter>

class QPrinter;

namespace qvw {

class PrinterReportPage final : public ReportPage {
public:
    PrinterReportPage(QPrinter& printer, const QFont& font, int columns);
    ~PrinterReportPage() override;

    // Begins the print job (for PDF, the file); false when the printer refused.
    bool begin();
    // Ends the job: the pages go to the printer or the file.
    void end();
    // Drops the job: a real printer's job is aborted, a PDF file removed.
    void abort();
    bool active() const { return m_painter.isActive(); }
    const QFont& font() const { return m_font; }

    int fontHeight() const override;
    int pageHeight() const override;
    void drawLine(int y, const QString& text) override;
    void newPage() override;

    // The font a report prints in, from the printer font.
    static QFont reportFont(const QFont& printerFont);

private:
    QPrinter& m_printer;
    QFont m_font;
    int m_columns;
    QPainter m_painter;
    int m_fontHeight = 0;
    int m_pageHeight = 0;
    int m_ascent = 0;
};

} // namespace qvw
