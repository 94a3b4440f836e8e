// Shared pieces of the entry-control tests: a shown, active window holding the controls
// under test between two plain fields, so focus really moves by Tab and by click, and a
// check that the test leaves no window behind.
#pragma once

#include "TestSupport.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace qvw::test {

// A window: `before`, the controls added with add(), `after`, in that tab order.
class ControlWindowTest : public QvwTest {
protected:
    void SetUp() override
    {
        QvwTest::SetUp();
        window = std::make_unique<QWidget>();
        layout = new QHBoxLayout(window.get());
        before = new QLineEdit(window.get());
        before->setObjectName(QStringLiteral("before"));
        layout->addWidget(before);
        after = new QLineEdit;
        after->setObjectName(QStringLiteral("after"));
    }

    void TearDown() override
    {
        window.reset();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        QvwTest::TearDown();
    }

    template <class W>
    W* add(W* w)
    {
        layout->addWidget(w);
        return w;
    }

    // Shows the window with `after` last and waits until it is active.
    void show()
    {
        layout->addWidget(after);
        window->resize(800, 120);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Puts the focus into `w` as a click would.
    static void focus(QWidget* w, Qt::FocusReason reason = Qt::TabFocusReason) { w->setFocus(reason); }

    std::unique_ptr<QWidget> window;
    QHBoxLayout* layout = nullptr;
    QLineEdit* before = nullptr;
    QLineEdit* after = nullptr;
};

} // namespace qvw::test
