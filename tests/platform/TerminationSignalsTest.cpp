// A stop signal reaches the program as a Qt signal on its own thread, so the normal exit
// steps run instead of the process dying where it stood.
#include "TestSupport.h"

#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <csignal>
#include <gtest/gtest.h>
#include <vector>

using namespace qvw;

TEST(TerminationSignals, EachStopSignalArrivesThroughTheEventLoop)
{
    TerminationSignals& stops = TerminationSignals::install();
    EXPECT_EQ(&stops, &TerminationSignals::install()) << "installed once";
    std::vector<int> seen;
    const auto connection =
        QObject::connect(&stops, &TerminationSignals::terminationRequested, [&](int number) { seen.push_back(number); });
    for (int number : {SIGTERM, SIGHUP, SIGINT}) {
        ASSERT_EQ(::raise(number), 0);
        EXPECT_TRUE(seen.empty() || seen.back() != number) << "not from inside the handler";
        for (int i = 0; i < 1000 && (seen.empty() || seen.back() != number); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), number);
    }
    EXPECT_EQ(stops.lastSignal(), SIGINT);
    QObject::disconnect(connection);
}
