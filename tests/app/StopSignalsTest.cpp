// The stop signals in the process itself: the first one is the one kept,
// and a hang-up the run was told to ignore (nohup) stays ignored.
#include "app/StopSignals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace halden {
namespace {

TEST(StopSignalsTest, TheFirstSignalIsKeptWhenAnotherFollows) {
    {
        const StopSignals stop;
        ASSERT_EQ(StopSignals::Received(), 0);
        // A session logging out sends SIGTERM and SIGHUP together; SIGINT
        // stands in for the second, which a run under nohup would not catch.
        raise(SIGTERM);
        raise(SIGINT);
        EXPECT_EQ(StopSignals::Received(), SIGTERM);
    }
    EXPECT_EQ(StopSignals::Received(), 0) << "nothing is noted once the object is gone";
}

TEST(StopSignalsTest, AHangUpIgnoredBeforeTheRunStaysIgnored) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    sigaction(SIGHUP, &ignore, &before);
    {
        const StopSignals stop;
        struct sigaction during {};
        sigaction(SIGHUP, nullptr, &during);
        EXPECT_EQ(during.sa_handler, SIG_IGN);
        raise(SIGHUP);
        EXPECT_EQ(StopSignals::Received(), 0);
    }
    sigaction(SIGHUP, &before, nullptr);
}

}  // namespace
}  // namespace halden
