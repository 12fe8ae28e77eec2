/*
 * Builds the ordered id list in one of two ways. An active group is flattened to its members, each
 * followed by its mask partner; otherwise the list starts from the active layer and its mask pair
 * and then grows through the link group. Both ways share the partner lookup, so a layer and its
 * linked mask enter together whichever of the two is met first.
 */
#include "layers/move_targets.h"

#include <algorithm>
#include <optional>

#include "model/document.h"
#include "model/edit_session.h"

namespace orvane {
namespace {

bool has_linked_mask(const Layer& layer) { return layer.mask && layer.mask->linked && layer.mask->layer; }

// The owner a mask layer moves with: one whose mask is linked and that is not a group.
std::optional<LayerId> moving_owner_of(const Document& doc, LayerId id) {
    const std::optional<LayerId> owner = doc.find_mask_owner(id);
    if (!owner) return std::nullopt;
    const Layer* layer = doc.find_layer(*owner);
    if (!layer || layer->is_group() || !has_linked_mask(*layer)) return std::nullopt;
    return owner;
}

// The layer's partner in a move: a mask layer's owner, else its own linked mask layer.
std::optional<LayerId> move_partner_of(const Document& doc, LayerId id) {
    if (std::optional<LayerId> owner = moving_owner_of(doc, id)) return owner;
    const Layer* layer = doc.find_layer(id);
    if (layer && has_linked_mask(*layer)) return layer->mask->layer->id;
    return std::nullopt;
}

// Groups are descended into but not listed themselves: [A, [B, C], D] gives A, B, C, D.
void collect_group_members(const LayerChildren& list, std::vector<LayerId>& out) {
    for (const Layer& layer : list) {
        if (const LayerChildren* kids = layer.children()) collect_group_members(*kids, out);
        else out.push_back(layer.id);
    }
}

// The other non-group layers of the tree sharing the layer's link group, in tree order.
std::vector<LayerId> linked_layer_ids(const Document& doc, LayerId id) {
    // Link 0 means unlinked, so it ends the search here; otherwise all unlinked layers would count
    // as linked with each other.
    const Layer* layer = doc.find_layer(id);
    std::vector<LayerId> linked;
    if (!layer || layer->props.link == 0) return linked;
    for (const LayerAtDepth& entry : doc.collect_layers())
        if (entry.layer->id != id && entry.layer->props.link == layer->props.link && !entry.layer->is_group())
            linked.push_back(entry.layer->id);
    return linked;
}

// An id already present keeps its earlier place in the list.
void append_once(std::vector<LayerId>& ids, LayerId id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

}  // namespace

Result<std::vector<LayerId>> resolve_move_targets(const EditSession& session) {
    Result<LayerId> active = session.active_layer_id();
    if (!active) return active.error();
    const Document& doc = session.document;
    const Layer& layer = *doc.find_layer(*active);

    std::vector<LayerId> targets;
    if (const LayerChildren* kids = layer.children()) {
        std::vector<LayerId> members;
        collect_group_members(*kids, members);
        for (LayerId member : members) {
            targets.push_back(member);
            if (std::optional<LayerId> partner = move_partner_of(doc, member)) targets.push_back(*partner);
        }
        // Also reached when the group holds nothing but empty groups.
        if (targets.empty()) return CoreError::message("the group is empty");
        return targets;
    }

    const std::optional<LayerId> owner = moving_owner_of(doc, *active);
    if (owner) targets.push_back(*owner);
    targets.push_back(*active);
    if (has_linked_mask(layer)) targets.push_back(layer.mask->layer->id);
    // A mask layer searches with its owner's link group. If A has the linked mask M and is linked
    // with B, whose linked mask is N, then A active and M active both give A, M, B, N.
    const LayerId link_source = doc.find_mask_owner(*active).value_or(*active);
    for (LayerId linked : linked_layer_ids(doc, link_source)) {
        append_once(targets, linked);
        if (std::optional<LayerId> partner = move_partner_of(doc, linked)) append_once(targets, *partner);
    }
    return targets;
}

}  // namespace orvane
