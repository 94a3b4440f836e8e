// TSystemDateForm, the system date dialog of the first activation: it fixes the working
// date, the default date of every transaction, and shows the workstation ID with the name
// of the person who uses it, offering to record a name that is missing. Only its OK
// closes it: OK, Enter anywhere, or moving the focus onto OK.
#pragma once

#include "shell/MainWindowHooks.h"
#include "shell/MainWindowRules.h"

#include <QDate>
#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QWidget;

namespace qvw {

class TQVDateSpinEdit;

class TSystemDateForm : public QDialog {
    Q_OBJECT
public:
    struct Links {
        // The name of the workstation's user in the remote users list.
        std::function<WorkstationName(const QString& workstationId)> lookupName;
        // Asks for a name and appends it to the remote users list.
        std::function<std::optional<QString>(QWidget* parent, const QString& workstationId)> addName;
    };

    TSystemDateForm(const QString& workstationId, const QString& programDir, Links links, QWidget* parent = nullptr);

    QLabel* LabelTodaysDate = nullptr; // "Today's Date is:"
    TQVDateSpinEdit* SysDateEdit = nullptr;
    QLabel* LabelDayName = nullptr;
    QPushButton* BitBtnOK = nullptr;
    QWidget* PanelWsid = nullptr;
    QLabel* LabelWsidCaption = nullptr; // "Your workstation ID (WSID):"
    QLabel* LabelWsid = nullptr;
    QLabel* LabelNameCaption = nullptr; // "Your Name:"
    QLabel* LabelName = nullptr;
    QLabel* LabelNoName = nullptr;
    QPushButton* AddNameBitBtn = nullptr; // "Add Name"

    // The date confirmed (today until OK confirms another one).
    QDate workingDate() const { return m_workingDate; }
    // The date warnings the date field was given.
    const mainwindow::DateWarnings& dateWarnings() const { return m_warnings; }

    void FormShow();
    void SysDateEditEnter();
    void SysDateEditChange();
    void OKClick();
    void AddNameClick();

    void reject() override; // there is no cancel: only OK closes the dialog

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showName(const QString& name);
    void showNoName();

    QString m_workstationId;
    QString m_programDir;
    Links m_links;
    QDate m_workingDate;
    mainwindow::DateWarnings m_warnings;
    bool m_shown = false;
    bool m_closing = false;
};

} // namespace qvw
