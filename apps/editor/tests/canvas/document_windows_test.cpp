// Windows sharing one document: the record moves into the window that asks for it and
// each window keeps its own view; placeholders show their holder's name, size and mark.
#include "canvas/document_windows.h"

#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include "canvas/core_session.h"

namespace orvane {
namespace {

DocView view_named(const char* name, int32_t w = 8, int32_t h = 6) {
    auto made = new_document_view(name, w, h, {1, 1, 1, 1}, 72.f);
    return std::move(std::get<DocView>(made));
}

size_t layer_count(const DocView& v) { return v.session->document() ? v.session->document()->layers.size() : 0; }

TEST(DocumentWindows, TheRecordMovesAndEachWindowKeepsItsView) {
    std::vector<DocView> views;
    views.push_back(view_named("a"));
    views.push_back(view_named("other"));
    views[0].zoom = 0.5f;
    views[0].path = "/tmp/a.orvane";
    views.push_back(open_view_copy(views[0]));
    DocView& copy = views[2];
    copy.zoom = 2.f;
    copy.view_angle = 30.f;
    copy.flip = true;
    const uint64_t first_id = views[0].view_id, copy_id = copy.view_id;
    ASSERT_EQ(layer_count(copy), 0u);  // a placeholder until it takes the record

    take_document_into_view(views, 2);
    EXPECT_TRUE(views[2].holds_document);
    EXPECT_FALSE(views[0].holds_document);
    EXPECT_EQ(layer_count(views[2]), 1u);
    EXPECT_EQ(views[2].path, std::optional<std::string>("/tmp/a.orvane"));  // the path is the document's
    EXPECT_FALSE(views[0].path);
    // The windows' own fields stayed where they were.
    EXPECT_EQ(views[2].view_id, copy_id);
    EXPECT_EQ(views[2].zoom, 2.f);
    EXPECT_EQ(views[2].view_angle, 30.f);
    EXPECT_TRUE(views[2].flip);
    EXPECT_EQ(views[0].view_id, first_id);
    EXPECT_EQ(views[0].zoom, 0.5f);
    EXPECT_FALSE(views[0].flip);
    // A window of another document is never touched.
    EXPECT_TRUE(views[1].holds_document);
    EXPECT_EQ(views[1].session->name(), "other");

    take_document_into_view(views, 0);
    EXPECT_TRUE(views[0].holds_document);
    EXPECT_EQ(layer_count(views[0]), 1u);
    EXPECT_EQ(views[0].zoom, 0.5f);
    EXPECT_EQ(views[2].zoom, 2.f);
}

TEST(DocumentWindows, TakingIsANoOpForTheHolderAndPastTheList) {
    std::vector<DocView> views;
    views.push_back(view_named("a"));
    views.push_back(open_view_copy(views[0]));
    const DocumentSession* real = views[0].session.get();
    take_document_into_view(views, 0);
    take_document_into_view(views, 7);
    EXPECT_EQ(views[0].session.get(), real);
    EXPECT_TRUE(views[0].holds_document);
    EXPECT_FALSE(views[1].holds_document);
    // A copy whose holder is gone has nothing to take.
    std::vector<DocView> orphan;
    orphan.push_back(open_view_copy(views[0]));
    take_document_into_view(orphan, 0);
    EXPECT_FALSE(orphan[0].holds_document);
    EXPECT_EQ(document_holder_of(orphan, 0), std::nullopt);
}

TEST(DocumentWindows, PlaceholdersShowTheirHoldersNameSizeAndChangedMark) {
    std::vector<DocView> views;
    views.push_back(view_named("a", 8, 6));
    views.push_back(open_view_copy(views[0]));
    auto* real = dynamic_cast<CoreDocumentSession*>(views[0].session.get());
    ASSERT_TRUE(real);
    real->set_name("renamed");
    real->session().document.width = 20;
    real->session().document.height = 10;
    real->set_changed(true);
    copy_holder_names_and_sizes(views);
    EXPECT_EQ(views[1].session->name(), "renamed");
    EXPECT_EQ(views[1].doc_width(), 20u);
    EXPECT_EQ(views[1].doc_height(), 10u);
    EXPECT_FALSE(views[1].session->changed());  // the placeholder itself is never changed …
    EXPECT_EQ(document_window_title(views, 1), "renamed*");  // … its title is the document's
    EXPECT_EQ(document_window_title(views, 0), "renamed*");
    EXPECT_EQ(document_window_title(views, 5), "");
}

}  // namespace
}  // namespace orvane
