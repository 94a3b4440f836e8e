// The accounts receivable grid of the main window (ARGrid) with its switches AROn and
// AROff: it shares its place with the batch list, one shown while the other is hidden.
//
//   ARGrid  7 columns x 4 rows; row 0 the column captions "< 30 days", "31 - 60",
//           "61 - 90", "91 - 120", ">120 days", "Total A/R"; column 0 the row captions
//           "Current Case" and "Total for Client" (with two trailing blanks on larger
//           screens); rows 1-2 the five buckets and the total, "0.00" until computed.
//
// The figures are computed each time the grid is switched on (Receivables.h) and reset
// to zeros whenever the case changes or is cleared. Drawing: each cell on its background,
// its text right-aligned 2 pixels from the right edge at the top; rows 0 and 3 in the
// highlight colour; in rows 1 and 2, with the pale yellow highlight D9FFFF, column 0 on
// grey EBEBEB and column c on (128, 200, 241 - 26 c), otherwise column 0 in the highlight
// colour and the figures on white.
#pragma once

#include <QColor>
#include <QDate>
#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class QRadioButton;
class QTableWidget;
class QWidget;

namespace qvw {
class TDM;
}

namespace qvw::views {

struct AgingResult;

class ReceivablesPanel final : public QObject {
    Q_OBJECT
public:
    struct Parts {
        QTableWidget* grid = nullptr;     // ARGrid
        QRadioButton* on = nullptr;       // AROn
        QRadioButton* off = nullptr;      // AROff
        QWidget* batchList = nullptr;     // shown while the grid is hidden
    };
    struct Sources {
        // The client code and case suffix on the entry screen.
        std::function<void(QString& client, QString& caseSuffix)> currentCase;
        std::function<QString()> masterDir;
        // "Automatically show A/&R" is checked.
        std::function<bool()> autoShow;
        // The main window's highlight colour.
        std::function<QColor()> highlightColour;
        // A larger screen size is applied, or the screen has 120 pixels per inch.
        std::function<bool()> largerScreen;
        std::function<QDate()> today;
    };

    ReceivablesPanel(Parts parts, TDM& dm, Sources sources, QObject* parent = nullptr);

    // ResetARGrid: captions and zeros, the grid hidden and the batch list shown; with
    // `disableButtons` both switches disabled and unchecked.
    void ResetARGrid(bool disableButtons);
    // LayoutARGrid: column widths and row captions.
    void LayoutARGrid();
    // AROnClick: either switch selected; shows the computed grid or hides it.
    void AROnClick();
    // A case was found and shown on the entry screen: the switches are enabled and the
    // grid shown when "Automatically show A/&R" is checked.
    void caseFound();

    // The colours a cell is drawn in.
    QColor cellBackground(int row, int column) const;

    static QString columnCaption(int column);

private:
    void writeRow(int row, const std::array<std::int64_t, 6>& cents);

    Parts m_parts;
    TDM& m_dm;
    Sources m_sources;
    bool m_inClick = false;
};

} // namespace qvw::views
