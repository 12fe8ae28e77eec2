#pragma once
// JSON record helpers for tests: writing, reading back, the messages of reads and writes
// that must fail, and the round trip through both layouts.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "base/core_error.h"
#include "base/json/json_record.h"

namespace orvane::test {

template <class T>
std::string write(const T& value, JsonStyle style = JsonStyle::Pretty) {
    auto text = to_json_text(value, style);
    EXPECT_TRUE(text.ok()) << (text.ok() ? "" : text.error().text());
    return text.ok() ? *text : std::string();
}

template <class T>
T read(std::string_view text) {
    auto r = parse_json<T>(text);
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().text()) << "\n" << text;
    return r.ok() ? std::move(r).value() : T{};
}

template <class T>
std::string read_error(std::string_view text) {
    auto r = parse_json<T>(text);
    if (r.ok()) return "(read without error)";
    EXPECT_EQ(r.error().kind(), CoreError::Kind::Manifest);
    return r.error().text();
}

// The message of a write that must fail.
template <class T>
std::string write_error(const T& value) {
    auto text = to_json_text(value);
    if (text.ok()) return "(written without error: " + *text + ")";
    return text.error().text();
}

// Writes, reads back and compares (both layouts).
template <class T>
void expect_round_trip(const T& value) {
    for (JsonStyle style : {JsonStyle::Pretty, JsonStyle::Compact}) {
        const std::string text = write(value, style);
        auto back = parse_json<T>(text);
        ASSERT_TRUE(back.ok()) << back.error().text() << "\n" << text;
        EXPECT_TRUE(*back == value) << text;
    }
}

}  // namespace orvane::test
