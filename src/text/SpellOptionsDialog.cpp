// The spelling options dialog; see SpellOptionsDialog.h.
#include "text/SpellOptionsDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qvw::text {

// The four controls start from the options passed in, and nothing is stored here; the caller reads
// them back with options() once the dialog has been accepted.
SpellOptionsDialog::SpellOptionsDialog(const SpellOptions& o, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SpellOptionsDialog"));
    setWindowTitle(QStringLiteral("Spelling Options"));
    // The "&" in each caption marks the Alt-key letter; the object names let tests find each
    // control.
    IgnoreCapitalsCB = new QCheckBox(QStringLiteral("Ignore words in &CAPITALS"), this);
    IgnoreCapitalsCB->setObjectName(QStringLiteral("IgnoreCapitalsCB"));
    IgnoreCapitalsCB->setChecked(o.ignoreCapitals);
    IgnoreDigitsCB = new QCheckBox(QStringLiteral("Ignore words with &numbers"), this);
    IgnoreDigitsCB->setObjectName(QStringLiteral("IgnoreDigitsCB"));
    IgnoreDigitsCB->setChecked(o.ignoreWithDigits);
    IgnoreMixedCaseCB = new QCheckBox(QStringLiteral("Ignore &mixed-case words"), this);
    IgnoreMixedCaseCB->setObjectName(QStringLiteral("IgnoreMixedCaseCB"));
    IgnoreMixedCaseCB->setChecked(o.ignoreMixedCase);
    SuggestionsSpin = new QSpinBox(this);
    SuggestionsSpin->setObjectName(QStringLiteral("SuggestionsSpin"));
    // The range is set before the value, so a stored count outside 1..50 is clamped to this range
    // rather than to the spin box's default range. For example, 0 shows as 1 and 80 shows as 50,
    // and options() then returns the clamped number.
    SuggestionsSpin->setRange(1, 50);
    SuggestionsSpin->setValue(o.maxSuggestions);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Suggestions offered:"), SuggestionsSpin);
    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    // OK is the default button, so Enter anywhere in the dialog accepts it.
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    // Giving `this` makes top the dialog's layout; form and buttons are reparented to it when they
    // are added below.
    auto* top = new QVBoxLayout(this);
    top->addWidget(IgnoreCapitalsCB);
    top->addWidget(IgnoreDigitsCB);
    top->addWidget(IgnoreMixedCaseCB);
    top->addLayout(form);
    top->addLayout(buttons);
    // Both buttons only end the dialog with a result; applying or saving the choices is left to
    // whoever ran it.
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// A fresh SpellOptions is filled from the four controls, so any other field of SpellOptions keeps
// its default rather than the value passed to the constructor.
SpellOptions SpellOptionsDialog::options() const
{
    SpellOptions o;
    o.ignoreCapitals = IgnoreCapitalsCB->isChecked();
    o.ignoreWithDigits = IgnoreDigitsCB->isChecked();
    o.ignoreMixedCase = IgnoreMixedCaseCB->isChecked();
    o.maxSuggestions = SuggestionsSpin->value();
    return o;
}

} // namespace qvw::text
