#pragma once
// The stack a painter edits, over a background of a test's own: a copy layer with the drop
// shadow the Layer Style dialog offers first, under a Levels adjustment layer that changes
// the picture. For the tests of first pictures that must composite the style and the Levels.
#include <gtest/gtest.h>

#include <utility>

#include "commands/document_commands.h"
#include "model/document.h"
#include "model/edit_session.h"
#include "model/layer_style.h"

namespace orvane::test {

// `doc` (its background alone) with `copy` put over it with a drop shadow of size 10, and
// "Levels 1" (input black 20, gamma 1.4) over both: the copy is layer 1, the Levels layer 2.
inline Document shadowed_copy_under_levels(Document doc, Layer copy) {
    LayerStyle style;
    style.drop_shadow = Shadow{};
    style.drop_shadow->size = 10.f;
    copy.style = style;
    EXPECT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 1}, std::move(copy)).ok());
    EditSession session(std::move(doc));
    session.active_layer = session.document.layers[1].id;
    EXPECT_EQ(run_document_command(session, "layer.adjust.levels", {}).kind, CommandOutcome::Kind::Done);
    Document out = std::move(session.document);
    out.layers[2].adjustment->params["in_black"] = 20.f;
    out.layers[2].adjustment->params["gamma"] = 1.4f;
    return out;
}

}  // namespace orvane::test
