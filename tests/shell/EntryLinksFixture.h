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
#include <cstring>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace qvw::test {

using entry::test::MasterFiles;

// Writes `files` into the master directory `dir`, builds the lookup lists over it and
// turns validation on in `w`.
inline void buildListsOver(MasterFiles& files, const QString& dir, TQVWDataMod& dm, entry::EntryLookups& lookups,
                           TForm1& w, TestPrompter& prompts)
{
    files.write(dir);
    dm.setMasterDir(dir);
    ASSERT_TRUE(lookups.BuildLookupLists(dm, {})) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    w.action(QStringLiteral("Validate1"))->setChecked(true);
}

// Puts `text` into a field and leaves it, as Tab would, so its exit rule runs.
inline void typeAndLeave(EntryLineEdit* field, const char* text)
{
    field->setText(QLatin1String(text));
    emit field->exited();
}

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
        ASSERT_NO_FATAL_FAILURE(buildListsOver(files, env->mkdir(QStringLiteral("master")), dm, lookups, *w, prompts));
        built = true;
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
        typeAndLeave(w->EmpCode, "JDS");
        typeAndLeave(w->ClientCode, "ACME");
        typeAndLeave(w->CaseSuffix, "1");
        typeAndLeave(w->Hours, "    1.50");
        typeAndLeave(w->Rate, "      200.00");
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

    // A batch of workstation AB from the templates (`stored` records already in it, with
    // the sequence numbers 1 to `stored`), its tables open through `engine` (the record
    // manager's own when null) with a new record pending, and the parts the save needs.
    void openBatch(int stored = 0, recman::Engine* engine = nullptr)
    {
        const QString data = env->mkdir(QStringLiteral("batch"));
        trin = data + QStringLiteral("/TrinAB.rm");
        desc = data + QStringLiteral("/DescAB.rm");
        for (const auto& [from, to] : {std::pair{QStringLiteral("Trin.rm"), trin}, {QStringLiteral("Desc.rm"), desc}}) {
            ASSERT_TRUE(QFile::copy(binDir() + QLatin1Char('/') + from, to)) << binDir().toStdString();
            QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
        }
        if (stored > 0) {
            std::unique_ptr<recman::RecordFile> f;
            ASSERT_EQ(recman::engine().open(nativePath(trin), f), recman::Ok);
            for (int i = 1; i <= stored; ++i) {
                recman::Bytes r(127, ' ');
                std::memset(r.data(), 0, 4);
                r.replace(103, 8, QString::number(i).rightJustified(8).toStdString());
                ASSERT_EQ(f->insert(r), recman::Ok);
            }
        }
        dm.Batch_.setEngine(engine);
        dm.BatchDesc_.setEngine(engine);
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
        nextSequence = stored + 1;
    }

    TQVWDataMod dm;
    QString trin, desc; // the batch's transaction and description files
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
