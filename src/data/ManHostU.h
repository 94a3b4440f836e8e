// TManHostF: the host program folder typed by hand (Options "Specify location of host
// program files", "Enter manually"). An empty entry is refused and the dialog stays open.
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace qvw {

class TManHostF : public QDialog {
    Q_OBJECT
public:
    explicit TManHostF(QWidget* parent = nullptr);

    // The folder entered, trimmed and without a trailing separator (after OK).
    const QString& folder() const { return m_folder; }

    // Controls by object name: "folderEdit", "okButton", "cancelButton".

private:
    void okClicked();

    QLineEdit* m_edit;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QString m_folder;
};

} // namespace qvw
