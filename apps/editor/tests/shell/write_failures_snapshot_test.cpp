// A failed write names the write, in windowless snapshot runs: File > Export As to an
// extension no writer has, in either language, a run's own --export, and a document the
// package writer refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// Each case is a fresh run that must end normally and report the failure as an alert in its state,
// unlike a failing --export, which ends the run with 1.
TEST(WriteFailures, AnExportToAnUnknownExtensionSaysTheFileCouldNotBeWritten) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    struct Case {
        const char* lang;
        const char* command;
        const char* sentence;
    };
    // The vi row shows that only the leading sentence follows --lang: the reason after it is
    // expected in English in every row. The last row holds a second export command to the same
    // wording.
    const Case cases[] = {
        {"en", "file.export.as", "The file could not be written: "},
        {"vi", "file.export.as", "Không ghi được tệp: "},
        {"en", "layer.export_as", "The file could not be written: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.command);
        const auto dir = test::scratch_folder("write-failures");
        const auto png = dir / "in.png";
        // The PNG24: prefix makes ImageMagick write 8-bit RGB; without it a plain grey picture may
        // be stored as greyscale.
        ASSERT_EQ(test::run_tool({"convert", "-size", "12x10", "xc:gray", "PNG24:" + png.string()}).exit_code, 0);
        const auto target = dir / "out.xyz";
        const test::SnapshotShot shot = test::snapshot_saving_to(
            dir, target.string(), {png.string(), "--lang", c.lang, "--then-action", c.command});
        ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
        // The whole list is compared, so a second alert fails the test as surely as a missing one.
        EXPECT_EQ(test::strings_at(shot.state, "alerts"),
                  std::vector<std::string>{std::string(c.sentence) + "unsupported export extension: " + target.string()})
            << shot.run.out;
        // A refused export must not leave an empty or partial file at the target.
        EXPECT_FALSE(std::filesystem::exists(target));
    }
}

TEST(WriteFailures, TheRunsOwnExportNamesTheWriteToo) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("write-failures-export");
    const auto png = dir / "in.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "12x10", "xc:gray", "PNG24:" + png.string()}).exit_code, 0);
    const auto target = dir / "out.xyz";
    const test::SnapshotShot shot =
        test::snapshot_run_in(dir, {png.string(), "--lang", "vi", "--export", target.string()});
    EXPECT_EQ(shot.run.exit_code, 1);
    // The run is in Vietnamese, yet the sentence on stderr is expected in English. It is searched
    // for, not compared whole, so other output there does no harm.
    EXPECT_NE(shot.run.err.find("The file could not be written: unsupported export extension: " + target.string()),
              std::string::npos)
        << shot.run.err;
    // A failed write must not be reported as a failed read of the input.
    EXPECT_EQ(shot.run.err.find("could not be read"), std::string::npos) << shot.run.err;
}

TEST(WriteFailures, APackageTheWriterRefusesIsNotCalledDamaged) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const struct {
        const char* lang;
        const char* sentence;
    } cases[] = {{"en", "The document file could not be written: "}, {"vi", "Không ghi được tệp tài liệu: "}};
    for (const auto& c : cases) {
        const auto dir = test::scratch_folder("write-failures-package");
        const auto png = dir / "in.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "12x10", "xc:gray", "PNG24:" + png.string()}).exit_code, 0);
        // Groups nested past what a manifest may hold and still be read back.
        std::vector<std::string> args = {png.string(), "--lang", c.lang};
        // 70 is below the limit of 127, so the test relies on each group nesting around the last
        // and adding more than one array or object level: two apiece would give 140.
        for (int i = 0; i < 70; ++i) args.insert(args.end(), {"--then-action", "layer.group"});
        // The save has to come after all the grouping steps, or it would write a shallower
        // document.
        args.insert(args.end(), {"--then-action", "file.save_as"});
        const auto target = dir / "deep.orvane";
        const test::SnapshotShot shot = test::snapshot_saving_to(dir, target.string(), args);
        ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
        EXPECT_EQ(test::strings_at(shot.state, "alerts"),
                  std::vector<std::string>{std::string(c.sentence) +
                                           "nesting deeper than 127 arrays and objects cannot be written"})
            << c.lang << "\n" << shot.run.out;
        EXPECT_FALSE(std::filesystem::exists(target));
    }
}

}  // namespace
}  // namespace orvane
