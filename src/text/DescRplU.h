// TDescRplF, the replace dialog of the batch review ("Remote Batch Description Search and
// Replace"): the text to be replaced, the replacement (may be empty), "Case sensitive
// search", "Find whole words only" (checked) and "Prompt before each replacement
// (recommended)" (checked). "&Proceed with changes" refuses a blank text or one with a
// "+" (error box, the focus back in the field, the dialog stays); "E&xit without making
// changes" closes without a request.
#pragma once

#include "text/SearchU.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qvw::text {

// What a replace run is asked to do.
struct ReplaceRequest {
    QString find;
    QString replacement;
    bool prompt = true;
    bool wholeWords = true;
    bool caseSensitive = false;
};

class TDescRplF : public QDialog {
    Q_OBJECT
public:
    explicit TDescRplF(QWidget* parent = nullptr);

    // The request when closed with "&Proceed with changes", none otherwise.
    std::optional<ReplaceRequest> Execute(const DialogRunner& runner = {});
    // "&Proceed with changes": closes the dialog unless the text is refused.
    void BitBtnDescReplaceSavedClick();

    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label2;
    QLineEdit* Edit2;
    QCheckBox* CBCaseSensitive;
    QCheckBox* CBWholeWords;
    QCheckBox* CBPrompt;
    QPushButton* BitBtnDescReplaceSaved;
    QPushButton* BitBtnDescReplaceCancel;
};

} // namespace qvw::text
