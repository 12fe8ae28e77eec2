/*
 * Keeps one optional style in a function-local slot, built on a thread's first use, which the
 * functions below set, copy out, test and reset.
 */
#include "layers/layer_style_clipboard.h"

#include <utility>

namespace orvane {
namespace {

std::optional<LayerStyle>& slot() {
    thread_local std::optional<LayerStyle> held;
    return held;
}

}  // namespace

void set_style_clipboard(LayerStyle style) { slot() = std::move(style); }

std::optional<LayerStyle> get_style_clipboard() { return slot(); }

bool style_clipboard_has_style() { return slot().has_value(); }

void clear_style_clipboard() { slot().reset(); }

}  // namespace orvane
