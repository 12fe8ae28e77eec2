// The state snapshot of windowless runs that open what builds objects of its own (the
// dialogs' values and pages, the noted controls of the bars and panels, the gallery, the
// type controls): every object, nested ones included, lists its keys once each, in
// ascending byte order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

// The first key out of order (or repeated), with the path to its object; empty when none.
std::string first_disorder(const JsonValue& v, const std::string& path) {
    if (v.kind() == JsonValue::Kind::Object) {
        const JsonValue::Object& members = v.as_object();
        for (size_t i = 1; i < members.size(); ++i)
            if (!(members[i - 1].first < members[i].first))
                return path + ": \"" + members[i - 1].first + "\" before \"" + members[i].first + "\"";
        for (const auto& [key, e] : members)
            if (std::string found = first_disorder(e, path + "." + key); !found.empty()) return found;
    } else if (v.kind() == JsonValue::Kind::Array) {
        for (size_t i = 0; i < v.as_array().size(); ++i)
            if (std::string found = first_disorder(v.as_array()[i], path + "[" + std::to_string(i) + "]");
                !found.empty())
                return found;
    }
    return {};
}

TEST(SnapshotOrderRuns, EveryObjectOfEveryRunListsItsKeysInByteOrder) {
    const auto dir = test::scratch_folder("snapshot-order-runs");
    const auto picture = dir / "in.png";
    ASSERT_TRUE(test::write_solid_png(picture, 120, 90, 0x8090A0));
    const std::vector<std::vector<std::string>> runs = {
        {"--then-tool", "move"},
        {"--then-tool", "type"},
        {"--then-action", "type.begin", "--type", "Ab", "--then-action", "type.commit"},
        {"--then-action", "filter.lens_correction"},
        {"--then-action", "select.all", "--then-action", "select.select_and_mask"},
        {"--then-action", "filter.gallery"},
        {"--then-action", "filter.blur.gaussian"},
        {"--then-action", "file.new"},
        {"--then-action", "image.canvas_size"},
        {"--then-action", "app.about"},
        {"--then-action", "window.character"},
        {"--then-action", "file.automate.photomerge"},
    };
    for (const std::vector<std::string>& steps : runs) {
        std::vector<std::string> args = {picture.string(), "--lang", "en", "--size", "1280x800"};
        args.insert(args.end(), steps.begin(), steps.end());
        const test::SnapshotShot shot = test::snapshot_run_in(dir, args);
        ASSERT_EQ(shot.run.exit_code, 0) << steps.back() << "\n" << shot.run.err;
        ASSERT_EQ(shot.state.kind(), JsonValue::Kind::Object) << steps.back();
        EXPECT_EQ(first_disorder(shot.state, "snapshot"), "") << steps.back();
    }
}

}  // namespace
}  // namespace orvane
