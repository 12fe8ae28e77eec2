/*
 * Carries a function's outcome back by return value, holding either what it made or a CoreError.
 * Both forms convert implicitly from a CoreError, which lets a function return a bare error and
 * lets ORVANE_TRY pass one on from a function with a different value type. Callers ask ok() before
 * they reach for value() or error().
 */
#pragma once
// Result<T>: a value or a CoreError. Status is Result<void>.
#include <cassert>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "base/core_error.h"

namespace orvane {

template <class T>
class [[nodiscard]] Result {
public:
    // The alternative is chosen by position, so value and error stay apart even when T could
    // itself be built from a CoreError.
    Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
    Result(CoreError error) : v_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { assert(ok()); return std::get<0>(v_); }
    const T& value() const& { assert(ok()); return std::get<0>(v_); }
    // On an expiring Result the value is moved out instead of copied.
    T&& value() && { assert(ok()); return std::get<0>(std::move(v_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const CoreError& error() const& { assert(!ok()); return std::get<1>(v_); }
    CoreError&& error() && { assert(!ok()); return std::get<1>(std::move(v_)); }

private:
    std::variant<T, CoreError> v_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(CoreError error) : e_(std::move(error)) {}

    bool ok() const { return !e_.has_value(); }
    explicit operator bool() const { return ok(); }
    const CoreError& error() const& { assert(!ok()); return *e_; }
    CoreError&& error() && { assert(!ok()); return std::move(*e_); }

private:
    // Empty means success, so a default-constructed Status is ok.
    std::optional<CoreError> e_;
};

using Status = Result<void>;

}  // namespace orvane

// Returns the error of a failed Status or Result from the calling function.
#define ORVANE_TRY(expr)                                  \
    do {                                                  \
        auto&& orvane_try_result_ = (expr);               \
        if (!orvane_try_result_.ok())                     \
            return std::move(orvane_try_result_).error(); \
    } while (0)
