// The menu ids of the transforms, warps, Vanishing Point and Liquify are served: the
// self-check runs each on its one-layer document and none answers "not available".
#include <gtest/gtest.h>

#include "base/text/text_lookup.h"
#include "commands/core_startup.h"
#include "handlers/command_self_check.h"
#include "language_guard.h"

namespace orvane {
namespace {

TEST(TransformCommands, EveryMenuIdIsServed) {
    start_core(CoreServices{});
    const LanguageGuard language(UiLanguage::English);  // each check's App takes the default settings' language
    for (const char* id : {"edit.puppet_warp", "edit.perspective_warp", "edit.transform.skew", "edit.transform.distort",
                           "edit.transform.perspective", "edit.transform.warp", "filter.liquify",
                           "filter.vanishing_point", "liquify.commit", "liquify.cancel", "liquify.mask.all",
                           "transform.commit", "transform.cancel"})
        EXPECT_EQ(run_command_self_check({{id, true}}), std::vector<std::string>{}) << id;
}

}  // namespace
}  // namespace orvane
