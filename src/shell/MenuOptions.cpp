// Menu commands that store options, driven by the settings table.
#include "shell/MenuOptions.h"

#include "platform/Prompter.h"
#include "shell/Settings.h"
#include "shell/SettingsTable.h"

namespace qvw::settings {

namespace {

// The stored forms of an on/off state; toggleOption writes yesNo of the new mark.
QString yesNo(bool on) { return on ? QStringLiteral("Y") : QStringLiteral("N"); }

// Shows nothing when the spec has no failureText; otherwise the text with supportSuffix()
// appended, in an information box.
void showFailure(const SettingSpec& spec)
{
    if (spec.failureText)
        showMessage(MsgKind::Information, QString::fromLatin1(spec.failureText) + supportSuffix(), kOk);
}

} // namespace

bool toggleOption(const QString& name, bool checkedBefore)
{
    const SettingSpec& spec = setting(name);
    // Flip then write: the mark flips whatever WriteSetting reports. For example, checkedBefore
    // true returns false even when the write fails; the failure box is then shown.
    if (spec.command == Command::FlipThenWrite) {
        const bool now = !checkedBefore;
        if (!WriteSetting(name, yesNo(now)))
            showFailure(spec);
        return now;
    }
    // Write first: the mark only follows a value that was really stored.
    return WriteSetting(name, yesNo(!checkedBefore)) ? !checkedBefore : checkedBefore;
}

bool startupOptionState(const QString& name)
{
    const SettingSpec& spec = setting(name);
    const bool on = isOn(spec, loadSetting(name));
    // The command runs with !on as the mark before. A successful write stores yesNo(on) again and
    // returns on; a refused write returns !on, so the option starts flipped.
    if (spec.command == Command::WriteThenFlip && spec.creation != Creation::None)
        return toggleOption(name, !on);
    return on;
}

bool storeChoice(const QString& name, const QString& value)
{
    const SettingSpec& spec = setting(name);
    // On a refused write, the failure box (if any) and false; the notice is shown only after a
    // successful store.
    if (!WriteSetting(name, value)) {
        showFailure(spec);
        return false;
    }
    if (spec.notice)
        showMessage(MsgKind::Warning, QString::fromLatin1(spec.notice), kOk);
    return true;
}

std::optional<QString> storeGroupRequirement(GroupClass cls, QChar requirement)
{
    const QString name = QStringLiteral("GroupsReq");
    QString value = ReadSetting(name);
    bool stored = false;
    // Only a three-character value is edited and written. For example, "RYN" with Costs and 'N'
    // becomes "RNN". Any other length skips the write and counts as a failure.
    if (value.size() == 3) {
        value[static_cast<int>(cls)] = requirement;
        stored = WriteSetting(name, value);
    }
    if (!stored) {
        showFailure(setting(name));
        return std::nullopt;
    }
    return value;
}

QChar groupRequirement(const QString& groupsReq, GroupClass cls)
{
    const int i = static_cast<int>(cls);
    // Indexes past the end give a blank, e.g. "RY" with Trust (index 2).
    return i < groupsReq.size() ? groupsReq[i] : QLatin1Char(' ');
}

int roundingIncrementHundredths(const QString& rndLimit)
{
    // The code is passed through effectiveValue with the RndLimit spec before comparing; "2" and
    // any unmatched code fall through to 10.
    const QString code = effectiveValue(setting(QStringLiteral("RndLimit")), rndLimit);
    if (code == QLatin1String("1"))
        return 25;
    if (code == QLatin1String("3"))
        return 5;
    if (code == QLatin1String("4"))
        return 1;
    return 10;
}

// ---- OnOffOption --------------------------------------------------------------------

OnOffOption::OnOffOption(QString name, CheckMark mark, std::function<void(bool)> changed)
    : m_name(std::move(name)), m_mark(std::move(mark)), m_changed(std::move(changed))
{
}

void OnOffOption::load()
{
    // m_changed runs at load even when the state equals the default false, so side effects are
    // applied once at start.
    m_checked = startupOptionState(m_name);
    m_mark.setChecked(m_checked);
    if (m_changed)
        m_changed(m_checked);
}

// Passes the option's own m_checked, not the item's mark, so a QAction that already flipped itself
// on click does not double the flip.
void OnOffOption::toggle() { set(toggleOption(m_name, m_checked)); }

void OnOffOption::set(bool on)
{
    // m_changed runs only on a real change; the mark is set either way.
    const bool changed = on != m_checked;
    m_checked = on;
    m_mark.setChecked(on); // also undoes a menu item that checked itself when clicked
    if (changed && m_changed)
        m_changed(on);
}

// ---- ChoiceOption -------------------------------------------------------------------

ChoiceOption::ChoiceOption(QString name) : m_name(std::move(name)) {}

void ChoiceOption::addItem(const QString& value, CheckMark mark) { m_items.append({value, std::move(mark)}); }

bool ChoiceOption::choose(const QString& value)
{
    const bool stored = storeChoice(m_name, value);
    // On a refused store, the previous m_current is checked again, undoing an item that checked
    // itself when clicked.
    check(stored ? value : m_current);
    return stored;
}

QString ChoiceOption::load()
{
    const QString value = loadSetting(m_name);
    // check() also records the value as m_current.
    check(value);
    return value;
}

void ChoiceOption::check(const QString& value)
{
    m_current = value;
    // Every item whose value equals `value` is checked; a value that matches no item leaves all
    // unchecked.
    for (auto& [itemValue, mark] : m_items)
        mark.setChecked(itemValue == value);
}

} // namespace qvw::settings
