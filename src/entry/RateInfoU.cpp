// The rate information window; see RateInfoU.h.
#include "entry/RateInfoU.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvw::entry {

namespace {

// The form most recently constructed; QPointer turns itself to null when that widget is destroyed,
// so instance() cannot hand out a deleted window.
QPointer<TRateInfoForm> s_instance;

// Creates a label owned by `parent`, which deletes it with itself, and gives it an object name so
// it can be found by that name.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

// The RateInfoTexts braces are positional and follow its member order (source, code1, second,
// code2, kind, rate), which differs from RateInfo's order, so reordering either struct changes
// what lands in which label.
RateInfoTexts rateInfoTexts(const RateInfo& info)
{
    // No rate found: all six texts are empty, so showInfo blanks the labels instead of leaving an
    // earlier rate on screen.
    if (!info.valid)
        return {};
    return {info.source, info.code1, info.second, info.code2, info.kind, info.rate};
}

TRateInfoForm::TRateInfoForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RateInfoForm"));
    setWindowTitle(QStringLiteral("Rate Calculation Information"));
    setModal(true);

    Label1 = makeLabel(this, "Label1", QStringLiteral("Rate table key:"));
    LabelSource = makeLabel(this, "LabelSource");
    LabelCode1 = makeLabel(this, "LabelCode1");
    LabelSecond = makeLabel(this, "LabelSecond");
    LabelCode2 = makeLabel(this, "LabelCode2");
    Label2 = makeLabel(this, "Label2", QStringLiteral("Rate:"));
    LabelKind = makeLabel(this, "LabelKind");
    LabelRate = makeLabel(this, "LabelRate");
    // The rate is a number in the right column, so it lines up on the right.
    LabelRate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    OKBitBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBitBtn->setObjectName(QStringLiteral("OKBitBtn"));
    // Default button: Enter in the window accepts it.
    OKBitBtn->setDefault(true);

    auto* grid = new QGridLayout;
    // Headings span both columns; below each heading, column 0 names the part of the key or the
    // kind and column 1 holds its code or the rate.
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(LabelSource, 1, 0);
    grid->addWidget(LabelCode1, 1, 1);
    grid->addWidget(LabelSecond, 2, 0);
    grid->addWidget(LabelCode2, 2, 1);
    grid->addWidget(Label2, 3, 0, 1, 2);
    grid->addWidget(LabelKind, 4, 0);
    grid->addWidget(LabelRate, 4, 1);
    grid->setColumnMinimumWidth(0, 140);
    grid->setColumnMinimumWidth(1, 90);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBitBtn);
    auto* layout = new QVBoxLayout(this);
    // With SetFixedSize the window takes the size of its contents, so new label texts from
    // showInfo resize it and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(OKBitBtn, &QPushButton::clicked, this, &QDialog::accept);
    // Each new form replaces the tracked one, so instance() gives the latest form constructed
    // while that form lives.
    s_instance = this;
}

TRateInfoForm::~TRateInfoForm()
{
    // Clears the pointer only when it still names this form, so destroying an older form keeps a
    // newer one tracked.
    if (s_instance == this)
        s_instance = nullptr;
}

TRateInfoForm* TRateInfoForm::instance() { return s_instance.data(); }

void TRateInfoForm::showInfo(const RateInfo& info)
{
    const RateInfoTexts t = rateInfoTexts(info);
    LabelSource->setText(t.source);
    LabelCode1->setText(t.code1);
    LabelSecond->setText(t.second);
    LabelCode2->setText(t.code2);
    LabelKind->setText(t.kind);
    LabelRate->setText(t.rate);
}

} // namespace qvw::entry
