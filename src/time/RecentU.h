// TRecentF, "Recent transactions" (unit RecentU): the recently used client-case list
// (RecentList.h) shown beside the entry screen, not modally, so that the next
// transaction for a recent matter is started with one choice.
//
// The rows are built anew whenever the window is shown, activated or the sort choice
// changes; the window grows with them. "&OK" or a double click hands the chosen entry to
// the entry screen (chosen()) and closes; "E&xit" only closes. The window remembers for
// the run where it was closed, and a program started in the venti screen size enlarges
// it once.
#pragma once

#include "time/RecentList.h"

#include <QDialog>
#include <QPoint>
#include <functional>
#include <optional>

class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace qvw::timeaids {

class TRecentF : public QDialog {
    Q_OBJECT
public:
    explicit TRecentF(RecentList& list, QWidget* parent = nullptr);
    // FormDestroy: hands the sort choice to onDestroy ("RecentSort" is stored there).
    ~TRecentF() override;
    std::function<void(RecentSort)> onDestroy;

    // The entry screen takes a chosen matter (its focus moved on by the caller).
    std::function<void(const RecentMatter&)> chosen;
    // The program started in the venti screen size: the first showing enlarges the window.
    void setVentiAtStart(bool venti) { m_ventiAtStart = venti; }

    RecentSort sortChoice() const;
    void setSortChoice(RecentSort sort);
    const RecentRows& currentRows() const { return m_rows; }

    // ---- handlers
    void FormShow();
    void RadioGroup1Click();
    void BitBtnOKClick();
    void BitBtnExitClick();
    void ListBox1DblClick();

    // ---- controls
    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* SortClientCode = nullptr;
    QRadioButton* SortClientName = nullptr;
    QRadioButton* SortCaseDescription = nullptr;
    QPushButton* BitBtnOK = nullptr;
    QPushButton* BitBtnExit = nullptr;
    QListWidget* ListBox1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int rowHeight() const;
    RecentList& m_list;
    RecentRows m_rows;
    bool m_ventiAtStart = false;
    bool m_enlarged = false;
    bool m_building = false;
    std::optional<QPoint> m_closedAt; // FormClose: the place of the next showing
    int m_designWidth = 0;
    int m_topHeight = 0;
};

} // namespace qvw::timeaids
