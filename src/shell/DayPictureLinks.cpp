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
#include "entry/QVNumericSpinEditU.h"
#include "shell/Settings.h"
#include "time/DaySegmentStore.h"
#include "time/StartStopChecks.h"
#include "time/TAdj2U.h"
#include "time/TimeAdjU.h"
#include "time/TimeGridU.h"

#include <QApplication>
#include <QTimeEdit>
#include <QTimer>
#include <exception>
#include <memory>

namespace qvw {

using timeaids::TTimeGridF;

namespace {

void runDayPicture(TForm1& main, EntryLinks& entry, bool& showing, const QDate& date)
{
    // The review links are looked up among the main window's direct children. Without them,
    // without an open review window or without a data module, nothing is shown.
    auto* links = main.findChild<BatchReviewLinks*>(QString(), Qt::FindDirectChildrenOnly);
    TBVF* review = links ? links->openReview() : nullptr;
    TQVWDataMod* dm = main.dataModule();
    if (!review || !dm)
        return;

    timeaids::DaySegmentStore store(*dm);
    timeaids::DayPictureData data;
    QString dateText;
    // The date text is the trimmed Date cell of the first review row on `date`; it stays empty
    // when no row has that date.
    for (const review::ReviewRow& r : review->rows())
        if (r.date == date) {
            dateText = r.cells[review::ColDate].trimmed();
            break;
        }
    // Any std::exception while building the picture ends with an error message and no picture.
    try {
        data = timeaids::buildDayPicture(review->rows(), date, dateText, review->identify(),
                                         [&store](int sequence) { return store.segments(sequence); });
    } catch (const std::exception&) {
        showError(QStringLiteral("Unable to show Day Picture. ") + QStringLiteral("\r\rPlease call NVX, Inc. for assistance."));
        return;
    }
    // With no segments, a review opened only for the day picture is closed as well, instead of
    // being left over the screen.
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
    // Closes each visible top-level dialog except the main window, the review and any time grid,
    // so those three stay open.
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
        // The flag is true only while the picture runs modally; dayPictureShowing reads it.
        showing = true;
        execModal(picture);
        showing = false;
        if (reviewTimer)
            review->Timer1->start();
        result = picture.result();
    }
    // EntryScreen closes the review; BatchView brings it forward only when it was opened for the
    // picture; Edit and Changed first reload the rows by the returned autoInc, then Edit opens the
    // transaction for editing.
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
    // A shared flag, so both lambdas see the same value however often the parts are copied. The
    // window and entry links are captured by reference and must outlive the parts.
    auto showing = std::make_shared<bool>(false);
    parts.dayPictureShowing = [showing] { return *showing; };
    parts.dayPicture = [&main, &entry, showing](const QDate& date) { runDayPicture(main, entry, *showing, date); };
}

void connectDayPictureButton(TForm1& main, BatchReviewLinks& review)
{
    BatchReviewLinks* links = &review;
    // The Day Picture button opens the review with fromDayPicture set.
    main.connectCommand(QStringLiteral("BitBtnTime"), [links] { links->ShowBatchBitBtnClick(true); });
}

void installStartStopChecks(TForm1& main, EntryLinks& entry)
{
    // The current later hooks are read, only startStopChecks is replaced and all of them are
    // written back, so the other hooks are kept.
    entry::SaveHooks hooks = entry.laterSaveHooks();
    hooks.startStopChecks = [&main, &entry](entry::EntryState& s) {
        using namespace timeaids;
        StartStopInput in;
        in.editing = s.editing;
        // True only when a source is installed and it reports a new segment.
        in.newSegmentStarted = newSegmentStartedSource() && newSegmentStartedSource()();
        in.Time1 = s.Time1;
        in.Time2 = s.Time2;
        in.Hours = s.Hours;
        in.rndLimit = main.choice(QStringLiteral("RndLimit")).current();
        in.now = clock().now().time();
        // The earlier segments of the transaction being changed.
        if (s.editing) {
            if (TQVWDataMod* dm = main.dataModule()) {
                try {
                    bool ok = false;
                    const int sequence =
                        dm->Batch_.field(QStringLiteral("SequenceNumber")).asString().trimmed().toInt(&ok);
                    // A sequence number that is not an integer leaves floatTotalTime at its
                    // default.
                    if (ok)
                        in.floatTotalTime = double(DaySegmentStore(*dm).totalTicks(sequence)) / 10000.0;
                } catch (const std::exception&) {
                    // A failure reading the store counts as no earlier time.
                    in.floatTotalTime = 0;
                }
            }
        }
        StartStopPorts ports;
        ports.askAdjustment = [&main](const QString& label, bool stopAllowed) -> std::optional<TimeAdjustChoice> {
            TTimeAdjF dialog(label, stopAllowed, &main);
            // A dialog not accepted answers nullopt, as no choice.
            if (execModal(dialog) != QDialog::Accepted)
                return std::nullopt;
            return dialog.choice();
        };
        ports.askNoStop = [&main](const QString& insert) -> std::optional<NoStopChoice> {
            TTAdj2F dialog(insert, &main);
            if (execModal(dialog) != QDialog::Accepted)
                return std::nullopt;
            return dialog.choice();
        };
        ports.changeHours = [&main, &entry](const QString& hours) {
            // As when the hours are typed: billable hours and the amount follow.
            main.Hours->setText(hours.trimmed().rightJustified(8));
            entry.fieldExit(entry::EntryControl::Hours);
            return true;
        };
        const StartStopResult r = runStartStopChecks(in, ports);
        s.Time1 = r.Time1;
        s.Time2 = r.Time2;
        // The texts always go into the state; a picker changes only when its text parses as a
        // time.
        for (auto [picker, text] : {std::pair{main.Time1, r.Time1}, std::pair{main.Time2, r.Time2}})
            if (const std::optional<QTime> t = pickerTime(text))
                picker->setTime(*t);
        // Time2 is only ever enabled here, never disabled.
        if (r.enableTime2)
            main.Time2->setEnabled(true);
        QWidget* focus = nullptr;
        switch (r.focus) {
        case StartStopFocus::Time1:
            focus = main.Time1;
            break;
        case StartStopFocus::Time2:
            focus = main.Time2;
            break;
        case StartStopFocus::Hours:
            focus = main.Hours;
            break;
        case StartStopFocus::None:
            break;
        }
        // The focus moves only to an enabled control.
        if (focus && focus->isEnabled())
            focus->setFocus(Qt::OtherFocusReason);
        return r.proceed;
    };
    entry.setLaterSaveHooks(std::move(hooks));
}

} // namespace qvw
