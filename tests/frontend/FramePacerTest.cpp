// The window's frame pacing in made-up frame times: a steady display passes through, a hitch never
// reaches the game as more than two usual frames, and a display that really runs slower is learned.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/frontend/FramePacer.h"

using platform::FramePacer;

namespace {
// Frame times in seconds, about 16.7 ms and 33.3 ms.
constexpr float k60 = 1.0f / 60, k30 = 1.0f / 30;
}

TEST(FramePacer, ASteadyDisplayIsSteppedByItsOwnFrameTime) {
    FramePacer pacer;
    // Doubles, so that rounding in 600 additions stays far below the tolerance of the final
    // comparison.
    double measured = 0, stepped = 0;
    for (int i = 0; i < 600; ++i) {
        float dt = pacer.Next(k60);
        EXPECT_NEAR(dt, k60, 1e-6f);
        measured += k60;
        stepped += dt;
    }
    // Stricter than the check on each frame: 600 errors of 1e-6 would add up to 6e-4, so a small
    // bias in one direction fails here.
    EXPECT_NEAR(stepped, measured, 1e-4);
}

TEST(FramePacer, AHitchNeverReachesTheGameAsMoreThanTwoFrames) {
    struct Case {
        const char* name;
        float hitch;
    };
    for (Case c : {Case{"a dropped frame", 2 * k60}, Case{"a quarter second", 0.25f},
                   Case{"a window left hidden", 5.0f}}) {
        SCOPED_TRACE(c.name);
        FramePacer pacer;
        // Two seconds of steady frames first, so that the limits below, given in k60, describe the
        // pace the pacer has settled on.
        for (int i = 0; i < 120; ++i)
            pacer.Next(k60);
        const float atHitch = pacer.Next(c.hitch);
        EXPECT_LT(atHitch, 1.5f * k60) << "spread over the next frames, not taken at once";
        // Starts from the hitch frame itself, so the limit of two frames covers it as well as the
        // ten that follow.
        float worst = atHitch;
        for (int i = 0; i < 10; ++i)
            worst = std::max(worst, pacer.Next(k60));
        EXPECT_LE(worst, 2 * k60 + 1e-6f);
        EXPECT_NEAR(pacer.Next(k60), k60, 2e-4f) << "back to the display's pace";
    }
}

TEST(FramePacer, BadMeasurementsStepByNothingNegative) {
    FramePacer pacer;
    // One pacer takes all three in turn, so a bad value that stuck in its state would spoil a
    // later step.
    for (float bad : {-1.0f, NAN, INFINITY}) {
        float dt = pacer.Next(bad);
        EXPECT_TRUE(std::isfinite(dt));
        EXPECT_GE(dt, 0.0f);
        // No good frame has been measured yet, so the limit comes from kStartFrame.
        EXPECT_LE(dt, 2 * FramePacer::kStartFrame + 1e-6f);
    }
}

TEST(FramePacer, ADisplayThatRunsAtThirtyIsLearned) {
    FramePacer pacer;
    float dt = 0;
    for (int i = 0; i < 180; ++i)
        dt = pacer.Next(k30);
    // The learned pace may be 2% off, about 0.67 ms, while the step handed out must match to 0.01
    // ms.
    EXPECT_NEAR(pacer.Usual(), k30, k30 * 0.02f);
    EXPECT_NEAR(dt, k30, 1e-5f);
}
