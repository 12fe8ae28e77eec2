#pragma once
// The query side of the lens database: the lists the profile picker shows, and the
// matching of a photograph's EXIF make, model and lens name against the database. Pure
// functions of the database; places are 0-based.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "filters/lens/lens_database.h"

namespace orvane {

// Lower-cased (full Unicode), white-space runs as one blank, no blank at either end.
std::string normalize_lens_name(std::string_view text);

// The words of a lens or maker name for matching: lower-cased, a blank before an ASCII
// digit that follows a letter ("ef24-70mm" → "ef", "24-70mm"), "(),[]" as blanks, split
// at white space.
std::vector<std::string> tokenize_lens_name(std::string_view text);

// The display name of a lens: the model alone when it begins with the maker (ignoring
// case), else maker, blank, model.
std::string format_maker_model_name(std::string_view maker, std::string_view model);

// The distinct camera makers, sorted by lower-cased name; spellings that differ only in
// ASCII case are kept once (the first in that order).
std::vector<std::string> camera_makers(const LensDatabase& db);

// The cameras whose maker equals `maker` ignoring ASCII case, sorted by lower-cased model.
std::vector<size_t> cameras_of_maker_sorted(const LensDatabase& db, std::string_view maker);

// The lenses that fit the camera (every lens without one, or with a place outside the
// camera list), sorted by lower-cased display name; equal names keep database order.
std::vector<size_t> compatible_lenses(const LensDatabase& db, std::optional<size_t> camera);

// The lenses for a camera; without one and with a maker, those for any camera of that
// maker, each lens once, sorted by (lower-cased display name, place).
std::vector<size_t> lenses_for_camera(const LensDatabase& db, std::optional<size_t> camera,
                                      std::string_view maker);

// The first camera whose maker and model fit the EXIF make and model.
std::optional<size_t> match_camera(const LensDatabase& db, std::string_view make, std::string_view model);

// The lens of `compatible_lenses(camera)` that the EXIF lens name names best.
std::optional<size_t> match_lens(const LensDatabase& db, std::optional<size_t> camera, std::string_view lens_name);

}  // namespace orvane
