/*
 * Holds one list of named gradients for the whole process behind a mutex and hands out copies of
 * it or of its names. The functions that only read or edit the list call fill_if_needed once they
 * hold the lock, while the two that overwrite it set the filled flag themselves. Gradients given
 * by callers pass through gradient_normalized on the way in, so each stored entry has at least two
 * colour stops and two opacity stops. Name lists are interned in a second store with its own
 * mutex, taken only while the library's is held.
 */
#include "model/gradient_library.h"

#include <initializer_list>
#include <mutex>
#include <utility>

#include "model/gradient_record.h"

namespace orvane {
namespace {

// filled is kept apart from the list being empty: once the last gradient is removed, or an empty
// list replaces the library, it stays empty instead of being refilled with the built-in set.
struct Library {
    std::mutex lock;
    bool filled = false;
    std::vector<Gradient> gradients;
};

Library& library() {
    // A function-local static is built on the first call, under the language's own guard, so
    // threads racing to be first still get one object.
    static Library lib;
    return lib;
}

struct ChoiceCache {
    std::mutex lock;
    std::vector<OptionList> lists;
};

ChoiceCache& choice_cache() {
    static ChoiceCache cache;
    return cache;
}

// Call with the library's lock held.
void fill_if_needed(Library& lib) {
    // The test and the fill must happen under one hold of the lock, or two threads could both find
    // the flag unset and the later fill would discard edits made after the earlier one.
    if (lib.filled) return;
    lib.gradients = default_gradient_library();
    lib.filled = true;
}

Gradient evenly_spaced(const char* name, const char* group, std::initializer_list<Rgb> colors) {
    // The span views the initializer list's array, which lives until the call returns;
    // stops_from_colors copies the colours, so nothing refers to it afterwards. Both end opacities
    // are 1.
    return gradient_from_color_stops(name, group, stops_from_colors(std::span(colors.begin(), colors.size())), 1.f, 1.f);
}

}  // namespace

std::vector<GradientStop> stops_from_colors(std::span<const Rgb> colors) {
    std::vector<GradientStop> stops;
    stops.reserve(colors.size());
    // Three colours give a divisor of 2 and positions 0, 0.5 and 1. A single colour would give a
    // divisor of 0, so it is held at 1 and the stop lands at 0; an empty span never enters the
    // loop.
    const float denom = float(colors.size() > 2 ? colors.size() - 1 : 1);
    for (size_t k = 0; k < colors.size(); ++k) stops.push_back(GradientStop{float(k) / denom, 0.5f, 0, colors[k]});
    return stops;
}

// The order written here is the order of the indices remove_library_gradient takes and of the
// names in the option lists, so moving an entry changes both. Three basics, twelve presets and 37
// further gradients make up the set.
std::vector<Gradient> default_gradient_library() {
    std::vector<Gradient> out;
    for (int32_t i = 0; i < 3; ++i) out.push_back(builtin_basic_gradient(i));
    struct Two {
        const char* name;
        Rgb a, b;
    };
    // Names need not be unique: "Black, White" is also one of the basics, and "Blues" names a
    // preset here as well as a group below. Only the group tells the first pair apart.
    static const Two presets[] = {
        {"Black, White", {0, 0, 0}, {1, 1, 1}},
        {"White, Black", {1, 1, 1}, {0, 0, 0}},
        {"Blues", {0.05f, 0.2f, 0.6f}, {0.55f, 0.85f, 1}},
        {"Reds", {0.5f, 0.02f, 0.05f}, {1, 0.45f, 0.35f}},
        {"Greens", {0.02f, 0.35f, 0.12f}, {0.65f, 0.95f, 0.5f}},
        {"Purples", {0.3f, 0.05f, 0.45f}, {0.9f, 0.6f, 1}},
        {"Oranges", {0.75f, 0.25f, 0}, {1, 0.85f, 0.35f}},
        {"Sunset", {0.95f, 0.35f, 0.2f}, {0.3f, 0.1f, 0.5f}},
        {"Ocean", {0, 0.25f, 0.4f}, {0.3f, 0.9f, 0.85f}},
        {"Copper", {0.45f, 0.2f, 0.1f}, {0.95f, 0.7f, 0.5f}},
        {"Silver", {0.35f, 0.37f, 0.4f}, {0.92f, 0.93f, 0.95f}},
        {"Pastel", {1, 0.75f, 0.85f}, {0.7f, 0.85f, 1}},
    };
    for (const Two& p : presets) out.push_back(evenly_spaced(p.name, "Presets", {p.a, p.b}));

    out.push_back(evenly_spaced("Sky", "Blues", {{0.42f, 0.68f, 0.95f}, {0.85f, 0.94f, 1}}));
    out.push_back(evenly_spaced("Deep Sea", "Blues", {{0, 0.06f, 0.2f}, {0, 0.32f, 0.55f}, {0.2f, 0.7f, 0.85f}}));
    out.push_back(evenly_spaced("Azure", "Blues", {{0, 0.36f, 0.85f}, {0.35f, 0.8f, 1}}));
    out.push_back(evenly_spaced("Night", "Blues", {{0.02f, 0.03f, 0.12f}, {0.12f, 0.18f, 0.45f}}));
    out.push_back(evenly_spaced("Ice", "Blues", {{0.86f, 0.95f, 1}, {0.55f, 0.8f, 0.95f}, {0.9f, 0.98f, 1}}));
    out.push_back(evenly_spaced("Lavender", "Purples", {{0.72f, 0.62f, 0.95f}, {0.95f, 0.9f, 1}}));
    out.push_back(evenly_spaced("Violet", "Purples", {{0.25f, 0, 0.45f}, {0.62f, 0.25f, 0.9f}}));
    out.push_back(evenly_spaced("Twilight", "Purples", {{0.12f, 0.05f, 0.3f}, {0.55f, 0.2f, 0.55f}, {0.98f, 0.55f, 0.45f}}));
    out.push_back(evenly_spaced("Plum", "Purples", {{0.35f, 0.08f, 0.3f}, {0.75f, 0.45f, 0.7f}}));
    out.push_back(evenly_spaced("Blush", "Pinks", {{0.98f, 0.78f, 0.8f}, {1, 0.93f, 0.92f}}));
    out.push_back(evenly_spaced("Rose", "Pinks", {{0.85f, 0.2f, 0.45f}, {1, 0.65f, 0.75f}}));
    out.push_back(evenly_spaced("Bubblegum", "Pinks", {{1, 0.45f, 0.75f}, {0.7f, 0.55f, 1}}));
    out.push_back(evenly_spaced("Peach", "Pinks", {{1, 0.62f, 0.55f}, {1, 0.85f, 0.7f}}));
    out.push_back(evenly_spaced("Crimson", "Reds", {{0.45f, 0, 0.05f}, {0.85f, 0.08f, 0.15f}}));
    out.push_back(evenly_spaced("Fire", "Reds", {{0.6f, 0, 0}, {1, 0.35f, 0}, {1, 0.85f, 0.2f}}));
    out.push_back(evenly_spaced("Cherry", "Reds", {{0.7f, 0.02f, 0.15f}, {1, 0.4f, 0.45f}}));
    out.push_back(evenly_spaced("Wine", "Reds", {{0.25f, 0.02f, 0.08f}, {0.55f, 0.1f, 0.2f}}));
    out.push_back(evenly_spaced("Amber", "Oranges", {{0.85f, 0.45f, 0}, {1, 0.75f, 0.25f}}));
    out.push_back(evenly_spaced("Tangerine", "Oranges", {{1, 0.4f, 0.1f}, {1, 0.65f, 0.3f}}));
    out.push_back(evenly_spaced("Golden Hour", "Oranges", {{1, 0.55f, 0.2f}, {1, 0.82f, 0.5f}, {1, 0.95f, 0.8f}}));
    out.push_back(evenly_spaced("Desert", "Oranges", {{0.75f, 0.45f, 0.25f}, {0.95f, 0.8f, 0.6f}}));
    out.push_back(evenly_spaced("Mint", "Greens", {{0.6f, 0.95f, 0.8f}, {0.9f, 1, 0.95f}}));
    out.push_back(evenly_spaced("Forest", "Greens", {{0.02f, 0.2f, 0.08f}, {0.15f, 0.5f, 0.2f}}));
    out.push_back(evenly_spaced("Lime", "Greens", {{0.45f, 0.8f, 0.1f}, {0.85f, 1, 0.4f}}));
    out.push_back(evenly_spaced("Teal", "Greens", {{0, 0.35f, 0.38f}, {0.2f, 0.75f, 0.7f}}));
    out.push_back(evenly_spaced("Spring", "Greens", {{0.4f, 0.7f, 0.2f}, {0.85f, 0.95f, 0.5f}, {1, 0.95f, 0.7f}}));
    out.push_back(evenly_spaced("Coffee", "Browns", {{0.22f, 0.12f, 0.06f}, {0.55f, 0.36f, 0.22f}}));
    out.push_back(evenly_spaced("Caramel", "Browns", {{0.6f, 0.35f, 0.12f}, {0.9f, 0.7f, 0.45f}}));
    out.push_back(evenly_spaced("Wood", "Browns", {{0.38f, 0.2f, 0.1f}, {0.65f, 0.42f, 0.25f}, {0.45f, 0.26f, 0.13f}}));
    out.push_back(evenly_spaced("Sand", "Browns", {{0.8f, 0.68f, 0.5f}, {0.96f, 0.9f, 0.78f}}));
    out.push_back(evenly_spaced("Charcoal", "Grays", {{0.08f, 0.08f, 0.09f}, {0.35f, 0.36f, 0.38f}}));
    out.push_back(evenly_spaced("Steel", "Grays", {{0.3f, 0.34f, 0.38f}, {0.7f, 0.74f, 0.78f}, {0.38f, 0.42f, 0.46f}}));
    out.push_back(evenly_spaced("Fog", "Grays", {{0.6f, 0.62f, 0.65f}, {0.92f, 0.93f, 0.94f}}));
    // Four colours are spaced by a third: 0, 1/3, 2/3 and 1.
    out.push_back(evenly_spaced("Chrome", "Grays", {{0.95f, 0.95f, 0.97f}, {0.35f, 0.36f, 0.4f}, {0.85f, 0.86f, 0.9f}, {0.25f, 0.26f, 0.3f}}));
    out.push_back(evenly_spaced("Rainbow", "Spectrums", {{1, 0, 0}, {1, 0.6f, 0}, {1, 1, 0}, {0, 0.8f, 0.2f}, {0, 0.4f, 1}, {0.5f, 0, 0.8f}}));
    out.push_back(evenly_spaced("Aurora", "Spectrums", {{0.05f, 0.1f, 0.25f}, {0, 0.7f, 0.5f}, {0.4f, 1, 0.7f}, {0.5f, 0.3f, 0.8f}}));
    out.push_back(evenly_spaced("Candy", "Spectrums", {{1, 0.4f, 0.6f}, {1, 0.8f, 0.4f}, {0.5f, 0.85f, 1}}));
    return out;
}

std::vector<Gradient> gradient_library_snapshot() {
    Library& lib = library();
    std::lock_guard guard(lib.lock);
    fill_if_needed(lib);
    // The copy is complete before the guard lets go, so later edits to the library do not reach
    // it.
    return lib.gradients;
}

size_t append_library_gradients(std::vector<Gradient> gradients) {
    Library& lib = library();
    std::lock_guard guard(lib.lock);
    fill_if_needed(lib);
    for (const Gradient& g : gradients) lib.gradients.push_back(gradient_normalized(g));
    return gradients.size();
}

void remove_library_gradient(size_t index) {
    Library& lib = library();
    std::lock_guard guard(lib.lock);
    fill_if_needed(lib);
    // Later gradients move down by one, so an index taken from an earlier snapshot may name
    // another gradient after any edit in between.
    if (index < lib.gradients.size()) lib.gradients.erase(lib.gradients.begin() + std::ptrdiff_t(index));
}

void reset_gradient_library() {
    Library& lib = library();
    std::lock_guard guard(lib.lock);
    // fill_if_needed is not called first, since on an unused library it would build the same set
    // twice.
    lib.gradients = default_gradient_library();
    lib.filled = true;
}

void replace_library_gradients(std::vector<Gradient> gradients) {
    Library& lib = library();
    std::lock_guard guard(lib.lock);
    lib.gradients.clear();
    lib.gradients.reserve(gradients.size());
    for (const Gradient& g : gradients) lib.gradients.push_back(gradient_normalized(g));
    // Set even when the given list is empty, or the next reader would bring the built-in set back.
    lib.filled = true;
}

OptionList interned_gradient_choices(const std::vector<std::string>& leading) {
    Library& lib = library();
    // Library lock first, then the cache lock: never the other way round.
    std::lock_guard guard(lib.lock);
    fill_if_needed(lib);
    const size_t total = leading.size() + lib.gradients.size();
    // Reads the two lists as one without building it: with two leading entries, index 3 is the
    // name of library gradient 1. The reference is good only while the library's lock is held.
    auto entry = [&](size_t i) -> const std::string& {
        return i < leading.size() ? leading[i] : lib.gradients[i - leading.size()].name;
    };
    ChoiceCache& cache = choice_cache();
    std::lock_guard cache_guard(cache.lock);
    for (const OptionList& list : cache.lists) {
        // Equal lengths are needed before the comparison below, which indexes both lists up to
        // total.
        if (list->size() != total) continue;
        bool same = true;
        for (size_t i = 0; i < total && same; ++i) same = (*list)[i] == entry(i);
        if (same) return list;
    }
    std::vector<std::string> texts;
    texts.reserve(total);
    // The names are copied, so a list already handed out keeps its texts when the library changes.
    // Should the library return to the same names in the same order, the search above finds that
    // list again.
    for (size_t i = 0; i < total; ++i) texts.push_back(entry(i));
    OptionList made = make_option_list(std::move(texts));
    cache.lists.push_back(made);
    return made;
}

}  // namespace orvane
