// TConflictsF, "Conflicts Check" (Views menu): the user types a name, the window lists
// every client, matter and conflict-file record that carries it (ConflictIndex.h says
// where it looks and how words match), and the list can be printed or saved as a text
// file. The index is built at the first search and again whenever the validation set
// or the conflict file changed.
#pragma once

#include "notes/ConflictIndex.h"

#include <QAbstractTableModel>
#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace qvw {

// The list's rows: client, name, case, description, status, where, matched text.
class ConflictListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setMatches(std::vector<notes::ConflictMatch> matches);
    const std::vector<notes::ConflictMatch>& matches() const { return m_matches; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<notes::ConflictMatch> m_matches;
};

class TConflictsF : public QWidget {
    Q_OBJECT
public:
    explicit TConflictsF(QWidget* parent = nullptr);

    // Where the files are, asked at every search (the folders may change while the
    // program runs).
    void setSources(std::function<notes::ConflictIndex::Sources()> sources) { m_sources = std::move(sources); }
    // Seams for the tests: the file name to save to (empty: cancelled) and the printing
    // of the report text (false: nothing printed).
    std::function<QString()> askSaveName;
    std::function<bool(const QString& report)> printReport;

    void SearchBitBtnClick();
    void PrintBitBtnClick();
    void SaveBitBtnClick();

    const std::vector<notes::ConflictMatch>& matches() const { return m_model->matches(); }
    QString searchedName() const { return m_searched; }

    QLineEdit* NameEdit = nullptr;
    QPushButton* SearchBitBtn = nullptr;
    QLabel* LabelCount = nullptr;
    QTableView* Grid = nullptr;
    QPushButton* PrintBitBtn = nullptr;
    QPushButton* SaveBitBtn = nullptr;
    QPushButton* CloseBitBtn = nullptr;

private:
    bool ensureIndex();
    bool defaultPrint(const QString& report);
    QString defaultSaveName();

    std::function<notes::ConflictIndex::Sources()> m_sources;
    notes::ConflictIndex m_index;
    ConflictListModel* m_model = nullptr;
    QString m_searched;
};

} // namespace qvw
