// The home screen's thumbnail service: one request per file, pictures made off the GUI
// thread (or at once when asked), failures kept, and paths that differ only in their
// separators sharing one entry.
#include "app/thumbnail_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "commands/core_startup.h"
#include "peer_required.h"
#include "support/recording_texture_host.h"
#include "support/test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

void write_png(const fs::path& path, uint32_t w, uint32_t h) {
    ASSERT_EQ(test::run_tool({"/usr/bin/convert", "-size", std::to_string(w) + "x" + std::to_string(h), "xc:#C8C8C8",
                              "PNG24:" + path.string()})
                  .exit_code,
              0);
}

TEST(ThumbnailService, AsksTheWorkerOnceAndShowsThePictureWhenItComes) {
    ORVANE_REQUIRE_PEER(test::tool_present("/usr/bin/convert", "imagemagick"));
    start_core(CoreServices{});
    const fs::path dir = test::scratch_folder("thumbnail-service");
    write_png(dir / "a.png", 512, 256);
    auto host = std::make_shared<test::RecordingTextureHost>();
    ThumbnailService service;
    EXPECT_EQ(service.thumbnail_for_path(host, dir / "a.png", false), nullptr);
    EXPECT_EQ(service.thumbnail_for_path(host, dir / "a.png", false), nullptr);
    EXPECT_EQ(service.requests_sent(), 1u);
    const RecentThumbnail* t = nullptr;
    for (int i = 0; i < 500 && !t; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        service.poll(host);
        t = service.thumbnail_for_path(host, dir / "a.png", false);
    }
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, 256u);
    EXPECT_EQ(t->height, 128u);
    EXPECT_EQ(host->made.size(), 1u);
    EXPECT_FALSE(service.pending());
}

TEST(ThumbnailService, LoadsAtOnceWhenAskedAndKeepsAFailure) {
    ORVANE_REQUIRE_PEER(test::tool_present("/usr/bin/convert", "imagemagick"));
    start_core(CoreServices{});
    const fs::path dir = test::scratch_folder("thumbnail-service");
    write_png(dir / "b.png", 40, 30);
    test::write_text(dir / "bad.png", "not a picture");
    auto host = std::make_shared<test::RecordingTextureHost>();
    ThumbnailService service;
    const RecentThumbnail* t = service.thumbnail_for_path(host, dir / "b.png", true);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, 40u);
    // The same file spelled with a backslash and a dot is the same entry.
    const std::string spelled = (dir / "." ).string() + "\\b.png";
    EXPECT_EQ(service.thumbnail_for_path(host, spelled, true), t);
    EXPECT_EQ(service.thumbnail_for_path(host, dir / "bad.png", true), nullptr);
    EXPECT_EQ(service.thumbnail_for_path(host, dir / "bad.png", true), nullptr);
    EXPECT_EQ(host->made.size(), 1u);
    EXPECT_EQ(service.requests_sent(), 0u);  // no worker was needed
}

}  // namespace
}  // namespace orvane
