// TWsidNmF: asks for the name of the person who uses a workstation, for the remote users
// list (the system date dialog's "Add Name"). A blank name is refused.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qvw {

class TWsidNmF : public QDialog {
    Q_OBJECT
public:
    explicit TWsidNmF(const QString& workstationId, QWidget* parent = nullptr);

    // The name entered (trimmed) after Save; nothing after Cancel.
    const std::optional<QString>& name() const { return m_name; }

    // Shows the dialog modally and returns the name, or nothing when cancelled.
    static std::optional<QString> askName(const QString& workstationId, QWidget* parent = nullptr);

    // Handlers.
    void SaveBBClick();
    void CancelBBClick();

    QLabel* NameLbl;
    QLineEdit* NameEB;
    QPushButton* SaveBB;
    QPushButton* CancelBB;

protected:
    void reject() override;

private:
    std::optional<QString> m_name;
};

} // namespace qvw
