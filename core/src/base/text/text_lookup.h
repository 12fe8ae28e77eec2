#pragma once
// The interface language and the English-to-Vietnamese lookup of interface texts.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

enum class UiLanguage : unsigned char { English = 0, Vietnamese = 1 };

// "vi…" → Vietnamese, "en…" → English (ASCII case ignored, the rest of the code too).
std::optional<UiLanguage> parse_language_code(std::string_view code);
// Sets the process-wide language; false (and no change) for an unknown code.
bool set_ui_language(std::string_view code);
void set_ui_language(UiLanguage language);
UiLanguage ui_language();
bool is_vietnamese_ui();

// The Vietnamese text of an English key when `vietnamese` is set and the key exists.
std::string translate_text(std::string_view text, bool vietnamese);
// translate_text, and for a text that is a key with its "{}" filled in (a message with a
// number or a name in it), the key's translation filled with the same values in order.
std::string translate_filled_text(std::string_view text, bool vietnamese);
// translate_text with the current language.
std::string translate(std::string_view text);
// For history names made of a verb and an object ("Add …", "Paint …", "Fade …",
// "New … Layer", "Modify … Layer") and for an operation's menu title used without its "…".
std::string translate_composite_name(std::string_view text);
// translate_filled_text with the current language (a layer's name in a reader's warning
// kept as it is).
std::string translate_filled(std::string_view text);
// Whether the whole text is an English key of the table.
bool is_text_key(std::string_view text);
// How many times the lookup map has been built in this process: 0 before the first
// lookup, 1 for ever after (threads that look up together still build it once).
size_t text_map_builds();

// Literal replacement of every occurrence of a placeholder: translated texts are
// never used as format strings.
std::string replace_placeholder(std::string text, std::string_view placeholder, std::string_view value);

// Upper-cases the first character with the full Unicode mapping ("ß" → "SS").
std::string capitalize_first(std::string_view text);
// Every character by its upper-case mapping, those that expand included (ß becomes SS);
// ill-formed bytes as U+FFFD.
std::string uppercase_text(std::string_view text);

}  // namespace orvane
