/*
 * Opens the listed images, merges them into one document and puts that in place of the session's.
 * The report is collected from the merged document before it is handed over. A bad path, a failed
 * open or a failed merge returns early and leaves the session as it was.
 */
#include "driver/panorama_calls.h"

#include <string>
#include <utility>
#include <vector>

#include "image/panorama_assembly.h"
#include "model/document_open.h"

namespace orvane::driver {

Status panorama_call(EditSession& session, const JsonValue& step, JsonValue::Object& output) {
    const JsonValue* paths = step.find("paths");
    if (!paths || paths->kind() != JsonValue::Kind::Array) return CoreError::message("paths must be a list of files");
    std::vector<Document> docs;
    for (const JsonValue& p : paths->as_array()) {
        if (p.kind() != JsonValue::Kind::String) return CoreError::message("paths must be a list of files");
        Result<Document> doc = open_document_by_extension(p.as_string());
        ORVANE_TRY(doc);
        docs.push_back(std::move(*doc));
    }
    // Pointers are taken only once docs is complete, because a growing vector moves its elements
    // and would leave earlier pointers dangling.
    std::vector<const Document*> refs;
    for (const Document& d : docs) refs.push_back(&d);
    const JsonValue* blend = step.find("blend");
    // Only a boolean false turns blending off; a missing key or the number 0 leaves it on.
    Result<Document> made = merge_documents_with_masks(refs, !blend || blend->kind() != JsonValue::Kind::Bool || blend->as_bool());
    ORVANE_TRY(made);
    JsonValue::Array placed;
    for (const Layer& layer : made->layers) {
        const Rect r = layer.tiles()->alpha_bounds().value_or(Rect{});
        placed.push_back(JsonValue::array({JsonValue::number(JsonNumber::from_i64(r.x)),
                                           JsonValue::number(JsonNumber::from_i64(r.y))}));
    }
    output.emplace_back("name", JsonValue::string(made->name));
    output.emplace_back("size", JsonValue::array({JsonValue::number(JsonNumber::from_u64(made->width)),
                                                  JsonValue::number(JsonNumber::from_u64(made->height))}));
    output.emplace_back("placed", JsonValue::array(std::move(placed)));
    // Comes last because the move empties made. The old session's undo history is replaced along
    // with its document.
    session = EditSession(std::move(*made));
    return {};
}

}  // namespace orvane::driver
