// The loop's sleep before a frame asked for later never ends before the time asked for.
#include "platform/frame_due.h"

#include <gtest/gtest.h>

namespace orvane::platform {
namespace {

TEST(FrameDue, TheSleepIsRoundedUpSoTheLoopWakesAtOrAfterTheTimeAskedFor) {
    struct Case {
        double now, seconds, later;  // ask at `now`, look again `later`
        uint32_t wait;
    };
    for (const Case& c : {Case{10.0, 0.1, 0.0, 100}, Case{10.0004, 0.0996, 0.0, 100}, Case{10.0, 0.0062, 0.0, 7},
                          Case{10.0, 0.1, 0.0995, 1}, Case{10.0, 0.1, 0.1, 0}, Case{10.0, 0.0, 0.0, 0},
                          Case{10.0, -1.0, 0.0, 0}, Case{10.0, 5.0, 0.0, 1000}}) {
        FrameDue due;
        due.ask(c.now, c.seconds);
        EXPECT_EQ(due.wait_ms(c.now + c.later, 1000), c.wait) << c.now << " + " << c.seconds << " at " << c.later;
    }
}

TEST(FrameDue, TheSoonestAskCountsAndIsForgottenOnceDue) {
    FrameDue due;
    EXPECT_EQ(due.wait_ms(0.0, 1000), 1000u);  // nothing asked
    due.ask(0.0, 0.5);
    due.ask(0.0, 0.125);
    due.ask(0.0, 0.3);
    EXPECT_EQ(due.wait_ms(0.0, 1000), 125u);
    EXPECT_EQ(due.wait_ms(0.125, 1000), 0u);
    EXPECT_EQ(due.wait_ms(0.126, 1000), 1000u);  // taken
}

}  // namespace
}  // namespace orvane::platform
