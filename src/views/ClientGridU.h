// TClientGridF, the client view ("Quorvel Client Grid View"): the host's clients, one row
// per client with several values packed into each cell, in code order (index "1") or name
// order (index "3"), from which the timekeeper picks the client of the transaction.
//
// Columns (width in characters, title lines separated by "~"):
//   Client Code 9 "Code" | LastCommaFirst 27 "Name" | Address 30 | Phones 13 |
//   Office Code 2 "Off.~Cod." | CCA 6 "Coord~Atty" | ClientTypes 8 "Tp1~Tp2" |
//   Billing Rate Code 2 "Rate~Code" | SalesTaxText 3 "Sales~Tax" | Finance Charge 1 "Fin~Chg" |
//   Alt Billing Format 4 "Alt~Fmt" | Threshhold 6 "Thresh" | Active 6 | Phone 1, Phone 2
//   1 each, untitled and drawn invisible | First6Last_EBC 12 "First 6 Last Name~Elec Bill Codes"
// Rows are 185 % of the normal height under two title lines. The radio group " Sort by "
// chooses the order; a click on the "Name" title sorts by name and searches as typed, on
// the "Code" title by code with the typed text in upper case.
#pragma once

#include "views/BrowseViewForm.h"

class QRadioButton;

namespace qvw {
class TDM;
}

namespace qvw::views {

class TClientGridF final : public BrowseViewForm {
    Q_OBJECT
public:
    explicit TClientGridF(TDM& dm, QWidget* parent = nullptr);

    // Opens the client table of `masterDir` and puts the current record on `clientCode`
    // (the first client when it is empty). An Abort carries an opening failure.
    void start(const QString& masterDir, const QString& clientCode);
    // What the view gives back: the chosen client's code after "&OK", the code passed in
    // otherwise.
    QString resultClientCode() const;

    QRadioButton* SortByCode = nullptr;
    QRadioButton* SortByName = nullptr;

    // A click on the grid's title of `column`.
    void GridTitleClick(int column);
    void SortByClick(bool byName);

    static std::vector<BrowseColumn> gridColumns();

protected:
    void resetOrder() override;
    bool handSelectionHidesNavigator() const override { return true; }
    bool askAgainWhenOnlyFoundEmpty() const override { return false; }

private:
    void sortBy(bool byName, bool typedCase);
    QString m_passedCode;
};

} // namespace qvw::views
