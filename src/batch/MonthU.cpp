// The month question of Time at a Glance.
#include "batch/MonthU.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qvw {

TMonthF::TMonthF(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MonthF"));
    setWindowTitle(QStringLiteral("Please select month and year"));
    setModal(true);
    ComboMonth = new QComboBox(this);
    ComboMonth->setObjectName(QStringLiteral("ComboMonth"));
    // Items are added in month order, so index m - 1 is month m; Execute relies on this when
    // setting the combo and when reading it back.
    for (int m = 1; m <= 12; ++m)
        ComboMonth->addItem(QLocale().standaloneMonthName(m, QLocale::LongFormat));
    SpinYear = new QSpinBox(this);
    SpinYear->setObjectName(QStringLiteral("SpinYear"));
    // The years a transaction date can have.
    SpinYear->setRange(1981, 2079);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    auto* fields = new QHBoxLayout;
    fields->addWidget(ComboMonth);
    fields->addWidget(SpinYear);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<QDate> TMonthF::Execute(const QDate& preset, const ModalRunner& runner)
{
    // An invalid preset, such as a null QDate, starts the dialog at today's month.
    const QDate start = preset.isValid() ? preset : QDate::currentDate();
    ComboMonth->setCurrentIndex(start.month() - 1);
    // QSpinBox clamps setValue to its range, so a year outside 1981 to 2079 shows the nearest
    // bound.
    SpinYear->setValue(start.year());
    ComboMonth->setFocus();
    // Reset so that the result reflects only this showing's accept or reject.
    setResult(QDialog::Rejected);
    if (runModal(runner, *this) != QDialog::Accepted)
        return std::nullopt;
    // The day is always 1: combo index 2 gives month 3, day 1 of the year in the spin box.
    return QDate(SpinYear->value(), ComboMonth->currentIndex() + 1, 1);
}

} // namespace qvw
