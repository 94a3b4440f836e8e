// TRateInfoForm (unit RateInfoU), "Rate Calculation Information": what the "info" button
// (RateInfoBitBtn) shows about the last fee rate found. Eight labels: two headings and
// six filled from the rate rules' RateInfo: where the rate came from and the first code
// of its key, the second part of the key and its code, and whether the rate is a fixed
// or an hourly amount with the rate itself.
//
// The start-up creates the program's one window (it is in the creation order); the
// window keeps track of itself so the button finds it.
#pragma once

#include "entry/RateRules.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace qvw::entry {

// The texts of the six filled labels; all empty while no rate was found.
struct RateInfoTexts {
    QString source; // "Employee", "Employee Class", "Employee Dept" or "Case Billing Rate"
    QString code1;  // the first code of the key
    QString second; // "Group", "Case Billing Rate" or "Employee"
    QString code2;  // the second code of the key
    QString kind;   // "Fixed Amount" or "Hourly Amount"
    QString rate;   // "0.00"
    bool operator==(const RateInfoTexts&) const = default;
};
RateInfoTexts rateInfoTexts(const RateInfo& info);

class TRateInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TRateInfoForm(QWidget* parent = nullptr);
    ~TRateInfoForm() override;

    // The window the start-up created (the last one made while it lives); nullptr when
    // there is none.
    static TRateInfoForm* instance();

    // Fills the six labels from `info`.
    void showInfo(const RateInfo& info);

    QLabel* Label1;      // heading of the key
    QLabel* LabelSource;
    QLabel* LabelCode1;
    QLabel* LabelSecond;
    QLabel* LabelCode2;
    QLabel* Label2;      // heading of the rate
    QLabel* LabelKind;
    QLabel* LabelRate;
    QPushButton* OKBitBtn;
};

} // namespace qvw::entry
