// TCaBudgF, the fee budget window; see CaBudgU.h.
#include "views/CaBudgU.h"

#include "views/BudgetStats.h"

#include <QGridLayout>
#include <QLabel>

namespace qvw::views {

TCaBudgF::TCaBudgF(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("CaBudgF"));
    setWindowTitle(QStringLiteral("Fee Budget Statistics"));
    auto* grid = new QGridLayout(this);
    // Each value label is made right-aligned and given an object name so it can be looked up by
    // name; the labels are children of the window, so Qt deletes them with it.
    const auto value = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    LabelDollarsUsed = value("LabelDollarsUsed");
    LabelFeeBudget = value("LabelFeeBudget");
    LabelDollarsLeft = value("LabelDollarsLeft");
    grid->addWidget(new QLabel(QStringLiteral("Total dollars used:"), this), 0, 0);
    grid->addWidget(LabelDollarsUsed, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Fee budget limit:"), this), 1, 0);
    grid->addWidget(LabelFeeBudget, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Dollars remaining:"), this), 2, 0);
    grid->addWidget(LabelDollarsLeft, 2, 1);
}

void TCaBudgF::showStatistics(const FeeBudgetStatistics& stats)
{
    LabelDollarsUsed->setText(statisticsText(stats.used));
    LabelFeeBudget->setText(limitText(stats.limit));
    // Remaining is the whole-dollar limit minus the used amount, formatted with the same
    // two-decimal rule as the used value; for example a limit of 250 with 262.5 used gives
    // "-12.50".
    const QString left = statisticsText(static_cast<double>(stats.limit) - stats.used);
    LabelDollarsLeft->setText(left);
    QPalette p = LabelDollarsLeft->palette();
    // The colour follows the formatted text rather than the double, so it turns red exactly when a
    // minus sign is shown. The palette is copied, changed and set back because setPalette replaces
    // the whole palette.
    p.setColor(QPalette::WindowText, left.contains(QLatin1Char('-')) ? QColor(Qt::red) : QColor(Qt::black));
    LabelDollarsLeft->setPalette(p);
}

} // namespace qvw::views
