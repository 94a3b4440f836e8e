// The line writer of the batch print and the export audit report: one report at a time,
// written either onto printer pages or into the lines of a text file of 66-line pages.
//
// Printer. The position is a pixel position on the page. Each line is drawn at the left
// margin and the position advances (blankLines + 1) times by |font height + 2| pixels,
// the font height being negative as the desktop gives it (so a line takes two pixels
// less than the character height). Room for n lines means the position plus n times
// |font height| stays below the page height; callers start a continuation page when a
// block does not fit, and the writer itself does so before a line that would fall off
// the page.
//
// File. The position counts the lines of the current page. A blank line is kept as " ".
// When a line brings the count plus its blank lines to 64 or more, the page is padded
// with " " to 66 lines (the blank lines asked for are dropped) and a continuation page
// begins. A file page never runs out of room otherwise.
//
// A continuation page: the page header with the page number and one blank line, an
// empty line and one blank line, the title and one blank line, and the column header,
// followed by a blank line when it is a transaction header (it holds "St Grp").
#pragma once

#include <QString>
#include <QStringList>

namespace qvw {

// The printer side of a report: one page at a time.
class ReportPage {
public:
    virtual ~ReportPage() = default;
    // The font height in device pixels, negative as the desktop reports it.
    virtual int fontHeight() const = 0;
    // The printable height of a page in device pixels.
    virtual int pageHeight() const = 0;
    // Draws `text` with its top at `y` at the left margin.
    virtual void drawLine(int y, const QString& text) = 0;
    // Ends the current page and begins the next.
    virtual void newPage() = 0;
};

class ReportWriter {
public:
    // Lines a file page holds, and the count at which a page is closed.
    static constexpr int FilePageLines = 66;
    static constexpr int FilePageBreak = 64;

    // A file report.
    ReportWriter() = default;
    // A printer report on `page` (not owned); nullptr makes a file report.
    explicit ReportWriter(ReportPage* page) : m_page(page) {}

    bool toPrinter() const { return m_page != nullptr; }

    // A new report: position 0, page 1, no file lines.
    void reset();

    // The page title line without its number, the page number (from 1), the current
    // section title ("FEES") and column header, and the lines of a file report.
    QString PageHeaderText;
    int PageNumber = 1;
    QString SectionTitle;
    QString ColumnHeader;
    QStringList PrintFileLines;

    // Printer: pixels from the top of the page; file: lines on the current page.
    int position() const { return m_position; }

    void WriteReportLine(const QString& text, int blankLines);
    void StartContinuationPage(const QString& pageHeader, const QString& title, const QString& columnHeader);
    // Whether `lines` more lines fit on the page; always true for a file report.
    bool hasRoom(int lines) const;

private:
    void addFileLine(const QString& text);

    ReportPage* m_page = nullptr;
    int m_position = 0;
    bool m_breaking = false; // inside a continuation page's own lines
};

} // namespace qvw
