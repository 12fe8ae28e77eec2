#pragma once
// The toolkit's own timers, for the window loop that sleeps while nothing changes: a text
// field's caret blinks, a held key repeats, a held button repeats its click.
namespace orvane {

class App;

// Asks for the frame at which the next of them shows a change.
void want_toolkit_timer_frames(App& app);

}  // namespace orvane
