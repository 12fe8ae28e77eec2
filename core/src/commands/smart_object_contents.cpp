/*
 * Changes smart objects by editing detached clones and handing them to a commit function, so a
 * failure on the way leaves the document as it was. The batch commands share one collector that
 * picks either the target or the whole tree, and the single-object commands start from the active
 * smart object or a layer id. Saving only writes a file, and linking builds on it.
 */
#include "commands/smart_object_contents.h"

#include <cmath>

#include "io/native/native_package.h"
#include "io/psd/psd_writer.h"
#include "io/raster_export.h"
#include "layers/smart_objects.h"
#include "model/document_open.h"

namespace orvane {
namespace {

CoreError no_linked() { return CoreError::message("no linked smart object"); }

// Lowers A to Z alone; other bytes, such as those of UTF-8 characters, pass through unchanged.
std::string lower_ascii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

// Rounded to the nearest integer, halves away from zero.
float round_away(double v) { return float(std::round(v)); }

}  // namespace

Result<SmartObjectBatch> collect_linked_smart_objects(const EditSession& session, bool all) {
    SmartObjectBatch batch;
    if (all) {
        // Clones are collected, so callers can alter the batch freely before it is committed.
        for (const LayerAtDepth& entry : session.document.collect_layers())
            if (entry.layer->smart && entry.layer->smart->link_path)
                batch.emplace_back(entry.layer->id, entry.layer->smart->clone());
        if (batch.empty()) return no_linked();
        return batch;
    }
    auto target = active_smart_object(session);
    if (!target) return std::move(target).error();
    // An embedded target is refused here, which lets the callers dereference link_path without
    // testing it again.
    if (!target->second.link_path) return no_linked();
    batch.push_back(std::move(target).value());
    return batch;
}

Status embed_linked_smart_objects(EditSession& session, bool all) {
    Result<SmartObjectBatch> batch = collect_linked_smart_objects(session, all);
    if (!batch) return std::move(batch).error();
    // Clears the link on the clones; the layers change only through the commit below.
    for (auto& [id, smart] : *batch) smart.link_path.reset();
    return commit_smart_objects_batch(session, std::move(batch).value(), all ? "Embed All Linked" : "Embed Linked");
}

Status update_modified_content(EditSession& session, bool all) {
    Result<SmartObjectBatch> batch = collect_linked_smart_objects(session, all);
    if (!batch) return std::move(batch).error();
    // Every file is read before anything is recorded.
    for (auto& [id, smart] : *batch) {
        Result<Document> opened = open_document_by_extension(std::filesystem::path(*smart.link_path));
        if (!opened) return std::move(opened).error();
        smart.document = std::move(opened).value();
    }
    return commit_smart_objects_batch(session, std::move(batch).value(),
                                      all ? "Update All Modified Content" : "Update Modified Content");
}

Status save_smart_object_contents(const EditSession& session, const std::filesystem::path& path) {
    auto target = active_smart_object(session);
    if (!target) return std::move(target).error();
    const Document& contents = target->second.document;
    // The lowered text serves the extension tests only, and the writers get the path as given. For
    // example, "Art.PSD" is tested as "art.psd" and goes to the PSD writer.
    const std::string name = lower_ascii(path.string());
    if (name.ends_with(".orvane")) return save_native_document(contents, path);
    if (name.ends_with(".psd") || name.ends_with(".psb")) return save_psd_document(contents, path);
    return export_document_default(contents, path);
}

Status convert_to_linked(EditSession& session, const std::filesystem::path& path) {
    // The file is written first, so a failed save returns before the object gets a link to it.
    ORVANE_TRY(save_smart_object_contents(session, path));
    auto target = active_smart_object(session);
    if (!target) return std::move(target).error();
    auto& [id, smart] = *target;
    smart.link_path = path.string();
    return commit_smart_object_change(session, id, std::move(smart), "Convert to Linked");
}

Status relink_or_replace_contents(EditSession& session, const std::filesystem::path& path, bool relink) {
    // The layer checks come before the file is opened, so a missing layer or a group costs no
    // read. Whether the layer holds a smart object is tested later, in
    // replace_smart_object_document.
    const Layer* layer = session.active_layer ? session.document.find_layer(*session.active_layer) : nullptr;
    if (!layer) return CoreError::message("no active layer");
    if (layer->is_group()) return CoreError::is_group(layer->id);
    const LayerId id = layer->id;
    Result<Document> opened = open_document_by_extension(path);
    if (!opened) return std::move(opened).error();
    if (relink) return replace_smart_object_document(session, id, std::move(opened).value(), path.string(), "Relink to File");
    return replace_smart_object_document(session, id, std::move(opened).value(), std::nullopt, "Replace Contents");
}

Status replace_smart_object_document(EditSession& session, LayerId layer_id, Document contents,
                                     std::optional<std::string> link, std::string label) {
    const Layer* layer = session.document.find_layer(layer_id);
    // A layer that no longer exists gives the same error as one without a smart object.
    if (!layer || !layer->smart) return CoreError::message("the layer is not a smart object");
    SmartObject smart = layer->smart->clone();
    smart.document = std::move(contents);
    // No link given means the present one is kept, so this function can set or change a link but
    // not remove it.
    if (link) smart.link_path = std::move(link);
    return commit_smart_object_change(session, layer_id, std::move(smart), std::move(label));
}

Status reset_smart_object_transform(EditSession& session) {
    auto target = active_smart_object(session);
    if (!target) return std::move(target).error();
    auto& [id, smart] = *target;
    const double w = double(smart.document.width), h = double(smart.document.height);
    double cx = 0.0, cy = 0.0;
    // The centre is the mean of the four corners, which also works for a rotated or skewed quad.
    for (const Point2f& p : smart.quad) {
        cx += double(p.x);
        cy += double(p.y);
    }
    cx /= 4.0;
    cy /= 4.0;
    // Rounding the corner can shift the centre by up to half a pixel. Contents of 50 × 30 around
    // (100.5, 60) start at 75.5, rounded to 76, and 45, so the quad runs from (76, 45) to (126,
    // 75).
    const float left = round_away(cx - 0.5 * w), top = round_away(cy - 0.5 * h);
    const float right = float(double(left) + w), bottom = float(double(top) + h);
    // Corners run from the top-left through top-right and bottom-right to bottom-left, the order
    // the placement quad uses too.
    smart.quad = Quad{Point2f{left, top}, Point2f{right, top}, Point2f{right, bottom}, Point2f{left, bottom}};
    return commit_smart_object_change(session, id, std::move(smart), "Reset Transform");
}

}  // namespace orvane
