// The X11 clipboard service against a real X server and xclip: small pictures travel in
// one property, large ones in pieces (INCR), both ways; an owner that never answers
// costs Paste only its patience.
#include <gtest/gtest.h>

#include "platform/x11_clipboard.h"
#include "support/x11_clipboard_peer.h"

// Last: Xlib's macros (Status, None, True …) would clash with the program's own names.
#include <X11/Xlib.h>

namespace orvane {
namespace {

using namespace test;

TEST(X11Clipboard, TakesWhatXclipOffersAndServesItsOwnPictureToXclip) {
    const auto dir = x11_child_folder();
    if (!dir) return run_under_fresh_x_server("X11Clipboard", "TakesWhatXclipOffersAndServesItsOwnPictureToXclip");

    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "in pieces" : "in one property");
        const std::vector<uint8_t> outside = large ? picture_png(1100, 900, true) : picture_png(64, 48, false);
        ASSERT_EQ(large, outside.size() > (size_t(1) << 20));
        const auto file = *dir / (large ? "outside-large.png" : "outside.png");
        write_text(file, as_text(outside));
        const uint64_t before = platform::clipboard_change_count();
        xclip_offers(file);
        // xclip takes the clipboard from its background process, a moment after it starts.
        std::optional<std::vector<uint8_t>> taken;
        EXPECT_TRUE(eventually([&] { return (taken = platform::read_clipboard_png()) && *taken == outside; }));
        ASSERT_TRUE(taken);
        EXPECT_EQ(taken->size(), outside.size());

        const std::vector<uint8_t> own = large ? picture_png(1000, 1000, true) : picture_png(40, 30, true);
        const std::optional<uint64_t> change = platform::offer_clipboard_png(own);
        ASSERT_TRUE(change);
        EXPECT_GT(*change, before);
        EXPECT_EQ(platform::clipboard_change_count(), *change);
        // Its own picture is not read back as another program's.
        EXPECT_FALSE(platform::read_clipboard_png());
        EXPECT_EQ(xclip_takes("TARGETS"), "TARGETS\nimage/png\n");
        EXPECT_EQ(xclip_takes("image/png"), as_text(own));

        // Another program copying takes the clipboard away: the count moves on.
        xclip_offers(file);
        EXPECT_TRUE(eventually([&] { return platform::clipboard_change_count() == *change + 1; }));
    }
}

// An owner that never answers: Paste gives up after the patience it was given and the
// clipboard service still works afterwards.
TEST(X11Clipboard, ASilentOwnerYieldsNothingAfterTheTimeout) {
    const auto dir = x11_child_folder();
    if (!dir) return run_under_fresh_x_server("X11Clipboard", "ASilentOwnerYieldsNothingAfterTheTimeout");
    Display* silent = XOpenDisplay(nullptr);
    ASSERT_TRUE(silent);
    const Window window = XCreateSimpleWindow(silent, DefaultRootWindow(silent), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(silent, XInternAtom(silent, "CLIPBOARD", False), window, CurrentTime);
    XSync(silent, False);
    EXPECT_FALSE(platform::read_clipboard_png(300));
    // Taken over by this program, then served as usual.
    const std::vector<uint8_t> own = picture_png(8, 8, true);
    ASSERT_TRUE(platform::offer_clipboard_png(own));
    EXPECT_EQ(xclip_takes("image/png"), as_text(own));
    XCloseDisplay(silent);
}

}  // namespace
}  // namespace orvane
