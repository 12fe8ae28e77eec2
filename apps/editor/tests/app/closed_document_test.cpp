// A document closed in a window is freed on a thread of the keeper, not in the frame that
// closes it; a windowless run frees it in its frame.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "app/app.h"
#include "canvas/doc_view.h"
#include "support/app_fixture.h"

namespace orvane {
namespace {

std::thread::id close_and_see_where_it_is_freed(App& app) {
    auto freed_on = std::make_shared<std::atomic<std::thread::id>>();
    auto session = std::make_unique<test::ScriptedSession>("doc");
    session->on_freed = [freed_on] { freed_on->store(std::this_thread::get_id()); };
    app.add_document(open_document_view(std::move(session), std::nullopt));
    app.close_document(0);
    EXPECT_TRUE(app.docs.documents.empty());
    for (int i = 0; i < 400 && freed_on->load() == std::thread::id(); ++i) {
        app.ending_threads.join_ended();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return freed_on->load();
}

TEST(ClosedDocument, AWindowFreesItBesideTheFrames) {
    App app = test::windowed_app();
    const std::thread::id freed_on = close_and_see_where_it_is_freed(app);
    EXPECT_NE(freed_on, std::thread::id());
    EXPECT_NE(freed_on, std::this_thread::get_id());
}

TEST(ClosedDocument, AWindowlessRunFreesItInItsFrame) {
    App app = test::windowed_app();
    app.run.settings_frozen = true;
    EXPECT_EQ(close_and_see_where_it_is_freed(app), std::this_thread::get_id());
}

}  // namespace
}  // namespace orvane
