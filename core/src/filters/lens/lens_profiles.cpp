/*
 * Lists makers, cameras and fitting lenses in name order, and finds the database camera or lens
 * that a given name means. The lists are ordered by lower-cased keys; matching compares normalised
 * names for cameras and sets of words for lenses. Lens matching runs over the result of
 * compatible_lenses, so it sees only lenses listed for that camera, and the list order settles
 * ties. Cameras and lenses come back as places in the database passed in.
 */
#include "filters/lens/lens_profiles.h"

#include <algorithm>
#include <numeric>

#include "base/text/unicode_lower.h"
#include "base/utf8.h"
#include "filters/lens/lens_settings.h"

namespace orvane {

namespace {

// The text split at Unicode white space, empty pieces dropped.
std::vector<std::string> split_white_space(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    while (!text.empty()) {
        char32_t cp = 0;
        const size_t n = decode_utf8_lossy(text, cp);
        if (is_unicode_white_space(cp)) {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word.append(text.substr(0, n));
        }
        text.remove_prefix(n);
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) {
        if (!out.empty()) out.push_back(' ');
        out += w;
    }
    return out;
}

// The places sorted stably by their lower-cased keys (byte order, a prefix first).
template <class KeyOf>
void sort_by_lowered(std::vector<size_t>& places, KeyOf key_of) {
    // Each key is lower-cased once here instead of at every comparison. Equal keys keep the order
    // the places came in.
    std::vector<std::pair<std::string, size_t>> keyed;
    keyed.reserve(places.size());
    for (size_t p : places) keyed.emplace_back(unicode_lowercase(key_of(p)), p);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < places.size(); ++i) places[i] = keyed[i].second;
}

std::string lens_display_name(const LensDatabase& db, size_t lens) {
    return format_maker_model_name(db.lenses[lens].maker, db.lenses[lens].model);
}

// The key a model is compared by: the normalised model less a leading copy of the
// normalised maker, trimmed (normalised text has single blanks only).
std::string model_key(std::string_view model, std::string_view maker) {
    // One side may repeat the maker in the model and the other not; with the maker acme, both acme
    // x1 and x1 give x1.
    if (model.starts_with(maker)) model.remove_prefix(maker.size());
    while (!model.empty() && model.front() == ' ') model.remove_prefix(1);
    while (!model.empty() && model.back() == ' ') model.remove_suffix(1);
    return std::string(model);
}

bool contains(const std::vector<std::string>& words, const std::string& w) {
    return std::find(words.begin(), words.end(), w) != words.end();
}

}  // namespace

std::string normalize_lens_name(std::string_view text) { return joined(split_white_space(unicode_lowercase(text))); }

std::vector<std::string> tokenize_lens_name(std::string_view text) {
    const std::string lower = unicode_lowercase(text);
    std::string spaced;
    spaced.reserve(lower.size() + 8);
    std::string_view rest = lower;
    char32_t previous = ' ';
    while (!rest.empty()) {
        char32_t cp = 0;
        const size_t n = decode_utf8_lossy(rest, cp);
        // A digit right after a letter starts a new word, but a letter after a digit does not:
        // Zoom18-55mm (II) gives zoom, 18-55mm and ii.
        if (cp >= '0' && cp <= '9' && is_unicode_alphabetic(previous)) spaced.push_back(' ');
        if (cp == '(' || cp == ')' || cp == ',' || cp == '[' || cp == ']')
            spaced.push_back(' ');
        else
            spaced.append(rest.substr(0, n));
        previous = cp;
        rest.remove_prefix(n);
    }
    return split_white_space(spaced);
}

std::string format_maker_model_name(std::string_view maker, std::string_view model) {
    // A model that already starts with its maker, in any letter case, is returned as it is, so the
    // maker is not shown twice.
    if (unicode_lowercase(model).starts_with(unicode_lowercase(maker))) return std::string(model);
    std::string out(maker);
    out.push_back(' ');
    out += model;
    return out;
}

std::vector<std::string> camera_makers(const LensDatabase& db) {
    std::vector<size_t> places(db.cameras.size());
    std::iota(places.begin(), places.end(), size_t(0));
    sort_by_lowered(places, [&](size_t i) { return db.cameras[i].maker; });
    std::vector<std::string> out;
    for (size_t p : places) {
        const std::string& maker = db.cameras[p].maker;
        // Sorting has put spellings that differ only in ASCII letter case side by side, so
        // comparing with the last one is enough; the spelling stored first is kept.
        if (out.empty() || !ascii_case_equal(out.back(), maker)) out.push_back(maker);
    }
    return out;
}

std::vector<size_t> cameras_of_maker_sorted(const LensDatabase& db, std::string_view maker) {
    std::vector<size_t> places;
    for (size_t i = 0; i < db.cameras.size(); ++i)
        if (camera_maker_equals(db, i, maker)) places.push_back(i);
    sort_by_lowered(places, [&](size_t i) { return db.cameras[i].model; });
    return places;
}

std::vector<size_t> compatible_lenses(const LensDatabase& db, std::optional<size_t> camera) {
    // A place beyond the list is treated like no camera.
    const LensCamera* body = camera && *camera < db.cameras.size() ? &db.cameras[*camera] : nullptr;
    std::vector<std::string> mounts;
    if (body) {
        // The body's own mount comes first, then those of the first compat entry for it; a later
        // entry for the same mount is not read.
        mounts.push_back(body->mount);
        for (const MountCompat& c : db.compat)
            if (c.mount == body->mount) {
                mounts.insert(mounts.end(), c.compatible.begin(), c.compatible.end());
                break;
            }
    }
    std::vector<size_t> places;
    for (size_t i = 0; i < db.lenses.size(); ++i)
        if (lens_fits_camera(db, i, body ? std::optional<LensCamera>(*body) : std::nullopt, mounts))
            places.push_back(i);
    sort_by_lowered(places, [&](size_t i) { return lens_display_name(db, i); });
    return places;
}

std::vector<size_t> lenses_for_camera(const LensDatabase& db, std::optional<size_t> camera,
                                      std::string_view maker) {
    // A camera outweighs the maker; with neither, the request goes on as one without a camera.
    if (camera || maker.empty()) return compatible_lenses(db, camera);
    std::vector<std::pair<std::string, size_t>> keyed;
    // Two bodies of one maker can take the same lens, so repeats are collected here and removed
    // below.
    for (size_t c : cameras_of_maker_sorted(db, maker))
        for (size_t l : compatible_lenses(db, c)) keyed.emplace_back(unicode_lowercase(lens_display_name(db, l)), l);
    // By (name, place): two calibrations of one name stay apart, every repeat is adjacent.
    std::sort(keyed.begin(), keyed.end());
    std::vector<size_t> out;
    for (const auto& [name, l] : keyed)
        if (out.empty() || out.back() != l) out.push_back(l);
    return out;
}

std::optional<size_t> match_camera(const LensDatabase& db, std::string_view make, std::string_view model) {
    const std::string mk = normalize_lens_name(make);
    const std::string md = normalize_lens_name(model);
    const std::string mk_first = mk.substr(0, mk.find(' '));
    for (size_t i = 0; i < db.cameras.size(); ++i) {
        const std::string cm = normalize_lens_name(db.cameras[i].maker);
        // Makers fit when the given one contains the database's, or the database's contains the
        // first word of the given one: acme corporation fits both acme and acme imaging.
        const bool maker_fits = mk.find(cm) != std::string::npos || cm.find(mk_first) != std::string::npos;
        if (!maker_fits) continue;
        // The database maker is stripped from both models, and the first camera in stored order
        // that agrees is returned.
        if (model_key(normalize_lens_name(db.cameras[i].model), cm) == model_key(md, cm)) return i;
    }
    return std::nullopt;
}

std::optional<size_t> match_lens(const LensDatabase& db, std::optional<size_t> camera, std::string_view lens_name) {
    const std::vector<std::string> exif = tokenize_lens_name(lens_name);
    if (exif.empty()) return std::nullopt;
    std::optional<size_t> best;
    size_t best_score = 0;
    for (size_t l : compatible_lenses(db, camera)) {
        const std::vector<std::string> maker_words = tokenize_lens_name(db.lenses[l].maker);
        size_t score = 0;
        bool all_in = true;
        for (const std::string& w : tokenize_lens_name(db.lenses[l].model)) {
            // A maker word in the database model that the given name lacks is passed over: it
            // neither rules the lens out nor adds to the score.
            if (contains(maker_words, w) && !contains(exif, w)) continue;
            ++score;
            if (!contains(exif, w)) all_in = false;
        }
        // Every model word not passed over must occur in the given name; a score of 0 means there
        // was no such word to compare.
        if (score == 0 || !all_in) continue;
        // More matched words win: for acme 50mm macro, the model 50mm macro scores 2 and beats
        // 50mm with 1. On a tie the lens earlier in name order stays.
        if (!best || score > best_score) {
            best = l;
            best_score = score;
        }
    }
    return best;
}

}  // namespace orvane
