#pragma once
// The value forms of the settings file that are not their types' usual ones, as codecs for
// the record fields that use them (json::Field::codec): floats in the file's own number
// form, and the JsonValue members kept for the panels that own them, read under the rules
// of their key.
#include <algorithm>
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

// A list of records of any form, kept whole (styles, presets, shapes): it must be an array.
struct JsonArrayForm {
    static bool read(JsonIn& in, JsonValue& out) {
        std::vector<JsonValue> items;
        if (!json_read(in, items)) return false;
        out = JsonValue::array(std::move(items));
        return true;
    }
    static void write(JsonWriter& w, const JsonValue& v) { w.value(v); }
};

// Pairs [name, layout] with a text name and a layout of any form (custom workspaces).
struct NamedLayoutsForm {
    static bool read(JsonIn& in, JsonValue& out) {
        std::vector<std::pair<std::string, JsonValue>> pairs;
        if (!json_read(in, pairs)) return false;
        JsonValue::Array items;
        for (auto& [name, layout] : pairs)
            items.push_back(JsonValue::array({JsonValue::string(std::move(name)), std::move(layout)}));
        out = JsonValue::array(std::move(items));
        return true;
    }
    static void write(JsonWriter& w, const JsonValue& v) { w.value(v); }
};

// An object from document keys to arrays of notes. A key given twice keeps its later array
// at the place where the key first stood.
struct NotesForm {
    static bool read(JsonIn& in, JsonValue& out) {
        JsonIn::Opened opened;
        if (!in.begin("a map", false, true, opened)) return false;
        JsonValue::Object notes;
        bool ok = true;
        std::string key;
        for (;;) {
            bool more = false;
            if (!in.next_key(key, more)) {
                ok = false;
                break;
            }
            if (!more) break;
            std::vector<JsonValue> list;
            if (!in.colon() || !json_read(in, list)) {
                ok = false;
                break;
            }
            JsonValue value = JsonValue::array(std::move(list));
            auto same = std::find_if(notes.begin(), notes.end(), [&](const auto& m) { return m.first == key; });
            if (same != notes.end()) {
                same->second = std::move(value);
            } else {
                notes.emplace_back(key, std::move(value));
            }
        }
        if (!in.end(ok)) return false;
        out = JsonValue::object(std::move(notes));
        return true;
    }
    static void write(JsonWriter& w, const JsonValue& v) { w.value(v); }
};

}  // namespace orvane
