// The day picture on the main window; see DayPictureLinks.h.
#include "shell/DayPictureLinks.h"

#include "batch/BVU.h"
#include "data/QVWDataModU.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "shell/BatchReviewLinks.h"
#include "shell/EntryLinks.h"
#include "shell/ProgramEnd.h"
#include "shell/QVWREMU.h"
#include "shell/Settings.h"
#include "time/DaySegmentStore.h"
#include "time/TimeGridU.h"

#include <QApplication>
#include <QTimer>
#include <exception>
#include <memory>

namespace qvw {

using timeaids::TTimeGridF;

namespace {

void runDayPicture(TForm1& main, EntryLinks& entry, bool& showing, const QDate& date)
{
    auto* links = main.findChild<BatchReviewLinks*>(QString(), Qt::FindDirectChildrenOnly);
    TBVF* review = links ? links->openReview() : nullptr;
    TQVWDataMod* dm = main.dataModule();
    if (!review || !dm)
        return;

    timeaids::DaySegmentStore store(*dm);
    timeaids::DayPictureData data;
    QString dateText;
    for (const review::ReviewRow& r : review->rows())
        if (r.date == date) {
            dateText = r.cells[review::ColDate].trimmed();
            break;
        }
    try {
        data = timeaids::buildDayPicture(review->rows(), date, dateText, review->identify(),
                                         [&store](int sequence) { return store.segments(sequence); });
    } catch (const std::exception&) {
        showError(QStringLiteral("Unable to show Day Picture. ") + QStringLiteral("\r\rPlease call NVX, Inc. for assistance."));
        return;
    }
    if (data.segments.empty()) {
        showInformation(QStringLiteral("Nothing to do!"));
        if (review->openedForDayPicture())
            review->BitBtnExitClick();
        return;
    }

    TTimeGridF::Context context;
    context.dateText = dateText;
    context.identify = review->identify();
    context.viewingOtherBatch = entry.state().viewingOtherBatch;
    context.rndLimit = main.choice(QStringLiteral("RndLimit")).current();
    context.runner = [](QDialog& d) { return execModal(d); };
    // The automatic shutdown arms itself at the stored hour, as the batch view's does.
    const QDateTime armTime = review::shutdownArmTime(ReadSetting(QStringLiteral("AutoShutTime")), clock().now());
    context.shutdownArmed = [armTime] { return clock().now() > armTime; };
    QWidget* reviewWindow = review;
    context.closeOtherWindows = [&main, reviewWindow] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &main && w != reviewWindow && w->isVisible() && !qobject_cast<TTimeGridF*>(w)
                && qobject_cast<QDialog*>(w))
                w->close();
    };

    TTimeGridF::Result result;
    {
        TTimeGridF picture(std::move(data), store, std::move(context), review);
        // The batch view's own timer rests while the day picture is shown.
        const bool reviewTimer = review->Timer1->isActive();
        review->Timer1->stop();
        showing = true;
        execModal(picture);
        showing = false;
        if (reviewTimer)
            review->Timer1->start();
        result = picture.result();
    }
    switch (result.exit) {
    case TTimeGridF::Exit::EntryScreen:
        review->BitBtnExitClick();
        break;
    case TTimeGridF::Exit::BatchView:
        if (review->openedForDayPicture())
            review->comeIntoView();
        break;
    case TTimeGridF::Exit::Edit:
        review->refreshRows(result.autoInc);
        review->BitBtnEditClick();
        break;
    case TTimeGridF::Exit::Changed:
        review->refreshRows(result.autoInc);
        if (review->openedForDayPicture())
            review->comeIntoView();
        break;
    }
}

} // namespace

void installDayPicture(BatchReviewParts& parts, TForm1& main, EntryLinks& entry)
{
    auto showing = std::make_shared<bool>(false);
    parts.dayPictureShowing = [showing] { return *showing; };
    parts.dayPicture = [&main, &entry, showing](const QDate& date) { runDayPicture(main, entry, *showing, date); };
}

void connectDayPictureButton(TForm1& main, BatchReviewLinks& review)
{
    BatchReviewLinks* links = &review;
    main.connectCommand(QStringLiteral("BitBtnTime"), [links] { links->ShowBatchBitBtnClick(true); });
}

} // namespace qvw
