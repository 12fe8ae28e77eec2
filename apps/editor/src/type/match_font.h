#pragma once
// Match Font: the text inside a selection read by the system's text recognition, then
// the installed families ranked by how closely their rendering of that text covers the
// same ink. The reading runs on the file worker; the frame takes its answer.
#include <cstdint>
#include <string>
#include <vector>

#include "app/type_edit.h"
#include "base/result.h"

namespace orvane {

inline constexpr const char* kNoTextFoundText = "No text found in the selection";
// The status line while the selection's text is read.
inline constexpr const char* kReadingText = "Reading the text\u2026";

// A picture of the selection, 8-bit RGBA straight alpha, rows top to bottom; `rect` is
// where it lies in the document.
struct MatchFontPicture {
    std::vector<uint8_t> rgba;
    Rect rect;
    bool vietnamese = false;  // the interface's language: read with the Vietnamese data too
};

// The text read in the picture with its ink box (document pixels) and the 8 families
// whose rendering of it is closest to its ink, best first (equal scores in the families'
// order). An empty text when nothing was read.
Result<MatchFontResult> match_font_by_ocr(const MatchFontPicture& picture, const std::vector<std::string>& families);

// "type.match_font": reads the active document's selection (a job on the file worker);
// the status explains a missing selection. Nothing while a job runs.
void start_match_font(App& app);
// Takes the job's answer when it is there (with `wait`, waits for it): opens the Match
// Font dialog on the text read, or says "No text found in the selection".
void receive_match_font_text(App& app, bool wait);

}  // namespace orvane
