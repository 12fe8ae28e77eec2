// Committing a point text whose layer would need more memory than an edit may claim:
// windowless runs in 4 GiB of address space (an edit may then claim 2 GiB) on a white
// 200 × 100 picture with the DejaVu fonts from their fixed folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/json/json_record.h"
#include "base/json/json_tree.h"
#include "support/calibrated_page_runs.h"
#include "support/snapshot_state.h"

namespace orvane {
namespace {

using test::strings_at;
using test::text_at;

// Lower-case words of two to nine letters, one space apart, `length` characters in all:
// one line, the same every run.
std::string words_line(size_t length) {
    std::string line;
    uint32_t h = 2166136261u;
    while (line.size() < length) {
        h = (h ^ (h >> 13)) * 16777619u + 1u;
        const size_t letters = 2 + h % 8;
        for (size_t i = 0; i < letters && line.size() < length; ++i) {
            h = (h ^ (h >> 13)) * 16777619u + 1u;
            line += char('a' + h % 26);
        }
        if (line.size() < length) line += ' ';
    }
    line.back() = 'x';
    return line;
}

class TypeLayerMemorySnapshot : public test::CalibratedPageRuns {
protected:
    void SetUp() override { open_white_page("type-memory", 200, 100); }

    // A point text clicked at (20, 70), typed and committed with Ctrl+Enter, under the limit.
    test::SnapshotShot commit_line(const std::string& text) const {
        const std::vector<std::string> args{in.string(), "--lang", "en", "--then-tool", "type", "--click", at(20, 70),
                                            "--type", text, "--key", "Enter,c", "--snapshot", (dir / "s.png").string()};
        test::SnapshotShot r;
        r.run = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"}, args,
                                  "prlimit --as=" + std::to_string(uint64_t(4) << 30));
        if (auto tree = parse_json<JsonValue>(r.run.out); tree) r.state = *tree;
        return r;
    }

    test::ScopedEnv fonts{"ORVANE_FONT_DIR", std::string("/usr/share/fonts/truetype/dejavu")};
};

TEST_F(TypeLayerMemorySnapshot, ALineWhoseTilesPassWhatAnEditMayClaimIsRefusedAndTheDocumentKept) {
    // 50,000 characters: a line about 1.3 million pixels long, some 5 GiB of tiles.
    const test::SnapshotShot r = commit_line(words_line(50000));
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err.substr(0, 2000);
    const std::vector<std::string> alerts = strings_at(r.state, "alerts");
    ASSERT_EQ(alerts.size(), 1u) << r.run.out.substr(0, 2000);
    EXPECT_TRUE(alerts[0].starts_with("Not enough memory for this edit: its contents need ")) << alerts[0];
    EXPECT_TRUE(alerts[0].ends_with(" GiB, and at most 2.0 GiB may be used for them")) << alerts[0];
    EXPECT_EQ(strings_at(r.state, "undo"), std::vector<std::string>{});
    EXPECT_EQ(test::number_at(r.state, "layers"), 1.0);
    EXPECT_EQ(text_at(r.state, "type_edit"), "<null>");
}

TEST_F(TypeLayerMemorySnapshot, ALineThatFitsBecomesItsLayerUnderTheSameLimit) {
    const std::string line = words_line(5000);
    const test::SnapshotShot r = commit_line(line);
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err.substr(0, 2000);
    EXPECT_EQ(strings_at(r.state, "alerts"), std::vector<std::string>{});
    EXPECT_EQ(strings_at(r.state, "undo"), std::vector<std::string>{"Add " + line.substr(0, 30)});
    EXPECT_EQ(test::number_at(r.state, "layers"), 2.0);
}

}  // namespace
}  // namespace orvane
