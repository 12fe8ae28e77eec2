// The grouping step as the document commands use it: apply with roll-back, revert,
// memory.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/undo_steps.h"

namespace orvane {
namespace {

// A step that writes what it does into a shared log and fails when told to.
class ScriptedStep final : public UndoCommand {
public:
    // The log is taken by reference, so the log has to outlive the step.
    ScriptedStep(int number, std::vector<std::string>& log, uint64_t bytes) : number_(number), log_(log), bytes_(bytes) {}
    std::string name() const override { return "step " + std::to_string(number_); }
    Status apply(Document&) override {
        // Logged before the flag is checked, so a failed attempt leaves its line too. The expected
        // logs rely on this: when step 3 fails, "apply 3" still appears before the first revert.
        log_.push_back("apply " + std::to_string(number_));
        if (fail_apply) return CoreError::message("step " + std::to_string(number_) + " cannot apply");
        return {};
    }
    Status revert(Document&) override {
        log_.push_back("revert " + std::to_string(number_));
        if (fail_revert) return CoreError::message("step " + std::to_string(number_) + " cannot revert");
        return {};
    }
    uint64_t memory() const override { return bytes_; }

    // Both flags are read at call time, so a test can set them after the step has been handed to
    // the compound, even between an apply and a revert.
    bool fail_apply = false;
    bool fail_revert = false;

private:
    int number_;
    std::vector<std::string>& log_;
    uint64_t bytes_;
};

// Owns the log that the steps write to and keeps a way to reach each step after the compound has
// taken it over. Tests declare it before the compound, so the compound and its steps are destroyed
// first, while the log still exists.
struct Steps {
    Document doc;
    std::vector<std::string> log;
    std::vector<ScriptedStep*> step;  // step[1] … step[n]; step[0] unused

    std::unique_ptr<CompoundStep> make(std::vector<uint64_t> sizes) {
        std::vector<UndoCommandPtr> members;
        // The null entry at index 0 makes the index equal to the step's number, and assign drops
        // the pointers of an earlier make call.
        step.assign(1, nullptr);
        for (size_t i = 0; i < sizes.size(); ++i) {
            auto s = std::make_unique<ScriptedStep>(int(i + 1), log, sizes[i]);
            // The plain pointer is taken before ownership moves to members; it stays valid only as
            // long as the compound lives.
            step.push_back(s.get());
            members.push_back(std::move(s));
        }
        return std::make_unique<CompoundStep>("Align Layers", std::move(members));
    }
    // Steps that report zero bytes, for tests where only the order of calls matters; make(5) gives
    // steps 1 to 5.
    std::unique_ptr<CompoundStep> make(size_t n) { return make(std::vector<uint64_t>(n, 0)); }
};

using Log = std::vector<std::string>;

TEST(CompoundSteps, AnEmptyStepDoesNothingAndHoldsNoMemory) {
    Steps s;
    auto compound = s.make(0);
    EXPECT_TRUE(compound->apply(s.doc).ok());
    EXPECT_TRUE(compound->revert(s.doc).ok());
    EXPECT_EQ(compound->memory(), 0u);
    EXPECT_TRUE(s.log.empty());
}

TEST(CompoundSteps, FailureAtStepKRevertsTheEarlierStepsNewestFirstAndAnswersStepKsError) {
    struct Case {
        int failing;
        Log log;
    };
    const Case cases[] = {
        {1, {"apply 1"}},
        {3, {"apply 1", "apply 2", "apply 3", "revert 2", "revert 1"}},
        {5, {"apply 1", "apply 2", "apply 3", "apply 4", "apply 5", "revert 4", "revert 3", "revert 2", "revert 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        Steps s;
        auto compound = s.make(5);
        s.step[size_t(c.failing)]->fail_apply = true;
        const Status status = compound->apply(s.doc);
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error(), CoreError::message("step " + std::to_string(c.failing) + " cannot apply"));
        EXPECT_EQ(s.log, c.log);  // later steps never applied, the failing one never reverted
    }
}

// Step 3 fails to apply, so the roll-back starts at step 2, which fails as well. The caller then
// gets the revert error in place of step 3's apply error, because the document is left partly
// changed.
TEST(CompoundSteps, AFailedRollBackStopsAtOnceAndAnswersTheRevertError) {
    Steps s;
    auto compound = s.make(5);
    s.step[3]->fail_apply = true;
    s.step[2]->fail_revert = true;
    const Status status = compound->apply(s.doc);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error(), CoreError::message("step 2 cannot revert"));
    EXPECT_EQ(s.log, (Log{"apply 1", "apply 2", "apply 3", "revert 2"}));  // step 1 stays applied
}

TEST(CompoundSteps, RevertGoesFromTheLastStepAndStopsAtTheFirstFailure) {
    Steps s;
    auto compound = s.make(5);
    ASSERT_TRUE(compound->apply(s.doc).ok());
    // Drops the five apply lines so that the comparison covers the revert alone.
    s.log.clear();
    ASSERT_TRUE(compound->revert(s.doc).ok());
    EXPECT_EQ(s.log, (Log{"revert 5", "revert 4", "revert 3", "revert 2", "revert 1"}));

    s.log.clear();
    // No second apply is needed before the next revert, since a scripted step keeps no record of
    // whether it is applied.
    s.step[3]->fail_revert = true;
    const Status status = compound->revert(s.doc);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error(), CoreError::message("step 3 cannot revert"));
    EXPECT_EQ(s.log, (Log{"revert 5", "revert 4", "revert 3"}));
}

TEST(CompoundSteps, MemoryIsTheSumOfTheSteps) {
    constexpr uint64_t kMiB = 1048576;
    Steps s;
    // The compound is a temporary that dies at the end of this statement, so the pointers in
    // s.step must not be used afterwards.
    EXPECT_EQ(s.make({1 * kMiB, 0, 3 * kMiB})->memory(), 4 * kMiB);
    // Far beyond 32 bits.
    EXPECT_EQ(s.make({uint64_t(1) << 40, uint64_t(1) << 40})->memory(), uint64_t(1) << 41);
    // A total past the 64-bit range is kept at the largest count instead of wrapping to a
    // small one, which would let the history keep it against its budget.
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    // Plain 64-bit addition would wrap: kMax - 1 plus 2 gives 0, and adding 5 gives 5. The sum
    // must therefore stop at kMax at the second step and stay there for the third.
    EXPECT_EQ(s.make({kMax - 1, 2, 5})->memory(), kMax);
}

}  // namespace
}  // namespace orvane
