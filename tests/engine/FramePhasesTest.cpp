// The phases of a frame: each scope charges its own processor time, a scope
// inside another takes its time from the outer one, and nothing is charged
// while no recorder runs.
#include "engine/FramePhases.h"

#include <gtest/gtest.h>

#include "support/ProcessorBurn.h"

namespace halden::engine {
namespace {

double Part(const FramePhases::Parts& parts, FramePhase phase) {
    return parts[static_cast<size_t>(phase)];
}

// Each burn takes at least its own time; the bounds above are far enough
// apart that only time charged to the wrong phase can pass them.
TEST(FramePhases, AnInnerScopeTakesItsTimeFromTheOuterOne) {
    FramePhases phases;
    phases.Start();
    {
        const FramePhases::Scope updates(FramePhase::Updates);
        test::BurnProcessor(4);
        {
            const FramePhases::Scope layout(FramePhase::Layout);
            test::BurnProcessor(20);
        }
        test::BurnProcessor(4);
    }
    test::BurnProcessor(2);
    const FramePhases::Parts& parts = phases.Take();
    EXPECT_GE(Part(parts, FramePhase::Updates), 8);
    EXPECT_LT(Part(parts, FramePhase::Updates), 18) << "the layout's time is not the update's";
    EXPECT_GE(Part(parts, FramePhase::Layout), 20);
    EXPECT_LT(Part(parts, FramePhase::Layout), 28) << "the update's time is not the layout's";
    EXPECT_GE(Part(parts, FramePhase::Other), 2);
    EXPECT_LT(Part(parts, FramePhase::Other), 10);
    EXPECT_EQ(Part(parts, FramePhase::Drawing), 0);
}

TEST(FramePhases, ANewFrameStartsFromNothingAndAStoppedRecorderCountsNothing) {
    FramePhases phases;
    phases.Start();
    {
        const FramePhases::Scope disk(FramePhase::Disk);
        test::BurnProcessor(3);
    }
    phases.BeginFrame();
    {
        const FramePhases::Scope input(FramePhase::Input);
        test::BurnProcessor(1);
    }
    EXPECT_EQ(Part(phases.Take(), FramePhase::Disk), 0);
    phases.Stop();
    {
        const FramePhases::Scope disk(FramePhase::Disk);
        test::BurnProcessor(3);
    }
    EXPECT_EQ(Part(phases.Take(), FramePhase::Disk), 0);
}

}  // namespace
}  // namespace halden::engine
