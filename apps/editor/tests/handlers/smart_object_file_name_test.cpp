// The file name Export Contents and Convert to Linked propose from the layer's name.
#include "handlers/smart_object_file_name.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

TEST(SmartObjectFileName, TheLayerNameMadeFitForAFileNameThenPsb) {
    const std::pair<std::string, std::string> cases[] = {
        {"Smart", "Smart.psb"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j.psb"},
        {"..", "_..psb"},            // no hidden file, no climb out of the folder
        {".hidden", "_hidden.psb"},
        {"", "_.psb"},
        {std::string("a\0b", 3), "a_b.psb"},  // a NUL would cut the path short
        {"Ảnh 1", "Ảnh 1.psb"},
        {"x.", "x..psb"},
    };
    for (const auto& [layer, proposed] : cases) EXPECT_EQ(proposed_smart_object_file_name(layer), proposed) << layer;
}

}  // namespace
}  // namespace orvane
