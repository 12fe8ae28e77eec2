#pragma once
// The in-memory tree of a Photoshop action descriptor: keyed, typed values in file order.
// Only what the program uses is kept (unit codes, enumeration types and reference
// details are dropped on reading).
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace orvane {

struct DescItem;

struct Descriptor {
    std::string class_id;
    std::vector<DescItem> items;  // in file order; a key may occur more than once
};

struct DescValue {
    struct UnitFloat {
        double value = 0.0;
    };
    struct Enum {
        std::string value;  // the enumeration value; its type id is dropped
    };
    struct Other {};
    using List = std::vector<DescValue>;

    std::variant<Descriptor, List, double, UnitFloat, std::string, Enum, int64_t, bool, Other> value;

    // The factories are defined below, once DescItem is complete.
    static DescValue object(Descriptor d);
    static DescValue list(List l);
    static DescValue number(double v);
    static DescValue unit_float(double v);
    static DescValue text(std::string s);
    static DescValue enumeration(std::string v);
    static DescValue integer(int64_t v);
    static DescValue boolean(bool v);
    static DescValue other();

    const Descriptor* as_object() const { return std::get_if<Descriptor>(&value); }
    const List* as_list() const { return std::get_if<List>(&value); }
    const std::string* as_text() const { return std::get_if<std::string>(&value); }
    const std::string* as_enum() const {
        const Enum* e = std::get_if<Enum>(&value);
        return e ? &e->value : nullptr;
    }
    const bool* as_bool() const { return std::get_if<bool>(&value); }
    const int64_t* as_integer() const { return std::get_if<int64_t>(&value); }
};

struct DescItem {
    std::string key;
    DescValue value;
};

inline DescValue DescValue::object(Descriptor d) { return {std::move(d)}; }
inline DescValue DescValue::list(List l) { return {std::move(l)}; }
inline DescValue DescValue::number(double v) { return {v}; }
inline DescValue DescValue::unit_float(double v) { return {UnitFloat{v}}; }
inline DescValue DescValue::text(std::string s) { return {std::move(s)}; }
inline DescValue DescValue::enumeration(std::string v) { return {Enum{std::move(v)}}; }
inline DescValue DescValue::integer(int64_t v) { return {v}; }
inline DescValue DescValue::boolean(bool v) { return {v}; }
inline DescValue DescValue::other() { return {Other{}}; }

}  // namespace orvane
