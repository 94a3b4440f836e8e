// The description tools of the entry screen that sit around the field itself: the keys
// typed into it ("=" for the previous description, the capital first letter, F8), the
// double-click and the Edit menu's Expand item with its caption, copy previous
// description, list narrative codes, the context menu, the move to the description after
// a narrative row is chosen with the mouse, the large editor, the font-size toggle
// (button and Alt+Z) and the seam for the spelling check.
//
// The rules are DescriptionEditor's; the entry links own it and show its outcomes
// (EntryLinks::showDescription), and they also run Insert, Expand, the leaving of the
// field and of the narrative boxes. These links only add the commands and events above.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QKeyEvent;
class QShortcut;

namespace qvw {

class EntryLinks;
class TComboBoxPlus;
class TForm1;

class DescriptionLinks : public QObject {
    Q_OBJECT
public:
    DescriptionLinks(TForm1& main, EntryLinks& entry);

    // The spelling check of the description (the context menu's "&Spell check"), set by
    // the spelling unit; "&Spell check" is disabled while none is set.
    void setSpellCheck(std::function<void()> check);

    // A character typed into the description; true when the key is used up here.
    bool DescriptionKeyPress(const QKeyEvent& key);
    // A key pressed in the description (F8); true when it is used up here.
    bool DescriptionKeyDown(const QKeyEvent& key);
    // Double-click, the Edit menu's Expand item and F8: expand, or contract through the
    // leaving of the field; only a beep without validation.
    void DescriptionDblClick();
    // Opening the Edit menu: the Expand item's caption follows the description's state.
    void Edit2Click();
    // Copy previous description: a blank description takes the last saved one.
    void SpeedButton1Click();
    // List narrative codes: the focus into NarrativeCodes, which fills its list.
    void SpeedButton2Click();
    // A row of a narrative box's list chosen (`byMouse`: with the mouse).
    void NarrativeCodesChange(bool byMouse);
    // Entering the description (`bigDescButton`: the click of SpeedButtonBigDesc): the
    // large editor opens or closes.
    void DescriptionEnter(bool bigDescButton);
    // The description's font between its normal size and two points more.
    void SBDescFontClick();

    int normalFontSize() const { return m_normalFontSize; }
    // True while the field stands as the large editor.
    bool largeEditorShown() const { return m_largeShown; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Moves the field to the place the editor's state asks for (large or normal).
    void applyLargeEditor();

    TForm1& m_main;
    EntryLinks& m_entry;
    std::function<void()> m_spellCheck;
    QShortcut* m_fontShortcut = nullptr;
    int m_normalFontSize = 0;
    bool m_largeShown = false;
    int m_normalTopBelowBox = 0; // the field's top below the billable box's top, when normal
};

// Connects the description tools of `main`; the links live as long as the window.
DescriptionLinks* installDescriptionLinks(TForm1& main, EntryLinks& entry);

} // namespace qvw
