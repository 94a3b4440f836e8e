// The layout the time adjustment questions share: the caption is the program's title, a
// wrapped label, the radio group " Please choose from the following options " with four
// choices (the first checked) and an OK button that accepts.
#pragma once

#include <QString>
#include <array>

class QDialog;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qvw::timeaids {

struct ChoiceDialogParts {
    QLabel* label = nullptr;
    QGroupBox* group = nullptr;
    std::array<QRadioButton*, 4> choices{};
    QPushButton* ok = nullptr;
};

ChoiceDialogParts buildChoiceDialog(QDialog& dialog, const QString& objectName, const QString& label,
                                    const std::array<QString, 4>& captions);

// The index of the checked choice; 0 when none is.
int checkedChoice(const std::array<QRadioButton*, 4>& choices);

} // namespace qvw::timeaids
