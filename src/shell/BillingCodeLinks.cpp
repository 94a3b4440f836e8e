// The events of the electronic-billing boxes; see BillingCodeLinks.h.
#include "shell/BillingCodeLinks.h"

#include "entry/EntryLineEdit.h"
#include "shell/BillingCodeItemModel.h"
#include "shell/EntryLinks.h"
#include "shell/QVWREMU.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <initializer_list>

namespace qvw {

using entry::BillingBox;
using entry::BoxFocus;

namespace {

// Runs `f` with `flag` set, so the focus events it causes are not taken for the user's.
template <class F>
void guarded(bool& flag, F&& f)
{
    struct Restore {
        bool& flag;
        bool was;
        ~Restore() { flag = was; }
    } restore{flag, flag};
    flag = true;
    f();
}

} // namespace

BillingCodeLinks::BillingCodeLinks(TForm1& main, EntryLinks& entry) : QObject(&main), m_main(main), m_entry(entry)
{
    for (QComboBox* box : {main.Task, main.Activity, main.Expense}) {
        box->installEventFilter(this);
        // The list's popup is shown when the list opens.
        box->view()->window()->installEventFilter(this);
        // The box also says an item is activated when the user leaves it with an item's
        // full text typed; only the list closing on an item is a choice from it.
        connect(box, &QComboBox::activated, this, [this, box](int index) {
            if (m_listClosed != box)
                return;
            m_listClosed = nullptr;
            TaskCloseUp(box, index);
        });
        // The codes are upper case; letters typed are made so.
        if (QLineEdit* edit = box->lineEdit())
            connect(edit, &QLineEdit::textEdited, this, [edit](const QString& text) {
                const QString upper = text.toUpper();
                if (upper == text)
                    return;
                const int caret = edit->cursorPosition();
                edit->setText(upper);
                edit->setCursorPosition(caret);
            });
    }
}

entry::EBFRules* BillingCodeLinks::rules() const { return m_entry.saveParts().billingCodes; }

bool BillingCodeLinks::boxOf(const QComboBox* box, BillingBox& which) const
{
    if (box == nullptr)
        return false;
    if (box == m_main.Task)
        which = BillingBox::Task;
    else if (box == m_main.Activity)
        which = BillingBox::Activity;
    else if (box == m_main.Expense)
        which = BillingBox::Expense;
    else
        return false;
    return true;
}

QComboBox* BillingCodeLinks::boxOfPopup(const QObject* popup) const
{
    for (QComboBox* box : {m_main.Task, m_main.Activity, m_main.Expense})
        if (box->view()->window() == popup)
            return box;
    return nullptr;
}

entry::BillingBoxState BillingCodeLinks::read(const QComboBox* box)
{
    entry::BillingBoxState s;
    s.text = box->currentText();
    s.hint = box->toolTip();
    s.caret = box->lineEdit() ? box->lineEdit()->cursorPosition() : 0;
    return s;
}

void BillingCodeLinks::show(QComboBox* box, const entry::BillingBoxState& state)
{
    if (box->currentText() != state.text)
        box->setEditText(state.text);
    box->setToolTip(state.hint);
    if (QLineEdit* edit = box->lineEdit())
        edit->setCursorPosition(state.caret);
}

// ---- the handlers ---------------------------------------------------------------------

void BillingCodeLinks::TaskEnter(QComboBox* box)
{
    entry::BillingBoxState s = read(box);
    entry::EBFRules::enterBox(s);
    if (QLineEdit* edit = box->lineEdit())
        edit->setCursorPosition(s.caret);
}

void BillingCodeLinks::ActivityDropDown(QComboBox* box)
{
    BillingBox which{};
    const entry::EBFRules* r = rules();
    if (!r || !boxOf(box, which))
        return;
    const int i = r->dropDownIndex(which, box->currentText());
    QAbstractItemView* view = box->view();
    // The list shows the rules' items; anything else has no item to select.
    if (i >= 0 && i < box->count() && BillingCodeItemModel::itemAt(box, i) == r->items(which).value(i)) {
        const QModelIndex item = box->model()->index(i, box->modelColumn(), box->rootModelIndex());
        view->selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
        view->scrollTo(item);
    } else {
        view->selectionModel()->clear();
    }
}

void BillingCodeLinks::TaskCloseUp(QComboBox* box, int index)
{
    BillingBox which{};
    entry::EBFRules* r = rules();
    if (!r || !boxOf(box, which))
        return;
    // An item the rules do not list (the items are being reloaded) is not a choice.
    if (BillingCodeItemModel::itemAt(box, index) != r->items(which).value(index))
        return;
    entry::BillingBoxState s = read(box);
    const BoxFocus focus = r->closeUp(which, index, s);
    show(box, s);
    if (focus == BoxFocus::Next) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &tab);
    } else if (focus == BoxFocus::Stay) {
        keepFocus(box);
    }
}

bool BillingCodeLinks::TaskExit(QComboBox* box, QWidget* next)
{
    BillingBox which{};
    entry::EBFRules* r = rules();
    if (!r || !boxOf(box, which))
        return false;
    entry::BillingBoxState s = read(box);
    const BoxFocus focus = r->exitBox(which, s, m_entry.controlOf(next));
    show(box, s);
    return focus == BoxFocus::Stay;
}

// ---- focus ------------------------------------------------------------------------------

void BillingCodeLinks::keepFocus(QComboBox* box)
{
    guarded(m_checking, [box] {
        if (QApplication::focusWidget() != box) {
            box->setFocus(Qt::OtherFocusReason);
        } else {
            // The box was given the focus back quietly; its editor hears of it now.
            QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(box, &in);
        }
    });
    m_inside = box;
    if (QLineEdit* edit = box->lineEdit())
        edit->setCursorPosition(0);
}

void BillingCodeLinks::focusLeft(QComboBox* box, Qt::FocusReason reason)
{
    const QPointer<QWidget> next = QApplication::focusWidget();
    if (next) {
        // Hold the focus in the box while it is checked. Without a focus reason no
        // control hears of it, so the one the user was heading for has not been
        // entered, nor left, when the box refuses.
        guarded(m_checking, [box] { box->setFocus(Qt::NoFocusReason); });
        m_inside = box;
    }
    if (TaskExit(box, next)) {
        keepFocus(box);
        return;
    }
    if (next && QApplication::focusWidget() == box && next->isVisible() && next->isEnabled() &&
        next->window() == box->window())
        guarded(m_checking, [&] { next->setFocus(reason); });
    if (QApplication::focusWidget() != box)
        m_inside = nullptr;
}

bool BillingCodeLinks::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Show || e->type() == QEvent::Hide) {
        if (QComboBox* box = boxOfPopup(watched)) {
            if (e->type() == QEvent::Show) {
                ActivityDropDown(box);
            } else {
                // The item chosen is activated right after the list has closed, within
                // the same event.
                m_listClosed = box;
                QMetaObject::invokeMethod(this, [this] { m_listClosed = nullptr; }, Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, e);
    }
    if (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut)
        return QObject::eventFilter(watched, e);
    auto* box = qobject_cast<QComboBox*>(watched);
    BillingBox which{};
    if (m_checking || !boxOf(box, which))
        return QObject::eventFilter(watched, e);

    const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
    // The box handles the event itself first (its editor selects, shows or hides the
    // caret); the handlers then act on what it shows.
    const auto boxFirst = [&] { guarded(m_checking, [&] { QCoreApplication::sendEvent(box, e); }); };

    if (e->type() == QEvent::FocusIn) {
        // The list closing, or the window activated again, is not entering the box.
        if (reason == Qt::PopupFocusReason || (reason == Qt::ActiveWindowFocusReason && m_inside == box))
            return false;
        boxFirst();
        m_inside = box;
        TaskEnter(box);
        return true;
    }

    // Focus out: a list opening, another window (a message) or a quiet move is not
    // leaving the box, nor is the focus passing through while another field is checked.
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || reason == Qt::NoFocusReason)
        return false;
    if (m_inside != box)
        return false;
    // The box's own list, or another window, taking the focus is not leaving it either.
    const QWidget* next = QApplication::focusWidget();
    if (next && next->window() != box->window())
        return false;
    m_inside = nullptr;
    if (EntryLineEdit::exitCheckRunning())
        return false;
    // A box hidden, disabled or closed with its window is not left by the user.
    if (!box->isVisible() || !box->isEnabled() || !box->window()->isVisible())
        return false;
    boxFirst();
    focusLeft(box, reason);
    return true;
}

BillingCodeLinks* installBillingCodeLinks(TForm1& main, EntryLinks& entry)
{
    return new BillingCodeLinks(main, entry);
}

} // namespace qvw
