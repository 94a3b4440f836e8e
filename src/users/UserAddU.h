// TUserAddF: one remote user's workstation ID, name and ethical-wall character, for
// adding a user or changing one in the maintenance window. Its "&Save" refuses an ID of
// fewer than two characters and a blank name; the caller checks the ID against the list.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qvw {

class TUserAddF : public QDialog {
    Q_OBJECT
public:
    explicit TUserAddF(QWidget* parent = nullptr);

    // Empties the fields for a new user ("Adding a New Remote User").
    void prepareAdd();
    // Fills the fields from a row ("Modifying a Remote User").
    void prepareModify(const QString& id, const QString& name, const QString& wall);

    QString id() const;
    QString userName() const;
    QString wall() const;

    void SaveBitBtnClick();

    QLineEdit* Edit1 = nullptr; // "WSID": upper case, two letters or digits
    QLineEdit* Edit2 = nullptr; // "User Name", at most 39
    QLineEdit* Edit3 = nullptr; // the ethical-wall character, upper case
    QPushButton* SaveBitBtn = nullptr;   // "&Save"
    QPushButton* CancelBitBtn = nullptr; // "Cancel"
};

} // namespace qvw
