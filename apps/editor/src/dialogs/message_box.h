#pragma once
// The boxes titled with the program's name that the dialogs phase draws before any other
// dialog: the first queued message, and the progress of a file being opened or saved.
#include <string_view>

namespace orvane {

// The product's name, the title of these boxes and of the questions; never translated.
inline constexpr std::string_view kProductTitle = "Orvane";

// One message in #EBEBEB wrapping within 420 px, "OK" at the right below it. True when
// it was dismissed this frame: OK clicked, or Enter or Escape pressed. The keys count
// only from the box's second frame (`keys_count`): the Enter that ran a failing command
// would otherwise close its message in the frame that brought it up.
bool show_message_box(std::string_view text, bool keys_count = true);


// A spinner and the text; no button, and the keys do nothing.
void show_file_progress_dialog(std::string_view text);

}  // namespace orvane
