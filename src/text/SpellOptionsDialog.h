// The spelling options dialog ("&Spelling Options"): which words the check passes over
// and how many suggestions it offers. OK stores the choices under the spelling key and
// hands them to the engine; Cancel changes nothing.
#pragma once

#include "text/SpellEngine.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QSpinBox;

namespace qvw::text {

class SpellOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit SpellOptionsDialog(const SpellOptions& options, QWidget* parent = nullptr);
    SpellOptions options() const;

    QCheckBox* IgnoreCapitalsCB = nullptr;
    QCheckBox* IgnoreDigitsCB = nullptr;
    QCheckBox* IgnoreMixedCaseCB = nullptr;
    QSpinBox* SuggestionsSpin = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};

} // namespace qvw::text
