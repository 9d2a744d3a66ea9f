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

TEST(FramePhases, AnInnerScopeTakesItsTimeFromTheOuterOne) {
    FramePhases phases;
    phases.Start();
    {
        const FramePhases::Scope updates(FramePhase::Updates);
        test::BurnProcessor(4);
        {
            const FramePhases::Scope layout(FramePhase::Layout);
            test::BurnProcessor(8);
        }
        test::BurnProcessor(4);
    }
    test::BurnProcessor(2);
    const FramePhases::Parts& parts = phases.Take();
    EXPECT_NEAR(Part(parts, FramePhase::Updates), 8, 1.5);
    EXPECT_NEAR(Part(parts, FramePhase::Layout), 8, 1.5);
    EXPECT_NEAR(Part(parts, FramePhase::Other), 2, 1.5);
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
