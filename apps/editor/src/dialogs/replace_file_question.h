#pragma once
// The question every save-kind file dialog asks before its answer replaces a file that
// exists: "<name> already exists. Do you want to replace it?" with Replace and Cancel,
// drawn over the file dialog, which stays open behind it. Scripted answers never ask.
#include <optional>
#include <string>
#include <string_view>

#include "base/json/json_value.h"

namespace orvane {

enum class ReplaceFileAnswer { Open, Replace, Cancel };

// Whether a save to `path` would replace an existing file (a link is followed to the
// file it names). A folder is not replaced: the save reports it.
bool save_would_replace_file(const std::string& path);

// The question's text for a file's name (shown as UTF-8, bytes that are not replaced).
std::string replace_file_question_text(std::string_view file_name);

// The question's window for this frame, titled "Orvane": Replace or Cancel as clicked
// (noted as the controls "file.replace" and "file.replace_cancel"); Escape cancels and
// Enter means nothing (keeping the file is the safe default).
ReplaceFileAnswer show_replace_file_question(std::string_view file_name);

// The state snapshot's record of an open question: {"question": text, "answers":
// ["Replace", "Cancel"]}; null without one.
JsonValue replace_file_question_snapshot(const std::optional<std::string>& path);

}  // namespace orvane
