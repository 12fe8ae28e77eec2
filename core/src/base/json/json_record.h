#pragma once
// Records, enumerations and standard types read and written by their declarations.
//
// A record declares its field list once; reading (object or array form) and writing follow it:
//
//     struct BlendIf {
//         std::array<float, 4> this_range{}, under{};
//         uint8_t channel = 0;
//     };
//     ORVANE_JSON_RECORD(BlendIf,
//         json::required("this", &BlendIf::this_range),
//         json::required("under", &BlendIf::under),
//         json::defaulted("channel", &BlendIf::channel).skip_if_default());
//
// Field kinds (missing rule):
//   json::required(key, &R::m)          a missing key fails ("missing field `key`");
//   json::defaulted(key, &R::m[, v])    a missing key (or a missing trailing array element)
//                                       gives v (T{} when not given);
//   json::optional(key, &R::opt)        std::optional member: missing or null gives absent;
//                                       in the array form the element must be there (null);
//   json::flattened(&R::inner)          the inner record's members stand among this record's
//                                       own; this record is then read from objects only.
// Write rules: always, unless .skip_if_default(), .skip_if_equal(v) or .skip_if(pred).
// .only_if(pred) gives the field only the members whose value starts with an accepted token;
// other members under the same key count as unknown (set aside for a flattened record).
// .codec<C>() reads and writes the member through C (static read and write, as a JsonCodec)
// instead of its type's own codec: for a member whose form in this record is not its type's
// usual one (a JsonValue that must be an array, floats in a file's own number form).
//
// Reading an object: members in any order; unknown keys skipped with their values; a known key
// twice fails ("duplicate field `key`"); then missing rules in declaration order, then
// flattened records from the set-aside members. A record whose objects hold every key once
// (the settings file) refuses an unknown key given twice as well, with the same message:
//     ORVANE_JSON_KEYS_ONCE(Settings);  // after its ORVANE_JSON_RECORD Reading an array: the fields' values in
// declaration order; trailing defaulted fields may be left off; too few elements fail with
// "invalid length i, expected struct R with N elements"; too many with "trailing characters".
//
// Enumerations without payload are written as their snake_case name:
//     ORVANE_JSON_ENUM(BlendMode, "normal", "pass_through", …);  // names in code order 0, 1, …
//
// Any other type gets a codec by specialising JsonCodec<T> with
//     static bool read(JsonIn&, T&);            // false with the reader's error set
//     static void write(JsonWriter&, const T&); // failures through JsonWriter::fail
//
// Entry points: parse_json<T>(text), parse_json_value<T>(value), to_json_text(value, style,
// unwritable); inside codecs json_read(in, out) and json_write(writer, value);
// json_record_keys<R>() lists a record's keys in declaration order.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/json/json_reader.h"
#include "base/json/json_value.h"
#include "base/json/json_writer.h"
#include "base/layer_id.h"
#include "base/result.h"

namespace orvane {

template <class T>
struct JsonCodec;  // specialised per type
template <class T>
struct JsonRecord;  // specialised by ORVANE_JSON_RECORD
template <class E>
struct JsonEnum;  // specialised by ORVANE_JSON_ENUM

template <class T>
concept JsonRecordType = requires {
    JsonRecord<T>::name;
    JsonRecord<T>::fields();
};

template <class E>
concept JsonEnumType = std::is_enum_v<E> && requires { JsonEnum<E>::names; };

// Specialised as true for a record that refuses unknown keys given twice (see above).
template <class R>
inline constexpr bool json_unknown_keys_once = false;

template <class T>
bool json_read(JsonIn& in, T& out) {
    return JsonCodec<T>::read(in, out);
}

template <class T>
void json_write(JsonWriter& out, const T& value) {
    JsonCodec<T>::write(out, value);
}

// ---- Field declarations ----

namespace json {

enum class Missing : uint8_t { Required, Default, Absent };

struct WriteAlways {
    template <class T>
    bool operator()(const T&) const {
        return false;
    }
};

template <class T>
struct SkipIfEqual {
    T value;
    bool operator()(const T& v) const { return v == value; }
};

template <class R, class T, class Skip = WriteAlways, class C = JsonCodec<T>>
struct Field {
    using Record = R;
    using Value = T;
    using Codec = C;

    std::string_view key;
    T R::*member;
    Missing missing;
    T default_value;
    Skip skip;
    bool (*accepts)(JsonToken);

    // Left out on writing while `pred(value)` holds.
    template <class Pred>
    Field<R, T, Pred, C> skip_if(Pred pred) const {
        return Field<R, T, Pred, C>{key, member, missing, default_value, std::move(pred), accepts};
    }
    // Left out on writing while the value equals the field's default (absent for optionals).
    Field<R, T, SkipIfEqual<T>, C> skip_if_default() const { return skip_if(SkipIfEqual<T>{default_value}); }
    Field<R, T, SkipIfEqual<T>, C> skip_if_equal(T value) const { return skip_if(SkipIfEqual<T>{std::move(value)}); }
    // Only members whose value starts with an accepted token belong to this field.
    Field only_if(bool (*pred)(JsonToken)) const {
        Field f = *this;
        f.accepts = pred;
        return f;
    }
    // Read and written through `Other` instead of the member type's own codec.
    template <class Other>
    Field<R, T, Skip, Other> codec() const {
        return Field<R, T, Skip, Other>{key, member, missing, default_value, skip, accepts};
    }
};

template <class R, class T>
Field<R, T> required(std::string_view key, T R::*member) {
    return Field<R, T>{key, member, Missing::Required, T{}, {}, nullptr};
}

template <class R, class T>
Field<R, T> defaulted(std::string_view key, T R::*member, std::type_identity_t<T> value = T{}) {
    return Field<R, T>{key, member, Missing::Default, std::move(value), {}, nullptr};
}

template <class R, class T>
Field<R, std::optional<T>> optional(std::string_view key, std::optional<T> R::*member) {
    return Field<R, std::optional<T>>{key, member, Missing::Absent, std::nullopt, {}, nullptr};
}

template <class R, class Inner>
struct Flattened {
    using Record = R;
    Inner R::*member;
};

template <class R, class Inner>
Flattened<R, Inner> flattened(Inner R::*member) {
    return Flattened<R, Inner>{member};
}

}  // namespace json

// ---- Standard types ----

template <>
struct JsonCodec<bool> {
    static bool read(JsonIn& in, bool& out) { return in.read_bool(out); }
    static void write(JsonWriter& w, bool v) { w.boolean(v); }
};

namespace json_detail {

template <class Int>
constexpr std::string_view integer_name() {
    constexpr bool s = std::is_signed_v<Int>;
    switch (sizeof(Int)) {
        case 1: return s ? "i8" : "u8";
        case 2: return s ? "i16" : "u16";
        case 4: return s ? "i32" : "u32";
        default: return s ? "i64" : "u64";
    }
}

}  // namespace json_detail

template <class Int>
    requires(std::is_integral_v<Int> && !std::is_same_v<Int, bool> && !std::is_same_v<Int, char>)
struct JsonCodec<Int> {
    static bool read(JsonIn& in, Int& out) {
        constexpr std::string_view name = json_detail::integer_name<Int>();
        JsonNumber n;
        if (!in.read_number(n, name)) return false;
        const std::string tail = ", expected " + std::string(name);
        switch (n.kind) {
            case JsonNumber::Kind::Unsigned:
                if (n.u > uint64_t(std::numeric_limits<Int>::max()))
                    return in.fail_here("invalid value: " + describe_json_number(n) + tail);
                out = Int(n.u);
                return true;
            case JsonNumber::Kind::Signed:
                if constexpr (std::is_signed_v<Int>) {
                    if (n.i >= int64_t(std::numeric_limits<Int>::min())) {
                        out = Int(n.i);
                        return true;
                    }
                }
                return in.fail_here("invalid value: " + describe_json_number(n) + tail);
            case JsonNumber::Kind::Float: break;
        }
        return in.fail_here("invalid type: " + describe_json_number(n) + tail);
    }
    static void write(JsonWriter& w, Int v) {
        if constexpr (std::is_signed_v<Int>) {
            w.i64(int64_t(v));
        } else {
            w.u64(uint64_t(v));
        }
    }
};

template <>
struct JsonCodec<float> {
    static bool read(JsonIn& in, float& out) {
        JsonNumber n;
        if (!in.read_number(n, "f32")) return false;
        out = n.as_f32();
        return true;
    }
    static void write(JsonWriter& w, float v) { w.f32(v); }
};

template <>
struct JsonCodec<double> {
    static bool read(JsonIn& in, double& out) {
        JsonNumber n;
        if (!in.read_number(n, "f64")) return false;
        out = n.as_f64();
        return true;
    }
    static void write(JsonWriter& w, double v) { w.f64(v); }
};

template <>
struct JsonCodec<std::string> {
    static bool read(JsonIn& in, std::string& out) { return in.read_string(out, "a string"); }
    static void write(JsonWriter& w, const std::string& v) { w.string(v); }
};

template <>
struct JsonCodec<JsonValue> {
    static bool read(JsonIn& in, JsonValue& out) { return in.read_value(out); }
    static void write(JsonWriter& w, const JsonValue& v) { w.value(v); }
};

template <>
struct JsonCodec<LayerId> {
    static bool read(JsonIn& in, LayerId& out) { return json_read(in, out.value); }
    static void write(JsonWriter& w, const LayerId& v) { w.u64(v.value); }
};

template <class T>
struct JsonCodec<std::optional<T>> {
    static bool read(JsonIn& in, std::optional<T>& out) {
        bool is_null = false;
        if (!in.read_null_if_present(is_null)) return false;
        if (is_null) {
            out.reset();
            return true;
        }
        T value{};
        if (!json_read(in, value)) return false;
        out = std::move(value);
        return true;
    }
    static void write(JsonWriter& w, const std::optional<T>& v) {
        if (v) {
            json_write(w, *v);
        } else {
            w.null();
        }
    }
};

template <class T>
struct JsonCodec<std::vector<T>> {
    static bool read(JsonIn& in, std::vector<T>& out) {
        JsonIn::Opened opened;
        if (!in.begin("a sequence", true, false, opened)) return false;
        out.clear();
        bool ok = true;
        for (;;) {
            bool more = false;
            if (!in.next_element(more)) {
                ok = false;
                break;
            }
            if (!more) break;
            T element{};
            if (!json_read(in, element)) {
                ok = false;
                break;
            }
            out.push_back(std::move(element));
        }
        return in.end(ok);
    }
    static void write(JsonWriter& w, const std::vector<T>& v) {
        w.begin_array();
        for (const T& e : v) json_write(w, e);
        w.end_array();
    }
};

namespace json_detail {

// Reads a fixed number of elements from an open array; `expected` names the whole.
template <class Fn>
bool read_fixed_elements(JsonIn& in, size_t count, std::string_view expected, Fn&& read_element) {
    for (size_t i = 0; i < count; ++i) {
        bool more = false;
        if (!in.next_element(more)) return false;
        if (!more) return in.fail("invalid length " + std::to_string(i) + ", expected " + std::string(expected));
        if (!read_element(i)) return false;
    }
    return true;
}

template <class Tuple, class Fn, size_t... I>
void for_each_in_tuple(Tuple& t, Fn&& fn, std::index_sequence<I...>) {
    (fn(std::integral_constant<size_t, I>{}, std::get<I>(t)), ...);
}

template <class Tuple, class Fn>
void for_each_in_tuple(Tuple& t, Fn&& fn) {
    for_each_in_tuple(t, fn, std::make_index_sequence<std::tuple_size_v<std::remove_const_t<Tuple>>>{});
}

}  // namespace json_detail

template <class T, size_t N>
struct JsonCodec<std::array<T, N>> {
    static std::string expected() { return "an array of length " + std::to_string(N); }
    static bool read(JsonIn& in, std::array<T, N>& out) {
        const std::string name = expected();
        JsonIn::Opened opened;
        if (!in.begin(name, true, false, opened)) return false;
        const bool ok = json_detail::read_fixed_elements(in, N, name, [&](size_t i) { return json_read(in, out[i]); });
        return in.end(ok);
    }
    static void write(JsonWriter& w, const std::array<T, N>& v) {
        w.begin_array();
        for (const T& e : v) json_write(w, e);
        w.end_array();
    }
};

template <class... Ts>
struct JsonCodec<std::tuple<Ts...>> {
    static bool read(JsonIn& in, std::tuple<Ts...>& out) {
        const std::string name = "a tuple of size " + std::to_string(sizeof...(Ts));
        JsonIn::Opened opened;
        if (!in.begin(name, true, false, opened)) return false;
        bool ok = true;
        json_detail::for_each_in_tuple(out, [&](auto index, auto& element) {
            if (!ok) return;
            bool more = false;
            if (!in.next_element(more)) {
                ok = false;
            } else if (!more) {
                ok = in.fail("invalid length " + std::to_string(decltype(index)::value) + ", expected " + name);
            } else {
                ok = json_read(in, element);
            }
        });
        return in.end(ok);
    }
    static void write(JsonWriter& w, const std::tuple<Ts...>& v) {
        w.begin_array();
        std::apply([&](const auto&... e) { (json_write(w, e), ...); }, v);
        w.end_array();
    }
};

template <class A, class B>
struct JsonCodec<std::pair<A, B>> {
    static bool read(JsonIn& in, std::pair<A, B>& out) {
        static constexpr std::string_view name = "a tuple of size 2";
        JsonIn::Opened opened;
        if (!in.begin(name, true, false, opened)) return false;
        const bool ok = json_detail::read_fixed_elements(in, 2, name, [&](size_t i) {
            return i == 0 ? json_read(in, out.first) : json_read(in, out.second);
        });
        return in.end(ok);
    }
    static void write(JsonWriter& w, const std::pair<A, B>& v) {
        w.begin_array();
        json_write(w, v.first);
        json_write(w, v.second);
        w.end_array();
    }
};

// A map from text keys, written in ascending byte order of the keys; a key given twice
// keeps the later value.
template <class V, class Compare, class Alloc>
struct JsonCodec<std::map<std::string, V, Compare, Alloc>> {
    using Map = std::map<std::string, V, Compare, Alloc>;
    static bool read(JsonIn& in, Map& out) {
        JsonIn::Opened opened;
        if (!in.begin("a map", false, true, opened)) return false;
        out.clear();
        bool ok = true;
        std::string key;
        for (;;) {
            bool more = false;
            if (!in.next_key(key, more)) {
                ok = false;
                break;
            }
            if (!more) break;
            V value{};
            if (!in.colon() || !json_read(in, value)) {
                ok = false;
                break;
            }
            out.insert_or_assign(key, std::move(value));
        }
        return in.end(ok);
    }
    static void write(JsonWriter& w, const Map& v) {
        w.begin_object();
        for (const auto& [k, e] : v) {
            w.key(k);
            json_write(w, e);
        }
        w.end_object();
    }
};

// ---- Enumerations ----

template <JsonEnumType E>
struct JsonCodec<E> {
    static bool read(JsonIn& in, E& out) {
        const auto& names = JsonEnum<E>::names;
        size_t index = 0;
        if (!in.read_variant(std::span<const std::string_view>(names.data(), names.size()), index)) return false;
        out = E(index);
        return true;
    }
    static void write(JsonWriter& w, E v) {
        const auto& names = JsonEnum<E>::names;
        const auto index = size_t(std::underlying_type_t<E>(v));
        if (index >= names.size()) return w.fail("an enumeration value without a name cannot be written");
        w.string(names[index]);
    }
};

// ---- Records ----

namespace json_detail {

template <class F>
struct IsFlattened : std::false_type {};
template <class R, class Inner>
struct IsFlattened<json::Flattened<R, Inner>> : std::true_type {};
template <class F>
inline constexpr bool is_flattened = IsFlattened<std::remove_cvref_t<F>>::value;

template <class R>
using FieldTuple = std::remove_cvref_t<decltype(JsonRecord<R>::fields())>;

template <class R>
inline constexpr size_t field_count = std::tuple_size_v<FieldTuple<R>>;

template <class R>
constexpr bool record_has_flattened() {
    return []<size_t... I>(std::index_sequence<I...>) {
        return (is_flattened<std::tuple_element_t<I, FieldTuple<R>>> || ...);
    }(std::make_index_sequence<field_count<R>>{});
}

template <class R>
std::string record_expected() {
    return "struct " + std::string(JsonRecord<R>::name);
}

template <class R>
std::string record_expected_elements() {
    constexpr size_t n = field_count<R>;
    return record_expected<R>() + " with " + std::to_string(n) + (n == 1 ? " element" : " elements");
}

template <class R>
bool record_knows_key(std::string_view key) {
    bool known = false;
    for_each_in_tuple(JsonRecord<R>::fields(), [&](auto, const auto& f) {
        if constexpr (!is_flattened<decltype(f)>) known = known || f.key == key;
    });
    return known;
}

template <class R>
bool read_record_object(JsonIn& in, R& out);

template <class F, class R>
bool read_field(JsonIn& in, const F& f, R& out) {
    return F::Codec::read(in, out.*(f.member));
}

// Reads a flattened record from the set-aside members whose keys it knows (taking them).
template <class Inner>
bool read_flattened(JsonIn& in, JsonValue::Object& aside, Inner& out) {
    static_assert(!record_has_flattened<Inner>(), "a flattened record holds no flattened record itself");
    JsonValue::Object taken;
    JsonValue::Object rest;
    for (auto& member : aside) (record_knows_key<Inner>(member.first) ? taken : rest).push_back(std::move(member));
    aside = std::move(rest);
    const JsonValue members = JsonValue::object(std::move(taken));
    JsonValueIn source(members);
    JsonIn::Opened opened;
    if (!source.begin(record_expected<Inner>(), false, true, opened) ||
        !source.end(read_record_object(source, out)))
        return in.fail_with(source.error());
    return true;
}

template <class R>
bool read_record_object(JsonIn& in, R& out) {
    const auto& fields = JsonRecord<R>::fields();
    constexpr size_t n = field_count<R>;
    constexpr bool has_flattened = record_has_flattened<R>();
    std::array<bool, n> seen{};
    JsonValue::Object aside;
    std::vector<std::string> unknown_keys;  // only for json_unknown_keys_once
    std::string key;
    for (;;) {
        bool more = false;
        if (!in.next_key(key, more)) return false;
        if (!more) break;
        bool ok = true;
        bool handled = false;
        bool colon_read = false;
        for_each_in_tuple(fields, [&](auto index, const auto& f) {
            if constexpr (!is_flattened<decltype(f)>) {
                if (handled || !ok || f.key != key) return;
                if (f.accepts) {
                    colon_read = true;
                    if (!in.colon()) {
                        ok = false;
                        return;
                    }
                    if (!f.accepts(in.peek())) return;
                }
                handled = true;
                if (seen[index]) {
                    ok = in.fail("duplicate field `" + key + "`");
                    return;
                }
                seen[index] = true;
                ok = (colon_read || in.colon()) && read_field(in, f, out);
            }
        });
        if (!ok) return false;
        if (handled) continue;
        if constexpr (json_unknown_keys_once<R>) {
            for (const std::string& earlier : unknown_keys)
                if (earlier == key) return in.fail("duplicate field `" + key + "`");
            unknown_keys.push_back(key);
        }
        if (!colon_read && !in.colon()) return false;
        if constexpr (has_flattened) {
            JsonValue value;
            if (!in.read_value(value)) return false;
            aside.emplace_back(key, std::move(value));
        } else {
            if (!in.skip_value()) return false;
        }
    }
    bool ok = true;
    for_each_in_tuple(fields, [&](auto index, const auto& f) {
        if constexpr (!is_flattened<decltype(f)>) {
            if (!ok || seen[index]) return;
            switch (f.missing) {
                case json::Missing::Required: ok = in.fail("missing field `" + std::string(f.key) + "`"); break;
                case json::Missing::Default: out.*(f.member) = f.default_value; break;
                case json::Missing::Absent: out.*(f.member) = {}; break;
            }
        }
    });
    if (!ok) return false;
    if constexpr (has_flattened) {
        for_each_in_tuple(fields, [&](auto, const auto& f) {
            if constexpr (is_flattened<decltype(f)>) {
                if (ok) ok = read_flattened(in, aside, out.*(f.member));
            }
        });
    }
    return ok;
}

template <class R>
bool read_record_array(JsonIn& in, R& out) {
    bool ok = true;
    for_each_in_tuple(JsonRecord<R>::fields(), [&](auto index, const auto& f) {
        if constexpr (!is_flattened<decltype(f)>) {
            if (!ok) return;
            bool more = false;
            if (!in.next_element(more)) {
                ok = false;
            } else if (more) {
                ok = read_field(in, f, out);
            } else if (f.missing == json::Missing::Default) {
                out.*(f.member) = f.default_value;
            } else {
                ok = in.fail("invalid length " + std::to_string(decltype(index)::value) + ", expected " +
                             record_expected_elements<R>());
            }
        }
    });
    return ok;
}

template <class R>
void write_record_members(JsonWriter& w, const R& value) {
    for_each_in_tuple(JsonRecord<R>::fields(), [&](auto, const auto& f) {
        if constexpr (is_flattened<decltype(f)>) {
            write_record_members(w, value.*(f.member));
        } else {
            const auto& v = value.*(f.member);
            if (f.skip(v)) return;
            w.key(f.key);
            std::remove_cvref_t<decltype(f)>::Codec::write(w, v);
        }
    });
}

}  // namespace json_detail

template <JsonRecordType R>
struct JsonCodec<R> {
    static bool read(JsonIn& in, R& out) {
        // A record with a flattened member is read from objects only.
        constexpr bool accept_array = !json_detail::record_has_flattened<R>();
        JsonIn::Opened opened;
        if (!in.begin(json_detail::record_expected<R>(), accept_array, true, opened)) return false;
        const bool ok = opened == JsonIn::Opened::Object ? json_detail::read_record_object(in, out)
                                                         : json_detail::read_record_array(in, out);
        return in.end(ok);
    }
    static void write(JsonWriter& w, const R& value) {
        w.begin_object();
        json_detail::write_record_members(w, value);
        w.end_object();
    }
};

// ---- Entry points ----

// Reads one value from the whole text; only white space may follow it. Errors are
// CoreError::manifest with the reader's message and position.
template <class T>
Result<T> parse_json(std::string_view text) {
    JsonTextIn in(text);
    T value{};
    if (!json_read(in, value) || !in.finish()) return CoreError::manifest(in.error().text());
    return value;
}

// Reads a value from a tree held whole.
template <class T>
Result<T> parse_json_value(const JsonValue& tree) {
    JsonValueIn in(tree);
    T value{};
    if (!json_read(in, value)) return CoreError::manifest(in.error().text());
    return value;
}

// The text of a value, or the writer's failure as CoreError::manifest.
template <class T>
Result<std::string> to_json_text(const T& value, JsonStyle style = JsonStyle::Pretty,
                                 JsonUnwritable unwritable = JsonUnwritable::Fail) {
    JsonWriter w(style, unwritable);
    json_write(w, value);
    return std::move(w).finish();
}

// The keys of a record's own fields in declaration order (a flattened record's keys in its
// place), as written when no field is left out.
template <JsonRecordType R>
std::vector<std::string_view> json_record_keys() {
    std::vector<std::string_view> keys;
    json_detail::for_each_in_tuple(JsonRecord<R>::fields(), [&](auto, const auto& f) {
        if constexpr (json_detail::is_flattened<decltype(f)>) {
            using Inner = std::remove_cvref_t<decltype(std::declval<R&>().*(f.member))>;
            for (std::string_view k : json_record_keys<Inner>()) keys.push_back(k);
        } else {
            keys.push_back(f.key);
        }
    });
    return keys;
}

// Specialised, with static void mend(T& value, const T& fallback), for a value type with
// floats inside that is not a record (colours, points), for json_mend_non_finite.
template <class T>
struct JsonMend {};

namespace json_detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStdArray : std::false_type {};
template <class T, size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsTextMap : std::false_type {};
template <class V, class C, class A>
struct IsTextMap<std::map<std::string, V, C, A>> : std::true_type {};

template <JsonRecordType R>
void mend_record(R& value);

// A value that is not finite takes `fallback`; records inside take their own defaults;
// a map entry that is not finite is dropped (there is no default to take).
template <class T>
void mend_value(T& v, const T& fallback) {
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(v)) v = fallback;
    } else if constexpr (requires { JsonMend<T>::mend(v, fallback); }) {
        JsonMend<T>::mend(v, fallback);
    } else if constexpr (JsonRecordType<T>) {
        mend_record(v);
    } else if constexpr (IsOptional<T>::value) {
        using Inner = typename T::value_type;
        if constexpr (std::is_floating_point_v<Inner>) {
            if (v && !std::isfinite(*v)) v = fallback;  // an optional number: its default, often none
        } else if (v) {
            mend_value(*v, Inner{});
        }
    } else if constexpr (IsStdArray<T>::value) {
        for (size_t i = 0; i < v.size(); ++i) mend_value(v[i], fallback[i]);
    } else if constexpr (IsVector<T>::value) {
        using Inner = typename T::value_type;
        for (auto& e : v) mend_value(e, Inner{});
    } else if constexpr (IsTextMap<T>::value) {
        using Inner = typename T::mapped_type;
        if constexpr (std::is_floating_point_v<Inner>) {
            std::erase_if(v, [](const auto& entry) { return !std::isfinite(entry.second); });
        } else {
            for (auto& entry : v) mend_value(entry.second, Inner{});
        }
    }
}

template <JsonRecordType R>
void mend_record(R& value) {
    for_each_in_tuple(JsonRecord<R>::fields(), [&](auto, const auto& f) {
        if constexpr (is_flattened<decltype(f)>) {
            mend_record(value.*(f.member));
        } else {
            mend_value(value.*(f.member), f.default_value);
        }
    });
}

}  // namespace json_detail

// Replaces every number of a record that is not finite by its field's default (a record's
// own defaults inside lists and optional records; a float inside a list takes 0; an
// optional number takes the field's default, none unless declared otherwise), and drops
// the entries of text-keyed float maps that are not finite, so that what the program writes
// always reads back.
template <JsonRecordType R>
void json_mend_non_finite(R& value) {
    json_detail::mend_record(value);
}

}  // namespace orvane

// Declares the field list of a record type (inside namespace orvane). Its name in messages
// ("struct Name") is the type's name as written.
#define ORVANE_JSON_RECORD(Type, ...) ORVANE_JSON_RECORD_NAMED(Type, #Type, __VA_ARGS__)

#define ORVANE_JSON_RECORD_NAMED(Type, Name, ...)                         \
    template <>                                                           \
    struct JsonRecord<Type> {                                             \
        static constexpr std::string_view name = Name;                    \
        static const auto& fields() {                                     \
            static const auto list = std::make_tuple(__VA_ARGS__);        \
            return list;                                                  \
        }                                                                 \
    }

// Declares that a record refuses an unknown key given twice (inside namespace orvane, before
// the record is first read).
#define ORVANE_JSON_KEYS_ONCE(Type) \
    template <>                     \
    inline constexpr bool json_unknown_keys_once<Type> = true

// Declares the snake_case names of an enumeration whose codes run 0, 1, 2, … in name order.
#define ORVANE_JSON_ENUM(Type, ...)                                                     \
    template <>                                                                         \
    struct JsonEnum<Type> {                                                             \
        static constexpr auto names = std::to_array<std::string_view>({__VA_ARGS__});   \
    }
