#pragma once
// What a document view needs of its editing session. The view talks to its session
// only through this seam; the session over the core's document model plugs in here.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "commands/command_outcome.h"
#include "model/param_map.h"

namespace orvane {

class Document;

// A copy of the document taken for a save job: what the job writes, however the
// document changes afterwards.
struct DocumentCopy {
    std::string name;
    uint32_t width = 0;
    uint32_t height = 0;
    std::any payload;  // the session's own copy of its document
};

class DocumentSession {
public:
    virtual ~DocumentSession() = default;

    virtual std::string name() const = 0;
    virtual void set_name(std::string name) = 0;
    virtual uint32_t width() const = 0;
    virtual uint32_t height() const = 0;

    // The changed (unsaved) flag.
    virtual bool changed() const = 0;
    virtual void set_changed(bool changed) = 0;
    // Grows with every edit and never goes back; a save compares it with the value at
    // the time its copy was taken.
    virtual uint64_t edit_count() const = 0;

    virtual bool has_selection() const { return false; }
    virtual bool has_guides() const { return false; }
    virtual bool has_channels() const { return false; }
    virtual size_t undo_count() const { return 0; }
    virtual size_t redo_count() const { return 0; }
    virtual size_t root_layer_count() const { return 1; }
    // What the active layer and the session's memory say of a command: 1 enabled,
    // 0 disabled, 2 no decision (the general rules apply).
    virtual uint8_t layer_command_verdict(std::string_view id) const { return 2; }

    // The document itself when the session holds one of the core's (the display reads it).
    virtual const Document* document() const { return nullptr; }

    virtual CommandOutcome run_command(std::string_view id) { return {CommandOutcome::Kind::Unknown, {}}; }
    // An operation with its parameter map on the active layer: Done, Error, or Unknown for
    // an id the operation registry does not describe.
    virtual CommandOutcome run_operation(std::string_view op_id, const ParamMap& params) {
        return {CommandOutcome::Kind::Unknown, {}};
    }
    // The live preview of an open operation dialog: the operation with these parameters
    // shown on the active layer without a history step (Done or Error; Unknown where the
    // session cannot preview). Each call starts again from the pixels of before the
    // first one; end_operation_preview puts those pixels back exactly.
    virtual CommandOutcome preview_operation(std::string_view op_id, const ParamMap& params) {
        return {CommandOutcome::Kind::Unknown, {}};
    }
    virtual void end_operation_preview() {}

    virtual DocumentCopy copy_for_save() const = 0;
    // A new session over a copy of the document under another name.
    virtual std::unique_ptr<DocumentSession> duplicate(std::string new_name) const = 0;
};

}  // namespace orvane
