// The description tools around the description field; see DescriptionLinks.h.
#include "shell/DescriptionLinks.h"

#include "entry/ComboBoxPlusU.h"
#include "entry/DescriptionEditor.h"
#include "entry/EntryState.h"
#include "shell/EntryLinks.h"
#include "shell/QVWREMU.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QTextEdit>
#include <QToolButton>

namespace qvw {

namespace {

const QString kSpellCheckItem = QStringLiteral("Spellcheck2");

// Another window taking or giving back the focus (a message, a menu) neither enters nor
// leaves the field.
bool fromAnotherWindow(const QFocusEvent& e)
{
    return e.reason() == Qt::ActiveWindowFocusReason || e.reason() == Qt::PopupFocusReason;
}

} // namespace

DescriptionLinks::DescriptionLinks(TForm1& main, EntryLinks& entry)
    : QObject(&main), m_main(main), m_entry(entry), m_normalFontSize(main.Description->font().pointSize())
{
    // Keys, the double-click and entering the field. Installed after the entry links'
    // filter, so this one sees the keys first and leaves Enter and the keyboard commands
    // to them. Whatever the entry links show of the description (leaving the field closes
    // the large editor) moves the field to its place.
    connect(&entry, &EntryLinks::descriptionShown, this, [this] { applyLargeEditor(); });
    main.Description->installEventFilter(this);
    main.Description->viewport()->installEventFilter(this);

    main.connectCommand(QStringLiteral("ExpandNarrativeCodes1"), [this] { DescriptionDblClick(); });
    if (QMenu* edit = main.menuNamed(QStringLiteral("Edit2")))
        connect(edit, &QMenu::aboutToShow, this, [this] { Edit2Click(); });
    for (const char* name : {"SpeedButton1", "Copypreviousdescription1"})
        main.connectCommand(QLatin1String(name), [this] { SpeedButton1Click(); });
    for (const char* name : {"SpeedButton2", "ListNarrativeCodes1", "Listnarrativecodes2"})
        main.connectCommand(QLatin1String(name), [this] { SpeedButton2Click(); });
    main.connectCommand(QStringLiteral("Expandnarrativecodes2"), [this] { m_entry.NarrExpBitBtnClick(); });
    main.connectCommand(kSpellCheckItem, [this] {
        if (m_spellCheck)
            m_spellCheck();
    });
    main.setCommandEnabled(kSpellCheckItem, false);

    for (TComboBoxPlus* box : {main.NarrativeCodes, main.NarrativeDescs})
        connect(box, &TComboBoxPlus::chosenFromList, this,
                [this](int, bool byMouse) { NarrativeCodesChange(byMouse); });

    main.connectCommand(QStringLiteral("SpeedButtonBigDesc"), [this] { DescriptionEnter(true); });
    main.connectCommand(QStringLiteral("SBDescFont"), [this] { SBDescFontClick(); });
    // Alt+Z works from every control of the window.
    m_fontShortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Z), &main);
    m_fontShortcut->setObjectName(QStringLiteral("DescFontShortcut"));
    m_fontShortcut->setContext(Qt::WindowShortcut);
    connect(m_fontShortcut, &QShortcut::activated, this, [this] { SBDescFontClick(); });
}

void DescriptionLinks::setSpellCheck(std::function<void()> check)
{
    m_spellCheck = std::move(check);
    m_main.setCommandEnabled(kSpellCheckItem, bool(m_spellCheck));
}

bool DescriptionLinks::eventFilter(QObject* watched, QEvent* e)
{
    QTextEdit* field = m_main.Description;
    if (watched == field->viewport()) {
        if (e->type() == QEvent::MouseButtonDblClick) {
            DescriptionDblClick();
            return true;
        }
        return QObject::eventFilter(watched, e);
    }
    if (watched != field)
        return QObject::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::KeyPress: {
        const auto& key = *static_cast<QKeyEvent*>(e);
        if (DescriptionKeyDown(key) || DescriptionKeyPress(key))
            return true;
        break;
    }
    case QEvent::FocusIn:
        if (!fromAnotherWindow(*static_cast<QFocusEvent*>(e)))
            DescriptionEnter(false);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, e);
}

bool DescriptionLinks::DescriptionKeyPress(const QKeyEvent& key)
{
    // Enter belongs to the entry links (save or nothing, never a line break); keys with
    // Ctrl, Alt or Meta are commands, not characters.
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        return false;
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key.text();
    if (text.size() != 1 || !text[0].isPrint())
        return false;
    entry::DescriptionEditor& d = m_entry.description();
    entry::DescriptionField f = m_entry.descriptionField();
    if (f.readOnly)
        return false; // the expansion is shown; the field takes no typing
    const entry::KeyPressOutcome out =
        d.keyPress(f, text[0], false, m_main.optionOn(QStringLiteral("AutoCapDesc1")), m_entry.lastDescription());
    if (out.key == text[0])
        return false;
    if (out.key.isNull()) {
        m_entry.showDescription(f, {});
        return true;
    }
    // The field receives the changed character as if it had been typed.
    QKeyEvent changed(QEvent::KeyPress, key.key(), key.modifiers(), QString(out.key), key.isAutoRepeat(),
                      ushort(key.count()));
    QApplication::sendEvent(m_main.Description, &changed);
    return true;
}

bool DescriptionLinks::DescriptionKeyDown(const QKeyEvent& key)
{
    if (key.key() != Qt::Key_F8 || (key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        return false;
    DescriptionDblClick();
    return true;
}

void DescriptionLinks::DescriptionDblClick()
{
    entry::DescriptionEditor& d = m_entry.description();
    entry::DescriptionField f = m_entry.descriptionField();
    const entry::DescriptionOutcome out =
        d.expand(f, entry::DescriptionEditor::ExpandSource::DoubleClick, m_entry.validating(),
                 m_entry.state().viewOnly);
    m_entry.showDescription(f, out);
}

void DescriptionLinks::Edit2Click()
{
    const std::optional<QString> caption = m_entry.description().editMenuExpandCaption(m_entry.validating());
    if (QAction* item = m_main.action(QStringLiteral("ExpandNarrativeCodes1")); item && caption)
        item->setText(*caption);
}

void DescriptionLinks::SpeedButton1Click()
{
    entry::DescriptionEditor& d = m_entry.description();
    entry::DescriptionField f = m_entry.descriptionField();
    d.copyPrevious(f, m_entry.lastDescription());
    m_entry.showDescription(f, {});
}

void DescriptionLinks::SpeedButton2Click()
{
    if (m_main.NarrativeCodes->isEnabled())
        m_main.NarrativeCodes->setFocus(Qt::OtherFocusReason);
}

void DescriptionLinks::NarrativeCodesChange(bool byMouse)
{
    if (byMouse && m_main.Description->isEnabled())
        m_main.Description->setFocus(Qt::OtherFocusReason);
}

void DescriptionLinks::DescriptionEnter(bool bigDescButton)
{
    entry::DescriptionEditor& d = m_entry.description();
    const entry::DescriptionOutcome out = d.enter(bigDescButton, m_main.optionOn(QStringLiteral("AutoLargeDesc")),
                                                  m_main.AltId->text(), m_main.LabelCaseDesc->text());
    if (out.largeEditor == entry::LargeEditorAction::None && !out.hint)
        return;
    m_entry.showDescription(m_entry.descriptionField(), out);
}

void DescriptionLinks::applyLargeEditor()
{
    const bool open = m_entry.description().largeEditorOpen;
    if (open == m_largeShown)
        return;
    QTextEdit* field = m_main.Description;
    const auto* box = m_main.findChild<QGroupBox*>(QStringLiteral("billableBox"));
    const int boxTop = box ? box->y() : 0;
    QRect g = field->geometry();
    if (open) {
        // From the top of the case row down to the field's own bottom, over the fields
        // between. Its two tool buttons stay reachable above it.
        m_normalTopBelowBox = g.top() - boxTop;
        if (const auto* altIdLabel = m_main.findChild<QLabel*>(QStringLiteral("LabelAltId")))
            g.setTop(altIdLabel->y());
        field->setGeometry(g);
        field->raise();
        m_main.SpeedButtonBigDesc->raise();
        m_main.SBDescFont->raise();
    } else {
        // Measured from the billable box, which the screen size commands move with it.
        g.setTop(boxTop + m_normalTopBelowBox);
        field->setGeometry(g);
    }
    m_largeShown = open;
}

void DescriptionLinks::SBDescFontClick()
{
    QFont font = m_main.Description->font();
    font.setPointSize(entry::toggledDescriptionFontSize(font.pointSize(), m_normalFontSize));
    m_main.Description->setFont(font);
    m_main.SBDescFont->setChecked(font.pointSize() != m_normalFontSize);
}

DescriptionLinks* installDescriptionLinks(TForm1& main, EntryLinks& entry)
{
    return new DescriptionLinks(main, entry);
}

} // namespace qvw
