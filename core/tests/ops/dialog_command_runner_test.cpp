// Which dialog commands have a row to run: the shell opens a command's dialog only then.
#include <gtest/gtest.h>

#include "ops/dialog_command_runner.h"

namespace orvane {
namespace {

TEST(DialogCommandRegistered, OnlyIdsWithAHandlerCount) {
    EXPECT_FALSE(dialog_command_registered("test.dialog.unregistered"));
    register_dialog_command("test.dialog.empty", DialogCommandHandler{});
    EXPECT_FALSE(dialog_command_registered("test.dialog.empty"));
    register_dialog_command("test.dialog.row", [](EditSession&, const ParamMap&, const ParamMap&) { return Status{}; });
    EXPECT_TRUE(dialog_command_registered("test.dialog.row"));
    EXPECT_FALSE(dialog_command_registered("test.dialog.ro"));  // whole ids only
}

}  // namespace
}  // namespace orvane
