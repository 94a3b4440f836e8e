// Shared fixture of the main window and start-up tests: a scratch program folder holding
// the companion, a data directory, the main settings key of a set-up workstation, the
// program end request cleared, and the modal dialogs of the shell answered by a script
// (the system date dialog confirms the date it shows unless a test says otherwise).
#pragma once

#include "SettingsFixture.h"

#include "data/BFilesU2.h"
#include "data/DataLocations.h"
#include "entry/QVDateSpinEditU.h"
#include "shell/AutoShutdown.h"
#include "shell/ProgramEnd.h"
#include "shell/QVWREMU.h"
#include "shell/SysDateU.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QWidget>
#include <functional>
#include <memory>

namespace qvw::test {

class MainWindowFixture : public SettingsFixture {
public:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        clearProgramEnd();
        shellState() = ShellState{};
        autoShutdown() = AutoShutdown();
        dataDir = env->mkdir(QStringLiteral("data"));
        putCompanion();
        setModalHook([this](QDialog& d) { return answerDialog(d); });
    }

    void TearDown() override
    {
        setModalHook({});
        // What a start-up installs for the whole program goes with the test's program.
        setOrderlyShutdownHook({});
        setValidationDirectoryProvider({});
        autoShutdown() = AutoShutdown();
        clearProgramEnd();
        shellState() = ShellState{};
        QLocale::setDefault(QLocale::c());
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        // Window tests leave no window open.
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible()) << w->metaObject()->className() << " " << w->objectName().toStdString();
        SettingsFixture::TearDown();
    }

    // The companion program in the program folder.
    void putCompanion()
    {
        QFile f(programDir + QStringLiteral("/qvwrem2"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }

    // A workstation that has been set up: ID "AB", a data directory, validation off.
    void setUpWorkstation(std::initializer_list<std::pair<const char*, const char*>> more = {})
    {
        RegEdit edit;
        edit.createKey(mainSettingsKey());
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"WSID", "AB"}, {"LocalDrive", "C"}, {"Neton", "0"}, {"Validate", "N"}})
            edit.setString(mainSettingsKey(), QLatin1String(name), QLatin1String(value));
        for (const auto& [name, value] : more)
            edit.setString(mainSettingsKey(), QLatin1String(name), QLatin1String(value));
        // The program folder as installed holds the spell checker's help; the dictionaries
        // come from the system's Hunspell folder.
        QFile help(programDir + QStringLiteral("/SSCE.hlp"));
        ASSERT_TRUE(help.open(QIODevice::WriteOnly));
        help.close();
        const QString dataList = directoryListKey(DirectoryList::Data);
        edit.setString(dataList, QStringLiteral("D_0"), QStringLiteral("Scratch data"), KeyMode::Create);
        edit.setString(dataList, QStringLiteral("H_0"), dataDir, KeyMode::Create);
        edit.setString(dataList, QStringLiteral("Count"), QStringLiteral("1"), KeyMode::Create);
        ASSERT_EQ(Registry().apply(edit), RegStatus::Ok);
    }

    // A master validation directory (it holds "YClient.LF") as entry 0 of its list.
    void setUpMasterDir()
    {
        const QString master = env->mkdir(QStringLiteral("master"));
        QFile yclient(master + QStringLiteral("/YClient.LF"));
        ASSERT_TRUE(yclient.open(QIODevice::WriteOnly));
        yclient.close();
        RegEdit edit;
        const QString list = directoryListKey(DirectoryList::Master);
        edit.setString(list, QStringLiteral("D_0"), QStringLiteral("Master"), KeyMode::Create);
        edit.setString(list, QStringLiteral("H_0"), master, KeyMode::Create);
        ASSERT_EQ(Registry().apply(edit), RegStatus::Ok);
    }

    std::unique_ptr<TForm1> makeWindow(const MainWindowHooks& hooks = {})
    {
        TForm1::Options o;
        o.programDir = programDir;
        o.hooks = hooks;
        return std::make_unique<TForm1>(std::move(o));
    }

    // The script for modal dialogs: the system date dialog is shown, typed into when
    // `systemDate` is set, and confirmed.
    int answerDialog(QDialog& d)
    {
        ++dialogsShown;
        if (auto* sys = qobject_cast<TSystemDateForm*>(&d)) {
            sys->show();
            if (onSystemDate)
                onSystemDate(*sys);
            if (!systemDate.isNull())
                sys->SysDateEdit->setText(systemDate);
            sys->OKClick();
            return sys->result();
        }
        return QDialog::Rejected;
    }

    QString dataDir;
    QString systemDate;
    std::function<void(TSystemDateForm&)> onSystemDate;
    int dialogsShown = 0;
};

} // namespace qvw::test
