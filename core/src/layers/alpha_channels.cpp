/*
 * Edits a document's alpha channels, moves masks between channels and the selection, and switches
 * quick mask mode on and off. Channel edits copy the whole list, change the copy and hand it to
 * the session as one step, so a refused edit leaves the document as it was. Quick mask turns the
 * selection into a temporary layer and back; QuickMaskSession carries what leaving needs to know
 * about the state before entering.
 */
#include "layers/alpha_channels.h"

#include <memory>
#include <utility>

#include "layers/blank_text.h"
#include "model/undo_steps_document.h"
#include "pixels/mask_layer_tiles.h"
#include "selection/mask_shapes.h"

namespace orvane {
namespace {

const CoreError& no_such_channel() {
    static const CoreError error = CoreError::message("no such channel");
    return error;
}

// A blank name becomes "Alpha" and the channel count plus one: with two channels present, the next
// is "Alpha 3".
std::string channel_name(const std::string& name, size_t existing) {
    return is_blank_text(name) ? "Alpha " + std::to_string(existing + 1) : name;
}

Rect canvas_of(const Document& doc) { return Rect{0, 0, int32_t(doc.width), int32_t(doc.height)}; }

Status commit_channels(EditSession& session, std::vector<AlphaChannel> channels, std::string label) {
    return session.execute(std::make_unique<ChannelsStep>(std::move(label), std::move(channels)));
}

// The sum of every value, in double: a float sum stops growing near 1.7e7.
double sum_of(const MaskTiles& mask) {
    double sum = 0.0;
    for (const TileCoord& c : mask.sorted_coords()) {
        const float* values = mask.tile(c.tx, c.ty);
        for (size_t i = 0; i < kMaskTileFloats; ++i) sum += double(values[i]);
    }
    return sum;
}

Status enter_quick_mask(EditSession& session) {
    Document& doc = session.document;
    const Rect canvas = canvas_of(doc);
    // Must come before active_layer is replaced below, as this is the record of which layer to
    // return to. It also notes whether there was a selection at all.
    session.tool_state<QuickMaskSession>() = QuickMaskSession{session.active_layer, !doc.selection};
    // No selection means that everything can be edited, so it enters as a mask covering the whole
    // canvas.
    const MaskTiles source = doc.selection ? *doc.selection : mask_from_rect(canvas);
    Layer layer = doc.new_raster_layer("Quick Mask");
    layer.content = mask_layer_tiles_from_selection(source, 1.f, 0.f, canvas);
    // Taken now because the layer is moved into the step on the next line.
    const LayerId id = layer.id;
    ORVANE_TRY(session.execute(std::make_unique<QuickMaskStep>("Quick Mask", std::move(layer), std::nullopt)));
    session.active_layer = id;
    return {};
}

Status leave_quick_mask(EditSession& session) {
    Document& doc = session.document;
    std::optional<MaskTiles> selection = selection_from_mask_layer_tiles(*doc.quick_mask->tiles(), canvas_of(doc));
    std::optional<QuickMaskSession>& remembered = session.tool_state<QuickMaskSession>();
    const bool without_selection = remembered && remembered->entered_without_selection;
    // Entering without a selection produced a full mask. If it is still full, the selection goes
    // back to none instead of becoming "everything selected". A full mask sums to one per pixel,
    // so on a 100 × 50 canvas the sum must exceed 4999.999; the margin absorbs rounding.
    if (selection && without_selection && sum_of(*selection) > double(doc.width) * double(doc.height) - 0.001)
        selection.reset();
    ORVANE_TRY(session.execute(std::make_unique<QuickMaskStep>("Exit Quick Mask", std::nullopt, std::move(selection))));
    // Copied out first: remembered refers to the stored tool state, which the next line clears.
    const std::optional<LayerId> before = remembered ? remembered->active_before : std::nullopt;
    remembered.reset();
    // The earlier layer may have been removed in the meantime; the last layer in the list then
    // takes over, or none if the list is empty.
    if (before && doc.find_layer(*before) != nullptr) {
        session.active_layer = before;
    } else if (!doc.layers.empty()) {
        session.active_layer = doc.layers.back().id;
    } else {
        session.active_layer.reset();
    }
    return {};
}

}  // namespace

std::vector<AlphaChannel> clone_channel_list(const std::vector<AlphaChannel>& channels) { return channels; }

Status new_alpha_channel(EditSession& session, const std::string& name) {
    std::vector<AlphaChannel> channels = clone_channel_list(session.document.channels);
    channels.push_back(AlphaChannel{channel_name(name, channels.size()), MaskTiles{}});
    return commit_channels(session, std::move(channels), "New Channel");
}

Status delete_alpha_channel(EditSession& session, size_t index) {
    std::vector<AlphaChannel> channels = clone_channel_list(session.document.channels);
    if (index >= channels.size()) return no_such_channel();
    channels.erase(channels.begin() + std::ptrdiff_t(index));
    return commit_channels(session, std::move(channels), "Delete Channel");
}

Status load_channel_as_selection(EditSession& session, size_t index, SelectionMode mode, bool invert) {
    const Document& doc = session.document;
    if (index >= doc.channels.size()) return no_such_channel();
    MaskTiles channel = doc.channels[index].mask;
    // Inverting subtracts the channel from a full-canvas mask, so the result never reaches outside
    // the canvas.
    if (invert) channel = combine_masks(mask_from_rect(canvas_of(doc)), channel, SelectionMode::Subtract);
    // Stands as the result for a plain replace, and for Add or Intersect when there is no
    // selection to combine with.
    MaskTiles result = channel;
    if (mode == SelectionMode::Add || mode == SelectionMode::Intersect) {
        if (doc.selection) result = combine_masks(*doc.selection, channel, mode);
    } else if (mode == SelectionMode::Subtract) {
        // With nothing selected, Subtract starts from the whole canvas, so the outcome is
        // everything but the channel.
        const MaskTiles current = doc.selection ? *doc.selection : mask_from_rect(canvas_of(doc));
        result = combine_masks(current, channel, SelectionMode::Subtract);
    }
    // An empty mask is stored as no selection, not as a selection that holds nothing.
    if (result.empty()) return session.set_selection(std::nullopt);
    return session.set_selection(std::move(result));
}

Status save_selection_to_channel(EditSession& session, const std::string& name) {
    if (!session.document.selection) return CoreError::message("nothing selected");
    std::vector<AlphaChannel> channels = clone_channel_list(session.document.channels);
    channels.push_back(AlphaChannel{channel_name(name, channels.size()), *session.document.selection});
    return commit_channels(session, std::move(channels), "Save Selection");
}

Status save_selection_into_channel(EditSession& session, size_t index, SelectionMode mode) {
    if (!session.document.selection) return CoreError::message("nothing selected");
    std::vector<AlphaChannel> channels = clone_channel_list(session.document.channels);
    if (index >= channels.size()) return no_such_channel();
    const MaskTiles& selection = *session.document.selection;
    MaskTiles& pixels = channels[index].mask;
    const bool combines =
        mode == SelectionMode::Add || mode == SelectionMode::Subtract || mode == SelectionMode::Intersect;
    // The channel is the left operand, so Subtract takes the selection out of the channel. Any
    // mode other than these three overwrites it.
    pixels = combines ? combine_masks(pixels, selection, mode) : selection;
    return commit_channels(session, std::move(channels), "Save Selection");
}

Status toggle_quick_mask(EditSession& session) {
    // The document, not the tool state, decides the direction, so leaving has to work even when
    // nothing was remembered.
    return session.document.quick_mask ? leave_quick_mask(session) : enter_quick_mask(session);
}

}  // namespace orvane
