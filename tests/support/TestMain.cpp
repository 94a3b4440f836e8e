// The main of every test binary: a QApplication on the offscreen platform (so window
// tests run real widgets), child-process dispatch, then the tests.
#include "TestSupport.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace qvw::test {
int runChildIfAsked(int argc, char** argv);
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int child = qvw::test::runChildIfAsked(argc, argv);
    if (child >= 0)
        return child;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
