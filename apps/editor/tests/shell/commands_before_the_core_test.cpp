// The command table is built at its first use. A command run before the core started (as
// in-process tests do) must not leave the families the core serves answering "not
// available" once it has started: the later ids still reach the document's runner.
#include <gtest/gtest.h>

#include <string>

#include "base/text/text_lookup.h"
#include "fresh_run.h"
#include "support/app_fixture.h"
#include "support/layers_tab.h"

namespace orvane {
namespace {

TEST(CommandsBeforeTheCore, AFamilyTheCoreServesReachesItsRunnerOnceTheCoreHasStarted) {
    // A process in which no command ran and the core never started.
    if (!test::in_fresh_run()) {
        test::expect_passes_in_fresh_run();
        return;
    }
    {
        App first = test::windowed_app();
        first.run_command(nullptr, "layer.smart_filter.clear");  // no document, no core yet
        EXPECT_TRUE(first.docs.documents.empty());
    }
    test::LayersTab t = test::layers_tab_with_three_layers();  // starts the core
    test::make_middle_smart(t, {"filter.blur.gaussian", "filter.noise.add"});
    const LayerId middle = t.session().document.layers[1].id;
    t.session().active_layer = middle;
    t.app().run_command(nullptr, "layer.smart_filter.toggle.1");
    const SmartObject& so = *t.session().document.find_layer(middle)->smart;
    EXPECT_TRUE(so.filters[0].enabled);
    EXPECT_FALSE(so.filters[1].enabled);
    EXPECT_EQ(t.session().history.undo_count(), 1u);
    EXPECT_EQ(t.app().messages.status, "");
    // An id of those families that nothing serves still says so.
    t.app().run_command(nullptr, "layer.smart.no_such_command");
    EXPECT_EQ(t.app().messages.status, translate(kNotAvailableText));
}

}  // namespace
}  // namespace orvane
