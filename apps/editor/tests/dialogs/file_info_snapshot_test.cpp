// File Info in windowless runs: a typed author stored in the document's information and
// marking it changed, kept through a save and a reopening, a field of spaces removing its
// key, and OK without a change leaving the document unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "peer_required.h"
#include "python_peer.h"
#include "support/dialog_frame_probe.h"
#include "support/dialog_run.h"
#include "support/test_support.h"

namespace orvane {
namespace {

class FileInfoSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        ORVANE_REQUIRE_PEER(test::numpy_pil_and_scipy());
        dir = test::scratch_folder("file-info");
        in = dir / "in.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "200x100", "xc:gray", "PNG24:" + in.string()}).exit_code, 0);
    }
    test::DialogRun run(const std::filesystem::path& file, const std::vector<std::string>& steps,
                        std::vector<std::string> env = {}) {
        test::DialogRun r = test::dialog_run(dir, file, steps, std::move(env));
        EXPECT_EQ(r.run.exit_code, 0) << r.run.err;
        return r;
    }
    // A click into the author field (the second of the six) of the open dialog.
    std::string click_author(const std::filesystem::path& file) {
        const test::DialogRun open = run(file, {"file.info"});
        const auto fields = test::whole_fields(test::probe_frame(open.picture).fields);
        EXPECT_EQ(fields.size(), 6u);
        if (fields.size() < 2) return "click:0,0";
        const auto& author = fields[1];
        return "click:" + test::at((author[0] + author[1]) / 2, (author[2] + author[3]) / 2);
    }
    std::filesystem::path dir, in;
};

TEST_F(FileInfoSnapshot, ATypedAuthorIsKeptThroughASave) {
    const std::string author = click_author(in);
    const test::DialogRun typed = run(in, {"file.info", author, "type:Ana", "key:Enter"});
    EXPECT_EQ(typed.key("dialog"), "null");
    EXPECT_EQ(typed.key("file_info"), "{\"author\":\"Ana\"}");
    EXPECT_EQ(typed.key("dirty"), "true");
    EXPECT_EQ(typed.key("undo"), "[]");  // no history step
    const auto psd = dir / "o.orvane";
    (void)run(in, {"file.info", author, "type:Ana", "key:Enter", "file.save_as"}, {"ORVANE_SAVE_PATH=" + psd.string()});
    ASSERT_TRUE(std::filesystem::exists(psd));
    const test::DialogRun reopened = run(psd, {});
    EXPECT_EQ(reopened.key("file_info"), "{\"author\":\"Ana\"}");
    EXPECT_EQ(reopened.key("dirty"), "false");
    // Spaces in place of the author remove the key.
    const std::string again = click_author(psd);
    const test::DialogRun cleared = run(psd, {"file.info", again, "key:A,c", "type:   ", "key:Enter"});
    EXPECT_EQ(cleared.key("file_info"), "{}");
    EXPECT_EQ(cleared.key("dirty"), "true");
}

TEST_F(FileInfoSnapshot, AnAuthorLongerThanAnyBufferIsKeptWhole) {
    // Past the 1,023 bytes a fixed buffer held, with a two-byte letter across the cut.
    const std::string long_name = std::string(1022, 'a') + "\xC3\xA9" + std::string(200, 'b');
    const test::DialogRun typed = run(in, {"file.info", click_author(in), "type:" + long_name, "key:Enter"});
    EXPECT_EQ(typed.key("file_info"), "{\"author\":\"" + long_name + "\"}");
}

TEST_F(FileInfoSnapshot, OkWithoutAChangeLeavesTheDocumentUnchanged) {
    const test::DialogRun r = run(in, {"file.info", click_author(in), "key:Enter"});
    EXPECT_EQ(r.key("dialog"), "null");
    EXPECT_EQ(r.key("dirty"), "false");
}

}  // namespace
}  // namespace orvane
