#pragma once
// Asking the update server for a newer build: at start when the setting says so, and on
// Help › Updates. The check runs on its own thread and sends one message, which the
// frame's update step turns into a status, a message box or the offer.
#include <string>

namespace orvane {

class App;

// Test runs (scripted, settings not saved, or a settings folder given) never reach the
// network; a run that names its own update server does, unless it saves no settings
// (a windowless run).
bool is_update_test_run(const App& app);

// Starts a check unless one runs, a download or install runs, or an offer waits. In a
// test run a manual check reads ORVANE_UPDATE_MANIFEST instead, when it is set.
void start_update_check(App& app, bool manual);

}  // namespace orvane
