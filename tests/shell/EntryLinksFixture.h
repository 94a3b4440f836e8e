// The entry links' shared fixture: a main window with its entry links, lookup lists over a
// small master directory, a batch copied from the templates with the parts the save needs,
// and helpers that type and press keys as the user does.
#pragma once

#include "MainWindowFixture.h"
// The entry tests' master-file builder; its text printer is the one the shell fixture
// already has.
#define PrintTo PrintToInEntryTests
#include "entry/EntryTestSupport.h"
#include "entry/SaveTestSupport.h"
#undef PrintTo

#include "entry/ComboBoxPlusU.h"
#include "entry/LookupListModel.h"
#include "entry/QVDateSpinEditU.h"
#include "entry/QVNumericSpinEditU.h"
#include "shell/EntryLinks.h"
#include "shell/QVWREMU.h"
#include "shell/Settings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimeEdit>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace qvw::test {

using entry::test::MasterFiles;

class EntryLinksFixture : public MainWindowFixture {
public:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        setUpWorkstation();
        w = makeWindow();
        w->WorkingDate = QDate(2026, 3, 2);
        links = installEntryLinks(
            *w, [this]() -> entry::EntryLookups* { return built ? &lookups : nullptr; }, [this] { return saveParts; });
    }

    void TearDown() override
    {
        w.reset();
        dm.Batch_.close();
        dm.BatchDesc_.close();
        lookups.close();
        dm.Codes_.close();
        dm.Emp_.close();
        MainWindowFixture::TearDown();
    }

    // Lists over a small master directory, with validation on.
    void buildLists(const std::function<void(MasterFiles&)>& more = {})
    {
        MasterFiles files;
        if (more)
            more(files);
        files.client("ZEN", "Zenith", "Anna", '0', {}, "Boston");
        files.client("ACME", "Acme Manufacturing, Inc.", {}, '0', {}, "Denver");
        files.client("MID", "Midway", "Carl");
        files.matter({.client = "ACME", .suffix = "1", .description = "Patent case"});
        files.matter({.client = "ACME", .suffix = "2", .description = "Lease review"});
        files.matter({.client = "ZEN", .suffix = "7", .description = "Estate plan", .altId = "Z-EST"});
        files.matter({.client = "GONE", .suffix = "3", .description = "Orphan matter"});
        files.employee("JDS", "John", "Sterling");
        files.employee("ABE", "Mary", "Abel", "", "");
        files.code('G', 'F', "L1", "Case assessment");
        files.code('G', 'D', "C1", "Copies");
        files.code('G', 'X', "AA", "Any type");
        files.code('N', 'F', "CLT", "conference with client");
        const QString dir = env->mkdir(QStringLiteral("master"));
        files.write(dir);
        dm.setMasterDir(dir);
        ASSERT_TRUE(lookups.BuildLookupLists(dm, {})) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
        built = true;
        w->action(QStringLiteral("Validate1"))->setChecked(true);
    }

    // The lists and the employee table, which the start-up opens on the data module.
    void buildListsAndEmployees()
    {
        buildLists();
        dm.OpenEmpTable();
        w->setDataModule(&dm);
    }

    static QStringList rows(const TComboBoxPlus* c)
    {
        QStringList out;
        const LookupListModel* m = c->listModel();
        for (int r = 0; r < m->rows(); ++r)
            out << m->rowCells(r).join(QLatin1Char('|'));
        return out;
    }

    // A fee typed field by field: employee, client, case, hours and rate, description.
    void typeFee()
    {
        w->DateEdit->setDate(QDate(2026, 3, 2));
        auto type = [](EntryLineEdit* f, const char* text) {
            f->setText(QLatin1String(text));
            emit f->exited();
        };
        type(w->EmpCode, "JDS");
        type(w->ClientCode, "ACME");
        type(w->CaseSuffix, "1");
        type(w->Hours, "    1.50");
        type(w->Rate, "      200.00");
        w->Description->setPlainText(QStringLiteral("Reviewed the patent file."));
        links->state().entryClean = false;
        ASSERT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    }

    static void pressEnter(QWidget* field)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(field, &press);
    }

    QColor frameColour() const { return w->Shape1->palette().color(QPalette::WindowText); }

    // A batch of workstation AB from the templates, its tables open with a new record
    // pending, and the parts the save needs.
    void openBatch()
    {
        const QString data = env->mkdir(QStringLiteral("batch"));
        trin = data + QStringLiteral("/TrinAB.rm");
        const QString desc = data + QStringLiteral("/DescAB.rm");
        for (const auto& [from, to] : {std::pair{QStringLiteral("Trin.rm"), trin}, {QStringLiteral("Desc.rm"), desc}}) {
            ASSERT_TRUE(QFile::copy(binDir() + QLatin1Char('/') + from, to)) << binDir().toStdString();
            QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
        }
        dm.Batch_.setTableName(TQVWDataMod::batchTableName(data, QStringLiteral("AB")));
        dm.BatchDesc_.setTableName(TQVWDataMod::descTableName(data, QStringLiteral("AB")));
        dm.Batch_.open();
        dm.BatchDesc_.open();
        dm.Batch_.insert();
        w->setDataModule(&dm);
        w->BatchConnected = true;
        cases.known << QStringLiteral("ACME/1");
        saveParts.billingCodes = &billing;
        saveParts.cases = &cases;
        saveParts.takeNextSequenceNumber = [this] { return QString::number(nextSequence++); };
        saveParts.refreshBatchList = [this](bool) { ++batchListRefreshes; };
    }

    TQVWDataMod dm;
    QString trin;
    entry::EBFRules billing;
    KnownCases cases;
    int nextSequence = 1;
    int batchListRefreshes = 0;
    EntrySaveParts saveParts;
    entry::EntryLookups lookups;
    bool built = false;
    std::unique_ptr<TForm1> w;
    EntryLinks* links = nullptr;
};

inline void setOption(TForm1& w, const char* setting, bool on)
{
    settings::OnOffOption& o = w.option(QLatin1String(setting));
    if (o.checked() != on)
        o.toggle();
    ASSERT_EQ(w.optionOn(QLatin1String(setting)), on) << setting;
}

// Types `text` into `field` key by key, as the user does.
inline void typeKeys(QWidget* field, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : Qt::Key_0,
                        Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
    }
}

inline void pressKey(QWidget* field, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(field, &press);
}

} // namespace qvw::test
