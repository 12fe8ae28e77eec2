// The settings written beside the frames: the newest text is the one on the disk once
// flushed, a text still waiting is written before the writer ends, a synchronous save
// made after one handed over is never overwritten by it, and a failure is told once.
#include "settings/settings_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "settings/settings.h"
#include "support/test_support.h"

namespace orvane {
namespace {

TEST(SettingsWriter, TheNewestTextIsOnTheDiskOnceFlushed) {
    const auto dir = test::scratch_folder("settings-writer");
    const auto target = dir / "settings.json";
    SettingsWriter writer;
    for (int i = 0; i < 50; ++i) writer.write(target, "text " + std::to_string(i));
    writer.flush();
    EXPECT_EQ(test::read_text(target), "text 49");
    EXPECT_FALSE(writer.take_failure());
    std::filesystem::remove_all(dir);
}

TEST(SettingsWriter, ATextStillWaitingIsWrittenBeforeTheWriterEnds) {
    const auto dir = test::scratch_folder("settings-writer-end");
    const auto target = dir / "settings.json";
    {
        SettingsWriter writer;
        writer.write(target, "first");
        writer.write(target, "last");
    }
    EXPECT_EQ(test::read_text(target), "last");
    std::filesystem::remove_all(dir);
}

TEST(SettingsWriter, AFailureIsToldOnceWithThePath) {
    const auto dir = test::scratch_folder("settings-writer-fail");
    // A folder where the file should be: the rename over it fails.
    const auto target = dir / "settings.json";
    std::filesystem::create_directories(target / "inside");
    SettingsWriter writer;
    writer.write(target, "text");
    writer.flush();
    const std::optional<std::string> failure = writer.take_failure();
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find(target.string()), std::string::npos) << *failure;
    EXPECT_FALSE(writer.take_failure()) << "told once";
    EXPECT_TRUE(std::filesystem::is_directory(target / "inside")) << "nothing of the folder is lost";
    std::filesystem::remove_all(dir);
}

TEST(SettingsWriter, ASaveInTheFrameAfterOneHandedOverIsTheOneKept) {
    const auto dir = test::scratch_folder("settings-writer-order");
    test::ScopedEnv env("ORVANE_SETTINGS_DIR", dir.string());
    Settings s = default_settings();
    s.lang = "vi";
    ASSERT_FALSE(save_settings_beside_frames(s));
    s.lang = "en";
    ASSERT_FALSE(save_settings(s));
    settings_writer().flush();
    const auto saved = parse_settings_text(test::read_text(dir / "settings.json"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->lang, "en");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvane
