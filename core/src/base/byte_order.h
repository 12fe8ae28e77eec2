#pragma once
// The two byte orders of the binary formats and the one load and store of a fixed-width
// value in either, shared by ByteReader and ByteWriter. Floats and doubles travel as
// their bit patterns.
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace orvane {

enum class ByteOrder { Little, Big };

// The values a byte reader or writer moves: integers of 8 … 64 bits, float and double.
template <class T>
concept ByteValue = (std::integral<T> && !std::same_as<T, bool> && sizeof(T) <= 8) || std::same_as<T, float> ||
                    std::same_as<T, double>;

namespace byte_order_detail {

template <size_t N>
using UnsignedOfSize = std::conditional_t<
    N == 1, uint8_t, std::conditional_t<N == 2, uint16_t, std::conditional_t<N == 4, uint32_t, uint64_t>>>;

// The value whose sizeof(T) bytes start at `p`; the caller has checked that they are there.
template <ByteValue T>
constexpr T load(const uint8_t* p, ByteOrder order) {
    using U = UnsignedOfSize<sizeof(T)>;
    U v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) {
        const size_t k = order == ByteOrder::Big ? i : sizeof(T) - 1 - i;
        v = U(U(v << 8) | p[k]);
    }
    return std::bit_cast<T>(v);
}

// Stores `value` in the sizeof(T) bytes from `p`.
template <ByteValue T>
constexpr void store(uint8_t* p, T value, ByteOrder order) {
    using U = UnsignedOfSize<sizeof(T)>;
    const U v = std::bit_cast<U>(value);
    for (size_t i = 0; i < sizeof(T); ++i) {
        const size_t k = order == ByteOrder::Little ? i : sizeof(T) - 1 - i;
        p[k] = uint8_t(v >> (8 * i));
    }
}

}  // namespace byte_order_detail

}  // namespace orvane
