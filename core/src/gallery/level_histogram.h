#pragma once
// The running histogram of a window of 0 … 255 levels, with cursors that follow chosen
// ranks of it as samples enter and leave: the one state of every sliding rank filter of
// the gallery (square windows and diagonal lines alike). A cursor keeps its level and the
// count of samples below it, so it moves only as far as the ranked value does.
#include <array>
#include <cstddef>
#include <cstdint>

namespace orvane {

template <size_t Cursors>
class LevelHistogram {
public:
    void add(int32_t v) {
        ++count_[size_t(v)];
        for (Cursor& c : cursors_) c.below += v < c.level;
    }
    void remove(int32_t v) {
        --count_[size_t(v)];
        for (Cursor& c : cursors_) c.below -= v < c.level;
    }
    void clear() {
        count_.fill(0);
        cursors_.fill(Cursor{});
    }
    // The level of rank r (0-based, ascending) among the samples, through cursor `i`;
    // r must be below the number of samples.
    int32_t rank(size_t i, int64_t r) {
        Cursor& c = cursors_[i];
        while (r >= c.below + count_[size_t(c.level)]) c.below += count_[size_t(c.level++)];
        while (r < c.below) c.below -= count_[size_t(--c.level)];
        return c.level;
    }

private:
    struct Cursor {
        int32_t level = 0;
        int64_t below = 0;
    };
    std::array<int64_t, 256> count_{};
    std::array<Cursor, Cursors> cursors_{};
};

}  // namespace orvane
