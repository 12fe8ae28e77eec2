#pragma once
// The update manifests the updater's tests hand the program through ORVANE_UPDATE_MANIFEST.
#include <string>

#include "update/update_server.h"

namespace orvane::test {

// A manifest offering `build` for this machine, with `notes` as its English release note.
inline std::string manifest_of(int build, const std::string& notes = "Faster brushes.") {
    const std::string url = "https://" + std::string(kUpdateServerHost) + "/software/orvane/orvane-" +
                            std::to_string(build) + ".zip";
    return R"({"version":"0.2.0","build":)" + std::to_string(build) + R"(,"notes_en":")" + notes + R"(",)" +
           R"("linux":{"url":")" + url + R"(","size":10,"sha256":")" + std::string(64, 'a') + R"("}})";
}

// A release note of 17,000 characters with no space: every character is a glyph, four
// vertices each, 68,000 in one window's list, past what 16-bit draw indices can name.
inline std::string long_release_note() {
    std::string note;
    while (note.size() < 17000) note += "Faster-brushes,steadier-strokes;";
    note.resize(17000);
    return note;
}

}  // namespace orvane::test
