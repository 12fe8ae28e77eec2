#pragma once
// Labels for the toolkit built from document text (layer, document, channel, style names).
// The toolkit ends a label at a NUL byte and hides what follows "##", so such text could
// empty a label's ID or show only in part; here the ID comes from a stable id alone.
#include <string>
#include <string_view>

namespace orvane {

// The text as the toolkit shows it in full: a NUL byte becomes U+FFFD and a zero-width
// space parts every "##" (and follows a last '#'). The document keeps its own bytes.
std::string shown_label_text(std::string_view text);

// "shown text###id": the toolkit's ID comes from `id` alone (say "layer12"), never from
// the text.
std::string toolkit_label(std::string_view text, std::string_view id);

}  // namespace orvane
