// The spell checker as the rest of the program uses it: the engine set up from the
// spelling key, the checking dialog over an edit control (what the entry screen and the
// batch window call), the options and dictionary dialogs, and where the dialogs open.
//
// Results of checkControl: 0 when the check ran to its end, kSpellCancelled (-17) when
// the user cancelled or the engine has no word lists (after the missing-files warning).
#pragma once

#include "batch/ModalRunner.h"
#include "text/SpellText.h"
#include "text/SpellWorkList.h"

#include <QObject>
#include <QPoint>
#include <functional>
#include <optional>

class QTextEdit;
class QWidget;

namespace qvw::text {

class SpellCheckDialog;

class SpellService : public QObject {
    Q_OBJECT
public:
    explicit SpellService(QObject* parent = nullptr);

    SpellEngine& engine() { return m_engine; }
    // SetUpSpellChecker, then the engine opened on the lists the key names and the
    // stored options; false when the main lists cannot be loaded.
    bool setUp(const QString& programDir);
    bool ready() const { return m_engine.isOpen(); }
    // The missing-files warning when the engine has no word lists; true when it has.
    bool ensureReady() const;

    void setModalRunner(ModalRunner runner) { m_runner = std::move(runner); }
    // Called with each checking dialog after start() and before it is shown (tests).
    void setCheckDialogHook(std::function<void(SpellCheckDialog&)> hook) { m_checkHook = std::move(hook); }
    // The client names for the dictionary dialog; the billing-code test for the prefix.
    void setClientNames(std::function<QStringList()> names) { m_clientNames = std::move(names); }
    void setBillingCodeTest(std::function<bool(const QString&)> test) { m_billingCode = std::move(test); }
    // The viewer of the help file named by "HelpFile" (none: no Help button).
    void setHelpViewer(std::function<void(const QString& file)> viewer) { m_helpViewer = std::move(viewer); }

    // The rules for a text that may begin with `prefixCodes` billing codes.
    SkipRules rules(int prefixCodes = 0) const;

    // The dialogs open with their corner at this point (screen coordinates).
    void setDialogOrigin(const QPoint& origin) { m_origin = origin; }
    void clearDialogOrigin() { m_origin.reset(); }

    // Checks and corrects the text of `control`.
    int checkControl(QWidget* owner, QTextEdit* control, int prefixCodes = 0);
    void optionsDialog(QWidget* owner);
    void dictionaryDialog(QWidget* owner);

private:
    void place(QWidget& dialog) const;

    SpellEngine m_engine;
    QString m_programDir;
    ModalRunner m_runner;
    std::function<void(SpellCheckDialog&)> m_checkHook;
    std::function<QStringList()> m_clientNames;
    std::function<bool(const QString&)> m_billingCode;
    std::function<void(const QString&)> m_helpViewer;
    std::optional<QPoint> m_origin;
};

} // namespace qvw::text
