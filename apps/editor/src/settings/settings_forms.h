#pragma once
// The value form of the settings file that is not its type's usual one, as a codec for the
// record fields that use it (json::Field::codec): floats in the file's own number form.
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json/json_number.h"
#include "base/json/json_record.h"

namespace orvane {

// A 32-bit float with its own shortest digits laid out as a 64-bit number is ("1e-6" where
// a 32-bit field of a model record has "0.000001"), and null when it is not finite; also
// inside optionals, maps and arrays. Read as the type's usual form.
template <class T>
struct SettingsFloats;  // for float, std::optional, std::map<std::string, ·> and std::array

template <>
struct SettingsFloats<float> {
    static bool read(JsonIn& in, float& out) { return json_read(in, out); }
    static void write(JsonWriter& w, float f) {
        if (!std::isfinite(f)) return w.null();
        const std::string digits = format_json_f32(f);
        double wide = 0.0;
        std::from_chars(digits.data(), digits.data() + digits.size(), wide);
        w.f64(wide);
    }
};

template <class T>
struct SettingsFloats<std::optional<T>> {
    static bool read(JsonIn& in, std::optional<T>& out) { return json_read(in, out); }
    static void write(JsonWriter& w, const std::optional<T>& v) {
        if (v) {
            SettingsFloats<T>::write(w, *v);
        } else {
            w.null();
        }
    }
};

template <class V>
struct SettingsFloats<std::map<std::string, V>> {
    static bool read(JsonIn& in, std::map<std::string, V>& out) { return json_read(in, out); }
    static void write(JsonWriter& w, const std::map<std::string, V>& m) {
        w.begin_object();
        for (const auto& [k, v] : m) {
            w.key(k);
            SettingsFloats<V>::write(w, v);
        }
        w.end_object();
    }
};

template <class T, size_t N>
struct SettingsFloats<std::array<T, N>> {
    static bool read(JsonIn& in, std::array<T, N>& out) { return json_read(in, out); }
    static void write(JsonWriter& w, const std::array<T, N>& a) {
        w.begin_array();
        for (const T& v : a) SettingsFloats<T>::write(w, v);
        w.end_array();
    }
};

}  // namespace orvane
