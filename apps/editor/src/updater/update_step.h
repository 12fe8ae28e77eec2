#pragma once
// The frame's update step: the running updater thread's one message becomes the status,
// a message box, the offer (and its dialog), the install thread or the program's end;
// and, in a build just installed, its word to the old one that it came up.
namespace orvane {

class App;
namespace platform {
class ShellHost;
}

void take_update_message(App& app, platform::ShellHost* gui);

// Takes the token given with --after-update (once) and writes its marker.
void confirm_after_update(App& app);

}  // namespace orvane
