#pragma once
// What the updater does as the program starts: clears away what an earlier update set
// aside (not in the run an update just started) and checks for a newer build when the
// setting asks for it. Test runs do neither.
namespace orvane {

class App;

void start_update_work_at_launch(App& app, bool after_update);

}  // namespace orvane
