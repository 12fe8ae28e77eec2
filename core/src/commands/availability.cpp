/*
 * Decides which menu entries can be used by setting a flag on the items of a menu tree. An item
 * becomes available when the given registry query knows its id or when the id is in a fixed table
 * of extra ids. The walk goes through submenus and changes nothing but the flags, so it has to run
 * on menus that are already built.
 */
#include "commands/availability.h"

#include <algorithm>
#include <array>

namespace orvane {
namespace {

// Commands that the editing session runs itself (clipboard, masks, alignment,
// adjustment layers, …), so no operation registry lists them.
constexpr std::array<std::string_view, 85> kExtraAvailableIds = {
    "edit.cut", "edit.copy", "edit.copy_merged", "edit.paste", "edit.paste_in_place", "edit.toggle_last_state",
    "image.reveal_all", "image.mode.grayscale", "select.grow", "select.similar", "layer.new.from_background",
    "layer.arrange.reverse", "layer.align.top", "layer.align.vcenter", "layer.align.bottom", "layer.align.left",
    "layer.align.hcenter", "layer.align.right", "layer.mask.reveal_all", "layer.mask.hide_all",
    "layer.mask.reveal_selection", "layer.mask.hide_selection", "layer.mask.from_transparency", "layer.mask.delete",
    "layer.mask.apply", "layer.mask.disable", "layer.mask.unlink", "layer.distribute.top",
    "layer.distribute.vcenter", "layer.distribute.bottom", "layer.distribute.left", "layer.distribute.hcenter",
    "layer.distribute.right", "layer.clipping_mask", "edit.paste_into", "edit.paste_outside",
    "edit.transform.again", "select.all_layers", "select.deselect_layers", "layer.rasterize.type",
    "layer.rasterize.layer", "layer.rasterize.all", "type.rasterize", "layer.quick_export_png", "layer.export_as",
    "layer.style.copy", "layer.style.paste", "layer.style.clear", "layer.adjust.brightness_contrast",
    "layer.adjust.levels", "layer.adjust.curves", "layer.adjust.exposure", "layer.adjust.vibrance",
    "layer.adjust.hue_saturation", "layer.adjust.color_balance", "layer.adjust.black_white",
    "layer.adjust.photo_filter", "layer.adjust.channel_mixer", "layer.adjust.invert", "layer.adjust.posterize",
    "layer.adjust.threshold", "layer.adjust.gradient_map", "layer.adjust.selective_color",
    "layer.adjust.color_lookup", "select.quick_mask", "select.save", "select.load", "edit.content_aware_fill",
    "select.sky", "select.subject", "layer.vector_mask.reveal_all", "layer.vector_mask.hide_all",
    "layer.vector_mask.current_path", "layer.vector_mask.delete", "layer.rasterize.vector_mask",
    "edit.purge.clipboard", "layer.fill.solid", "layer.rasterize.layer_style", "layer.matting.remove_black",
    "layer.matting.remove_white", "layer.matting.decontaminate", "image.mode.8bit", "image.mode.16bit",
    "image.mode.32bit", "file.close_others",
};

}  // namespace

// Being in this table makes an item usable in the menus but does not settle who runs it:
// "select.save" and "layer.export_as" are also among the application's own ids.
std::span<const std::string_view> extra_available_ids() { return kExtraAvailableIds; }

bool is_extra_available_id(std::string_view id) {
    return std::find(kExtraAvailableIds.begin(), kExtraAvailableIds.end(), id) != kExtraAvailableIds.end();
}

void mark_available_items(std::vector<MenuEntry>& entries, RegistryQuery registry_has) {
    for (MenuEntry& entry : entries) {
        if (MenuItem* item = entry.item()) {
            // An item that comes in available stays so without a lookup, so code that builds an
            // item in need of the check must build it unavailable.
            if (item->available) continue;
            // A null query is allowed and leaves the extra table as the sole source. The registry
            // is asked first, so the linear search runs just for ids it lacks.
            if ((registry_has != nullptr && registry_has(item->id)) || is_extra_available_id(item->id))
                item->available = true;
        } else if (Submenu* sub = entry.submenu()) {
            // A submenu has no flag of its own; its items are marked at every depth with the same
            // query. Separators fall through both tests.
            mark_available_items(sub->entries, registry_has);
        }
    }
}

}  // namespace orvane
