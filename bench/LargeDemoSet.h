// The large demo master set the benchmarks read: the folder named by `envVar` when it is
// set (to reuse a set written before), otherwise written once per run into a temporary
// folder. An empty result leaves the reason in `failure`.
#pragma once

#include "DemoData.h"

#include <QString>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

inline QString largeDemoMasterDir(const char* envVar, QString& failure)
{
    static std::unique_ptr<QTemporaryDir> temp;
    static QString dir;
    static QString error;
    if (dir.isEmpty() && error.isEmpty()) {
        if (const char* given = std::getenv(envVar); given && *given) {
            dir = QString::fromLocal8Bit(given);
        } else {
            temp = std::make_unique<QTemporaryDir>();
            qvw::qvwhost::DemoOptions options;
            options.size = qvw::qvwhost::DemoSize::Large;
            const qvw::qvwhost::DemoResult result = qvw::qvwhost::writeDemo(temp->path(), options);
            if (result.ok)
                dir = temp->path();
            else
                error = result.message;
        }
    }
    failure = error;
    return dir;
}
