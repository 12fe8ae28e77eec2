#pragma once
// The text the Character, Paragraph and Glyphs panels show and edit: the running type
// edit's, else the active type layer's (a mask standing for its owner), else one made
// from the type tool's options.
#include "model/text_meta.h"

namespace orvane {

class App;

TextMeta current_text_meta(const App& app);

}  // namespace orvane
