// The batch name and date on the main window: the labels WSIDiS, LabelBatchName,
// LabelBatchNameIs and LabelBatchDateIs, and the hidden in-place editor EditBatchName
// (33 characters). The main window hands its widgets over; the editor then handles the
// clicks on them and the editor's exit, names a new batch through TBatchNameForm, and
// shows the stored name and date.
//
// Renaming: a click on the name label or the workstation label (or the menu item
// "Enter/&Modify Batch Name") opens the editor with the current name; a click on the
// caption label opens it empty. Leaving the editor stores the name for this workstation;
// the batch date stays as it was. A refused store keeps the label unchanged.
#pragma once

#include "batch/ModalRunner.h"

#include <QChar>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;

namespace qvw {

class TBatchNameForm;

// The main window's batch identity widgets.
struct BatchIdentityWidgets {
    QLabel* WSIDiS = nullptr;           // the workstation ID; a click starts renaming
    QLabel* LabelBatchName = nullptr;   // "  Batch Name:  "; a click opens the empty editor
    QLabel* LabelBatchNameIs = nullptr; // " " + name + "  "
    QLabel* LabelBatchDateIs = nullptr; // " " + date + "  "
    QLineEdit* EditBatchName = nullptr; // the hidden in-place editor
};

class BatchNameEditor : public QObject {
    Q_OBJECT
public:
    explicit BatchNameEditor(const BatchIdentityWidgets& widgets, QObject* parent = nullptr);

    void setWorkstationId(const QString& wsid) { m_wsid = wsid; }
    // The narrative-code field: while it has the focus, a rename click only gives the
    // focus back to it.
    void setNarrativeCodesField(QWidget* field) { m_narrativeCodes = field; }
    // Where the focus goes after renaming: the employee code when enabled, else the
    // first case-selection field of the current way.
    void setFocusAfterRename(std::function<void()> focus) { m_focusAfter = std::move(focus); }

    // ---- handlers
    void LabelBatchNameIsClick(); // also WSIDiS and the menu item
    void LabelBatchNameClick();
    void EditBatchNameExit();

    // ---- naming a new batch
    // Clears both labels, shows the name dialog and fills the labels from what it
    // stored. Returns the name given ("" when none).
    QString PromptForBatchName(TBatchNameForm& form, const ModalRunner& runner = {});

    // ---- showing the stored identity
    // Warns when the Options menu date order ('M' or 'D') disagrees with the system
    // short-date format, then shows this workstation's stored name and date.
    void ShowStoredBatchIdentity(QChar menuDateOrder);

    void setNameLabel(const QString& name);
    void setDateLabel(const QString& dateText);
    void clearLabels();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openEditor(bool fill);

    BatchIdentityWidgets m_w;
    QString m_wsid;
    QPointer<QWidget> m_narrativeCodes;
    std::function<void()> m_focusAfter;
    bool m_exiting = false;
};

} // namespace qvw
