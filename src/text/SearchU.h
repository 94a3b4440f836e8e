// TForm3, the search dialog of the batch review ("Quorvel Remote Description Search"):
// the text to search for (at most 20 characters) and "Case sensitive search", which is
// unchecked whenever the dialog shows. "Find" closes it with a request, Cancel without.
// One dialog serves the whole run.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qvw::text {

using DialogRunner = std::function<int(QDialog&)>;

class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    struct Request {
        QString text;
        bool caseSensitive = false;
    };
    // Shows the dialog (through `runner` when given) with an empty check box; the request
    // when closed with "Find" and a text, none otherwise.
    std::optional<Request> Execute(const DialogRunner& runner = {});

    QLabel* Label1;
    QLineEdit* Edit1;
    QCheckBox* CheckBox1;
    QPushButton* FindBB;
    QPushButton* CancelBB;
};

// The search state of the run: the text last searched for (cleared when a search fails
// or a new search starts) and its case switch.
struct SearchState {
    QString text;
    bool caseSensitive = false;
};
SearchState& searchState();

} // namespace qvw::text
