/*
 * Reads and writes notes in the settings map, with both directions going through
 * document_notes_key() so they agree on the key.
 */
#include "settings/document_notes.h"

#include "platform/system.h"

namespace orvane {

std::string document_notes_key(const std::string& path) { return platform::lossy_utf8(path); }

std::vector<Note> stored_document_notes(const Settings& settings, const std::string& path) {
    // Uses find() because the settings are const and a lookup must not add an entry.
    auto it = settings.notes.find(document_notes_key(path));
    return it == settings.notes.end() ? std::vector<Note>{} : it->second;
}

void store_document_notes(Settings& settings, const std::string& path, std::vector<Note> notes) {
    const std::string key = document_notes_key(path);
    if (notes.empty()) {
        settings.notes.erase(key);
    } else {
        settings.notes[key] = std::move(notes);
    }
}

}  // namespace orvane
