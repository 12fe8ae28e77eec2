// Enter on the canvas: the tool's pending work is committed.
#include "app/app.h"
#include "tools/tool_commits.h"

namespace orvane {

void commit_pending_tool(App&) {}

}  // namespace orvane
