// TPhaseF, the phase statistics window; see PhaseU.h.
#include "views/PhaseU.h"

#include "views/BudgetStats.h"

#include <QGridLayout>
#include <QLabel>

namespace qvw::views {

namespace {

// Changes only the WindowText role of a copy of the label's palette, so every other role stays as
// it was; showStatistics calls it on each showing, so the remaining figure can go from red back to
// black.
void colourText(QLabel* label, const QColor& colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

// Sets the object name and returns the same label, so that each label is created, named and stored
// in one line of the constructor.
QLabel* named(QLabel* label, const char* name)
{
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

// The grid has three caption and value rows, and a fourth row with the link on the left and the
// "D" mark on the right; the value labels are right-aligned so that figures of different widths
// line up.
TPhaseF::TPhaseF(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("PhaseF"));
    setWindowTitle(QStringLiteral("Budget Phase Statistics"));
    auto* grid = new QGridLayout(this);
    LabelUsedCaption = named(new QLabel(QStringLiteral("Total hours used:"), this), "LabelUsedCaption");
    LabelLimitCaption = named(new QLabel(QStringLiteral("Phase limit:"), this), "LabelLimitCaption");
    LabelLeftCaption = named(new QLabel(QStringLiteral("Hours remaining:"), this), "LabelLeftCaption");
    LabelHoursUsed = named(new QLabel(this), "LabelHoursUsed");
    LabelPhaseLimit = named(new QLabel(this), "LabelPhaseLimit");
    LabelHoursLeft = named(new QLabel(this), "LabelHoursLeft");
    for (QLabel* v : {LabelHoursUsed, LabelPhaseLimit, LabelHoursLeft})
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelShowAll = named(new QLabel(QStringLiteral("<a href=\"all\">Show all for this matter</a>"), this), "LabelShowAll");
    LabelShowAll->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    LabelDelinquent = named(new QLabel(QStringLiteral("D"), this), "LabelDelinquent");
    colourText(LabelDelinquent, Qt::red);
    QFont bold = LabelDelinquent->font();
    bold.setBold(true);
    LabelDelinquent->setFont(bold);
    // The mark stays hidden until showStatistics is called with `delinquent` true, and that call
    // hides it again when false.
    LabelDelinquent->hide();
    grid->addWidget(LabelUsedCaption, 0, 0);
    grid->addWidget(LabelHoursUsed, 0, 1);
    grid->addWidget(LabelLimitCaption, 1, 0);
    grid->addWidget(LabelPhaseLimit, 1, 1);
    grid->addWidget(LabelLeftCaption, 2, 0);
    grid->addWidget(LabelHoursLeft, 2, 1);
    grid->addWidget(LabelShowAll, 3, 0);
    grid->addWidget(LabelDelinquent, 3, 1, Qt::AlignRight);
    connect(LabelShowAll, &QLabel::linkActivated, this, &TPhaseF::showAllClicked);
}

void TPhaseF::showStatistics(const PhaseStatistics& stats, bool delinquent)
{
    LabelUsedCaption->setText(stats.inDollars ? QStringLiteral("Total $ used:") : QStringLiteral("Total hours used:"));
    LabelLeftCaption->setText(stats.inDollars ? QStringLiteral("$ remaining:") : QStringLiteral("Hours remaining:"));
    LabelHoursUsed->setText(statisticsText(stats.used));
    LabelPhaseLimit->setText(limitText(stats.limit));
    // The difference is taken in double from the limit; for example a limit of 40 with 42.5 used
    // gives -2.5.
    const QString left = statisticsText(static_cast<double>(stats.limit) - stats.used);
    LabelHoursLeft->setText(left);
    // The colour is chosen from the formatted text rather than from the number, so it follows
    // whatever statisticsText prints: any '-' in the text turns it red, otherwise it is reset to
    // black.
    colourText(LabelHoursLeft, left.contains(QLatin1Char('-')) ? QColor(Qt::red) : QColor(Qt::black));
    LabelDelinquent->setVisible(delinquent);
}

} // namespace qvw::views
