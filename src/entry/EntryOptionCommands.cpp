// The menu commands of the entry options; see EntryOptionCommands.h.
#include "entry/EntryOptionCommands.h"

#include "platform/Prompter.h"
#include "shell/Settings.h"
#include "shell/SettingsTable.h"

namespace qvw::entry {

namespace {

// Looks up the named setting's entry in the settings table together with its stored value;
// settings::isOn decides from both whether the option counts as on.
bool optionOn(const char* name)
{
    const QString n = QLatin1String(name);
    return settings::isOn(settings::setting(n), settings::loadSetting(n));
}

} // namespace

EntryOptions loadEntryOptions()
{
    EntryOptions o;
    o.Validate = optionOn("Validate");
    o.Mode = entryModeFromSetting(settings::loadSetting(QStringLiteral("EntryMode")));
    o.GroupsReq = settings::loadSetting(QStringLiteral("GroupsReq"));
    o.SkipGroup = optionOn("SkipGroup");
    o.SkipHours = optionOn("SkipHours");
    o.SkipRateAmt = optionOn("SkipRateAmt");
    o.HideClosedCases = optionOn("HideClosedCases");
    o.RndLimit = settings::loadSetting(QStringLiteral("RndLimit"));
    // With validation off, the stored "EntryMode" is ignored and mode 1 is forced. This matches
    // the mode that Validate1Click sets when it switches validation off.
    if (!o.Validate)
        o.Mode = EntryMode::ClientCodeCaseSuffix;
    return o;
}

ValidateSwitch Validate1Click(EntryOptions& options)
{
    ValidateSwitch out;
    const QString name = QStringLiteral("Validate");
    // Shown whenever writing the switch fails. Every path that calls it returns the default
    // ValidateSwitch and leaves `options` as it was.
    auto failed = [] {
        showMessage(MsgKind::Information,
                    QStringLiteral("Unable to reset the validation switch at this time.") + supportSuffix());
    };
    // Switching off writes "N" first, and `options` changes only after the write succeeds.
    // `switchedOff` then tells the window to apply the validation-off switches at once, with no
    // restart.
    if (options.Validate) {
        if (!WriteSetting(name, QStringLiteral("N"))) {
            failed();
            return out;
        }
        options.Validate = false;
        options.Mode = EntryMode::ClientCodeCaseSuffix;
        out.switchedOff = true;
        return out;
    }
    const MsgButton answer = showMessage(MsgKind::Confirmation,
                                         QStringLiteral("Turning validation ON requires that the application\r"
                                                        "be restarted.  Select CANCEL to keep validation off\r"
                                                        "and continue. Select OK to terminate the application."),
                                         kOkCancel);
    // Any answer but OK, including Cancel, returns the default ValidateSwitch with nothing stored,
    // so validation stays off.
    if (answer != BtnOk)
        return out;
    if (!WriteSetting(name, QStringLiteral("Y"))) {
        failed();
        return out;
    }
    // Mode is left as it is. `terminate` asks the window to end the program, and at the next start
    // loadEntryOptions reads the stored "Y".
    options.Validate = true;
    out.terminate = true;
    return out;
}

bool HideClosedCases1Click(bool checked)
{
    // toggleOption is given the current mark and returns the state actually stored. A result equal
    // to `checked` means the write did not happen, so no restart message is shown.
    // EntryOptions::HideClosedCases is not touched here.
    const bool now = settings::toggleOption(QStringLiteral("HideClosedCases"), checked);
    if (now != checked)
        showMessage(MsgKind::Information,
                    QStringLiteral("The change you have made will not take affect until the program is restarted."));
    return now;
}

bool FRequiredblanksdisallowed1Click(EntryOptions& options, settings::GroupClass cls, QChar requirement)
{
    // On success the store returns the whole new requirement string. That string replaces
    // `GroupsReq`; on failure the options keep their old letters.
    const std::optional<QString> stored = settings::storeGroupRequirement(cls, requirement);
    if (!stored)
        return false;
    options.GroupsReq = *stored;
    return true;
}

void SkipGroupClick(EntryOptions& options)
{
    // toggleOption returns the new state when the opposite value was stored, and the unchanged
    // state otherwise. Assigning its result is therefore right in both cases.
    options.SkipGroup = settings::toggleOption(QStringLiteral("SkipGroup"), options.SkipGroup);
}

void SkipHoursforFees1Click(EntryOptions& options)
{
    options.SkipHours = settings::toggleOption(QStringLiteral("SkipHours"), options.SkipHours);
}

void SkipRateAmtClick(EntryOptions& options)
{
    options.SkipRateAmt = settings::toggleOption(QStringLiteral("SkipRateAmt"), options.SkipRateAmt);
}

bool Quarterhour1Click(EntryOptions& options, const QString& rndLimit)
{
    // The value is stored first, so `RndLimit` in memory never holds a limit the store rejected.
    if (!settings::storeChoice(QStringLiteral("RndLimit"), rndLimit))
        return false;
    options.RndLimit = rndLimit;
    return true;
}

} // namespace qvw::entry
