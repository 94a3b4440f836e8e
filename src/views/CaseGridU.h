// TCaseGridF, the case view ("Quorvel Case Search and Replace"): the host's cases, one
// row per case of three lines, from which the timekeeper picks client and case.
//
// Columns (width in characters, title lines separated by "~"):
//   Client Code 9 "Client~Code~" | Case Suffix 9 "Case~Suffix~" |
//   AltIDDecsLine1 29 "Description Line 1~Alternate ID~Responsible Attorneys" |
//   Types 3 "T1~T2~T3" | BCCRate 3 "FBC~CBC~Rate" | StatCodesMsg 3 "St1~St2~Msg" |
//   FinChgAltFmt 5 "FinChg~~Bill Fmt" | SalesTaxText 10 "Sales Tax~Elec Bill Cd~Ret Transfer" |
//   DeptCCA 5 "Dept~CCA~Thresh" | Budget 7 "Fee Budg~ Cst Budg~    Ret Min" (right-aligned) |
//   Dates 8 "Opened~Closed~Last Post"
// Rows are 280 % of the normal height. Orders (radio group " sort by "): "Client
// Code\Case Suffix" index "4", "Alternate Identifier" "3", "Case Suffix" "5"; with "Right
// justify Case Suffix" checked "4" becomes "1" and "5" becomes "6". The view opens on "1".
// With "Hide Closed Cases" on, cases whose status 1 is "X" are not shown.
#pragma once

#include "views/BrowseViewForm.h"

class QCheckBox;
class QRadioButton;

namespace qvw {
class TDM;
}

namespace qvw::views {

class TCaseGridF final : public BrowseViewForm {
    Q_OBJECT
public:
    explicit TCaseGridF(TDM& dm, QWidget* parent = nullptr);

    // Opens the case table of `masterDir` and puts the current record on the client and
    // case suffix passed (right-aligned in 7, "%7s"); on the client alone when the suffix
    // is blank, on the first case when both are. An Abort carries an opening failure.
    void start(const QString& masterDir, const QString& clientCode, const QString& caseSuffix, bool hideClosedCases);
    // What the view gives back: the chosen case's client code and suffix (as stored,
    // right-aligned) after "&OK", the values passed in otherwise.
    QString resultClientCode() const;
    QString resultCaseSuffix() const;

    QRadioButton* SortByClientCase = nullptr;
    QRadioButton* SortByAltId = nullptr;
    QRadioButton* SortBySuffix = nullptr;
    QCheckBox* RightJustifyCheckBox = nullptr;

    // The radio group or the check box changed: the order follows.
    void SortChanged();
    // The index the choices name.
    QString chosenIndex() const;

    static std::vector<BrowseColumn> gridColumns();

protected:
    void resetOrder() override;

private:
    QString m_passedClient;
    QString m_passedCase;
};

} // namespace qvw::views
