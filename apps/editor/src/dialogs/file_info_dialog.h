#pragma once
// File Info: the six descriptive fields of a document's information map (title, author,
// description, keywords, copyright notice and URL) edited together. OK writes them back
// without a history step: a field left blank (or only spaces) removes its key, any
// other text is stored exactly as typed; the document's other entries stay.
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "app/dialog.h"

namespace orvane {

struct FileInfoField {
    const char* key;
    const char* label;  // English; translated when drawn
    std::string value;
};

struct FileInfoState {
    uint64_t view = 0;  // the document, by view id
    std::string document_name;
    std::array<FileInfoField, 6> fields;
};

// The state for a document named `name` with information `info`: each field holds the
// map's value under its key, or nothing.
FileInfoState open_file_info_state(uint64_t view, std::string name, const std::map<std::string, std::string>& info);

class FileInfoDialog final : public Dialog {
public:
    explicit FileInfoDialog(FileInfoState state) : state_(std::move(state)) {}

    FileInfoState& state() { return state_; }

    std::string_view id() const override { return "file_info"; }
    // {key: value} of the six fields as edited.
    JsonValue snapshot_values() const override;
    std::string title() const override;
    DialogAnswer draw(App& app) override;
    void commit(App& app) override;

private:
    FileInfoState state_;
};

}  // namespace orvane
