#include "paint/patchmatch_inpaint.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "base/numeric.h"
#include "base/parallel.h"

namespace orvane {
namespace {

constexpr int32_t kHalf = 3;  // patches are 7 × 7
constexpr int32_t kMinLevelSide = 40;
constexpr size_t kMaxLevels = 6;
constexpr int32_t kIterations = 3;
constexpr float kUnbounded = std::numeric_limits<float>::infinity();
constexpr float kLargestDistance = std::numeric_limits<float>::max();
// Hole pixels per task of the passes that treat each pixel alone (vote, distances).
constexpr size_t kHoleChunk = 2048;
// The side of the squares in which the propagation passes visit the hole (see Sweep).
constexpr int32_t kSweepBlock = 8;

struct Match {
    int32_t x = -1;
    int32_t y = -1;
};

struct Position {
    int32_t x = 0;
    int32_t y = 0;
};

// The positional hash behind every random draw: a salt, the level's seed and two
// integers to a number in [0, 1).
float level_random(uint32_t salt, uint32_t seed, int32_t a, int32_t b) {
    uint32_t h = ((salt ^ seed) * 0xCB1AB31Fu) ^ (uint32_t(a) * 0x8DA6B343u) ^ (uint32_t(b) * 0xD8163841u);
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    return float((h ^ (h >> 15)) & 0xFFFFFFu) * 5.9604645e-8f;  // 2^-24
}

size_t index_of(int32_t width, int32_t x, int32_t y) { return size_t(y) * size_t(width) + size_t(x); }

// The next coarser level: each pixel the mean of its known children (up to four), a
// hole when any child is one.
InpaintLevel halved(const InpaintLevel& fine) {
    InpaintLevel out;
    out.width = (fine.width + 1) / 2;
    out.height = (fine.height + 1) / 2;
    out.pixels.assign(size_t(out.width) * size_t(out.height), Rgba{});
    out.holes.assign(out.pixels.size(), 0);
    parallel_row_chunks(out.height, 16, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < out.width; ++x) {
                float r = 0.f, g = 0.f, b = 0.f, a = 0.f;
                int known = 0;
                bool hole = false;
                for (const auto& [cx, cy] : {std::pair{2 * x, 2 * y}, std::pair{2 * x + 1, 2 * y},
                                            std::pair{2 * x, 2 * y + 1}, std::pair{2 * x + 1, 2 * y + 1}}) {
                    if (cx >= fine.width || cy >= fine.height) continue;
                    const size_t i = index_of(fine.width, cx, cy);
                    if (fine.holes[i]) {
                        hole = true;
                        continue;
                    }
                    const Rgba& p = fine.pixels[i];
                    r += p.r, g += p.g, b += p.b, a += p.a;
                    ++known;
                }
                const size_t o = index_of(out.width, x, y);
                out.holes[o] = hole ? 1 : 0;
                if (known > 0) {
                    const float n = float(known);
                    out.pixels[o] = Rgba{r / n, g / n, b / n, a / n};
                }
            }
    });
    return out;
}

// One valid-source-centre flag per pixel, from a summed table of the hole flags.
std::vector<uint8_t> valid_centres(const InpaintLevel& level) {
    const int32_t w = level.width, h = level.height;
    std::vector<uint8_t> valid(size_t(w) * size_t(h), 0);
    if (w < 2 * kHalf + 1 || h < 2 * kHalf + 1) return valid;
    const size_t stride = size_t(w) + 1;
    std::vector<uint32_t> sums(stride * (size_t(h) + 1), 0);
    for (int32_t y = 0; y < h; ++y) {
        uint32_t row = 0;
        for (int32_t x = 0; x < w; ++x) {
            row += level.holes[index_of(w, x, y)];
            sums[(size_t(y) + 1) * stride + size_t(x) + 1] = sums[size_t(y) * stride + size_t(x) + 1] + row;
        }
    }
    for (int32_t y = kHalf; y <= h - 1 - kHalf; ++y)
        for (int32_t x = kHalf; x <= w - 1 - kHalf; ++x) {
            const size_t x0 = size_t(x - kHalf), x1 = size_t(x + kHalf + 1);
            const size_t y0 = size_t(y - kHalf), y1 = size_t(y + kHalf + 1);
            const uint32_t n = sums[y1 * stride + x1] - sums[y0 * stride + x1] - sums[y1 * stride + x0] +
                               sums[y0 * stride + x0];
            valid[index_of(w, x, y)] = n == 0 ? 1 : 0;
        }
    return valid;
}

// The coarsest level's first guess: the hole filled inward one ring per sweep, each
// pixel the mean of its neighbours already known when the sweep began.
void fill_inward(const InpaintLevel& level, std::vector<Rgba>& estimate) {
    const int32_t w = level.width, h = level.height;
    std::vector<uint8_t> known(level.holes.size());
    for (size_t i = 0; i < known.size(); ++i) known[i] = level.holes[i] ? 0 : 1;
    std::vector<uint8_t> snapshot;
    static constexpr int32_t kNeighbours[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, 1}, {-1, 1}, {1, -1}};
    for (bool changed = true; changed;) {
        changed = false;
        snapshot = known;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                if (snapshot[index_of(w, x, y)]) continue;
                float r = 0.f, g = 0.f, b = 0.f, a = 0.f;
                int count = 0;
                for (const auto& n : kNeighbours) {
                    const int32_t nx = x + n[0], ny = y + n[1];
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || !snapshot[index_of(w, nx, ny)]) continue;
                    const Rgba& p = estimate[index_of(w, nx, ny)];
                    r += p.r, g += p.g, b += p.b, a += p.a;
                    ++count;
                }
                if (count == 0) continue;
                const float c = float(count);
                estimate[index_of(w, x, y)] = Rgba{r / c, g / c, b / c, a / c};
                known[index_of(w, x, y)] = 1;
                changed = true;
            }
    }
}

// The search state of one level.
class LevelSearch {
public:
    LevelSearch(const InpaintLevel& level, uint32_t seed, std::vector<Rgba>& estimate, std::vector<Match>& field)
        : level_(level), seed_(seed), estimate_(estimate), field_(field), valid_(valid_centres(level)) {}

    void run() {
        const int32_t w = level_.width, h = level_.height;
        for (size_t i = 0; i < level_.holes.size(); ++i)
            if (!level_.holes[i]) estimate_[i] = level_.pixels[i];
        std::vector<Position> candidates;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                if (valid_[index_of(w, x, y)]) candidates.push_back(Position{x, y});
        if (candidates.empty()) return;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                if (level_.holes[index_of(w, x, y)]) holes_.push_back(Position{x, y});
        if (holes_.empty()) return;
        build_sweep();
        distance_.assign(level_.holes.size(), kLargestDistance);

        const uint32_t n = uint32_t(candidates.size());
        for_hole_chunks([&](const Position& p) {
            const size_t i = index_of(w, p.x, p.y);
            Match& m = field_[i];
            if (!is_valid(m.x, m.y)) {
                const float u = level_random(0, seed_, p.x, p.y);
                const uint32_t pick = uint32_t(std::floor(u * float(n))) % n;
                m = Match{candidates[pick].x, candidates[pick].y};
            }
            distance_[i] = patch_distance(level_, estimate_, p.x, p.y, m.x, m.y, kUnbounded);
        });

        for (int32_t iteration = 0; iteration < kIterations; ++iteration) {
            for (uint32_t pass = 0; pass < 4; ++pass) {
                const uint32_t salt_base = 977u * pass + 31u * uint32_t(iteration);
                const int32_t d = pass % 2 == 0 ? -1 : 1;
                sweep(d, salt_base);
            }
            vote();
        }
    }

private:
    // A pass visits the hole list in order (forward) or in reverse, and each pixel reads
    // only its own match and those of its two neighbours on the pass's side, which come
    // before it in that order. So the hole is cut into squares: the squares on one
    // anti-diagonal depend only on the diagonal before, and run side by side, each one's
    // pixels in list order. Every pixel sees what it would see in one long walk; the
    // bytes are those of the plain order at every pool size.
    struct SweepBlock {
        size_t first = 0;  // into holes_, which is re-sorted by block
        size_t end = 0;
    };

    void build_sweep() {
        const int32_t bw = (level_.width + kSweepBlock - 1) / kSweepBlock;
        auto block_of = [&](const Position& p) { return size_t(p.y / kSweepBlock) * size_t(bw) + size_t(p.x / kSweepBlock); };
        // Stable: each block keeps its pixels in row-major order.
        std::stable_sort(holes_.begin(), holes_.end(),
                         [&](const Position& a, const Position& b) { return block_of(a) < block_of(b); });
        std::vector<std::pair<int32_t, SweepBlock>> blocks;  // (diagonal, span)
        for (size_t k = 0; k < holes_.size();) {
            const size_t key = block_of(holes_[k]);
            size_t end = k;
            while (end < holes_.size() && block_of(holes_[end]) == key) ++end;
            const int32_t diagonal = holes_[k].x / kSweepBlock + holes_[k].y / kSweepBlock;
            blocks.push_back({diagonal, SweepBlock{k, end}});
            k = end;
        }
        std::stable_sort(blocks.begin(), blocks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t k = 0; k < blocks.size();) {
            std::vector<SweepBlock> diagonal;
            size_t end = k;
            for (; end < blocks.size() && blocks[end].first == blocks[k].first; ++end) diagonal.push_back(blocks[end].second);
            diagonals_.push_back(std::move(diagonal));
            k = end;
        }
    }

    void sweep(int32_t d, uint32_t salt_base) {
        const auto run_block = [&](const SweepBlock& b) {
            if (d < 0) {
                for (size_t k = b.first; k < b.end; ++k) improve(holes_[k], d, salt_base);
            } else {
                for (size_t k = b.end; k-- > b.first;) improve(holes_[k], d, salt_base);
            }
        };
        const auto run_diagonal = [&](const std::vector<SweepBlock>& diagonal) {
            parallel_for_index(diagonal.size(), [&](size_t i) { run_block(diagonal[i]); });
        };
        if (d < 0) {
            for (const auto& diagonal : diagonals_) run_diagonal(diagonal);
        } else {
            for (size_t k = diagonals_.size(); k-- > 0;) run_diagonal(diagonals_[k]);
        }
    }

    bool is_valid(int64_t x, int64_t y) const {
        return x >= kHalf && y >= kHalf && x < level_.width - kHalf && y < level_.height - kHalf &&
               valid_[index_of(level_.width, int32_t(x), int32_t(y))];
    }

    // f(p) for every hole pixel, in chunks on the pool; f must touch only p's own slots.
    template <class F>
    void for_hole_chunks(F&& f) {
        const size_t chunks = (holes_.size() + kHoleChunk - 1) / kHoleChunk;
        parallel_for_index(chunks, [&](size_t c) {
            const size_t end = std::min(holes_.size(), (c + 1) * kHoleChunk);
            for (size_t k = c * kHoleChunk; k < end; ++k) f(holes_[k]);
        });
    }

    // Tries (cx, cy) as the match of p: kept when strictly closer than the current one.
    bool try_match(const Position& p, size_t i, int32_t cx, int32_t cy) {
        const float dist = patch_distance(level_, estimate_, p.x, p.y, cx, cy, distance_[i]);
        if (!(dist < distance_[i])) return false;
        distance_[i] = dist;
        field_[i] = Match{cx, cy};
        return true;
    }

    // Propagation from the two neighbours on the pass's side, then the random search
    // around the match with halving radii.
    void improve(const Position& p, int32_t d, uint32_t salt_base) {
        const int32_t w = level_.width, h = level_.height;
        const size_t i = index_of(w, p.x, p.y);
        for (const auto& [nx, ny] : {std::pair{p.x + d, p.y}, std::pair{p.x, p.y + d}}) {
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || !level_.holes[index_of(w, nx, ny)]) continue;
            const Match& m = field_[index_of(w, nx, ny)];
            const int64_t cx = int64_t(m.x) - (nx - p.x), cy = int64_t(m.y) - (ny - p.y);
            if (is_valid(cx, cy)) try_match(p, i, int32_t(cx), int32_t(cy));
        }
        Match c = field_[i];
        int32_t radius = std::max(w, h);
        for (uint32_t k = 0; radius > 0; radius /= 2, ++k) {
            const float uy = level_random(salt_base + 1 + 2 * k, seed_, p.y, p.x);
            const float ux = level_random(salt_base + 2 * k, seed_, p.x, p.y);
            const int32_t dy = to_i32((2.f * uy - 1.f) * float(radius));
            const int32_t dx = to_i32((2.f * ux - 1.f) * float(radius));
            const int64_t cx = int64_t(c.x) + dx, cy = int64_t(c.y) + dy;
            if (!is_valid(cx, cy)) continue;
            if (try_match(p, i, int32_t(cx), int32_t(cy))) c = Match{int32_t(cx), int32_t(cy)};
        }
    }

    // Every hole pixel becomes the weighted mean of what the matches of the patches
    // covering it propose; then every distance is measured again.
    void vote() {
        const int32_t w = level_.width, h = level_.height;
        // Each hole pixel's proposals weigh by its own distance: computed once, not once
        // for every pixel its patch covers.
        weights_.resize(distance_.size());
        for_hole_chunks([&](const Position& p) {
            const size_t i = index_of(w, p.x, p.y);
            weights_[i] = std::max(std::exp((distance_[i] / -49.f) * 8.f), 0.0001f);
        });
        std::vector<Rgba> next = estimate_;
        for_hole_chunks([&](const Position& p) {
            float sw = 0.f, sr = 0.f, sg = 0.f, sb = 0.f, sa = 0.f;
            for (int32_t oy = -kHalf; oy <= kHalf; ++oy) {
                const int32_t qy = p.y + oy;
                if (qy < 0 || qy >= h) continue;
                for (int32_t ox = -kHalf; ox <= kHalf; ++ox) {
                    const int32_t qx = p.x + ox;
                    if (qx < 0 || qx >= w) continue;
                    const size_t q = index_of(w, qx, qy);
                    if (!level_.holes[q]) continue;
                    const Match& m = field_[q];
                    const int32_t sx = std::clamp<int64_t>(int64_t(m.x) - ox, 0, w - 1);
                    const int32_t sy = std::clamp<int64_t>(int64_t(m.y) - oy, 0, h - 1);
                    const Rgba& s = level_.pixels[index_of(w, sx, sy)];
                    const float weight = weights_[q];
                    sw += weight;
                    sr += weight * s.r, sg += weight * s.g, sb += weight * s.b, sa += weight * s.a;
                }
            }
            if (sw > 0.f) next[index_of(w, p.x, p.y)] = Rgba{sr / sw, sg / sw, sb / sw, sa / sw};
        });
        estimate_ = std::move(next);
        for_hole_chunks([&](const Position& p) {
            const size_t i = index_of(w, p.x, p.y);
            distance_[i] = patch_distance(level_, estimate_, p.x, p.y, field_[i].x, field_[i].y, kUnbounded);
        });
    }

    const InpaintLevel& level_;
    uint32_t seed_;
    std::vector<Rgba>& estimate_;
    std::vector<Match>& field_;
    std::vector<uint8_t> valid_;
    std::vector<Position> holes_;
    std::vector<std::vector<SweepBlock>> diagonals_;
    std::vector<float> distance_;
    std::vector<float> weights_;
};

// The estimate and the field carried to the next finer level (nearest neighbour; the
// match doubled and offset by the pixel's place among the four children).
void upsample(const InpaintLevel& coarse, const InpaintLevel& fine, std::vector<Rgba>& estimate,
              std::vector<Match>& field) {
    std::vector<Rgba> fine_estimate(fine.pixels.size());
    std::vector<Match> fine_field(fine.pixels.size());
    parallel_row_chunks(fine.height, 32, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < fine.width; ++x) {
                const int32_t cx = std::min(x / 2, coarse.width - 1), cy = std::min(y / 2, coarse.height - 1);
                const size_t c = index_of(coarse.width, cx, cy), f = index_of(fine.width, x, y);
                fine_estimate[f] = estimate[c];
                const Match& m = field[c];
                fine_field[f] = Match{int32_t(2 * int64_t(m.x) + x % 2), int32_t(2 * int64_t(m.y) + y % 2)};
            }
    });
    estimate = std::move(fine_estimate);
    field = std::move(fine_field);
}

}  // namespace

float patch_distance(const InpaintLevel& level, const std::vector<Rgba>& estimate, int32_t tx, int32_t ty, int32_t sx,
                     int32_t sy, float bound) {
    const int32_t w = level.width, h = level.height;
    float sum = 0.f;
    if (tx >= kHalf && ty >= kHalf && sx >= kHalf && sy >= kHalf && tx < w - kHalf && ty < h - kHalf &&
        sx < w - kHalf && sy < h - kHalf) {
        // Both windows inside the level: nothing to skip or clamp (the same sums in the
        // same order as below).
        const Rgba* t = estimate.data() + size_t(ty - kHalf) * size_t(w) + size_t(tx - kHalf);
        const Rgba* s = level.pixels.data() + size_t(sy - kHalf) * size_t(w) + size_t(sx - kHalf);
        for (int32_t row = 0; row < 2 * kHalf + 1; ++row, t += w, s += w)
            for (int32_t k = 0; k < 2 * kHalf + 1; ++k) {
                const float dr = t[k].r - s[k].r, dg = t[k].g - s[k].g, db = t[k].b - s[k].b, da = t[k].a - s[k].a;
                sum += dr * dr;
                sum += dg * dg;
                sum += db * db;
                sum += da * da;
                if (sum > bound) return sum;
            }
        return sum;
    }
    for (int32_t dy = -kHalf; dy <= kHalf; ++dy) {
        const int64_t ty2 = int64_t(ty) + dy;
        if (ty2 < 0 || ty2 >= h) continue;
        const int32_t sy2 = int32_t(std::clamp<int64_t>(int64_t(sy) + dy, 0, h - 1));
        const Rgba* target_row = estimate.data() + size_t(ty2) * size_t(w);
        const Rgba* source_row = level.pixels.data() + size_t(sy2) * size_t(w);
        for (int32_t dx = -kHalf; dx <= kHalf; ++dx) {
            const int64_t tx2 = int64_t(tx) + dx;
            if (tx2 < 0 || tx2 >= w) continue;
            const Rgba& t = target_row[tx2];
            const Rgba& s = source_row[std::clamp<int64_t>(int64_t(sx) + dx, 0, w - 1)];
            const float dr = t.r - s.r, dg = t.g - s.g, db = t.b - s.b, da = t.a - s.a;
            sum += dr * dr;
            sum += dg * dg;
            sum += db * db;
            sum += da * da;
            if (sum > bound) return sum;
        }
    }
    return sum;
}

bool source_patch_is_valid(const InpaintLevel& level, int32_t x, int32_t y) {
    if (x < kHalf || y < kHalf || x > level.width - 1 - kHalf || y > level.height - 1 - kHalf) return false;
    for (int32_t wy = y - kHalf; wy <= y + kHalf; ++wy)
        for (int32_t wx = x - kHalf; wx <= x + kHalf; ++wx)
            if (level.holes[index_of(level.width, wx, wy)]) return false;
    return true;
}

std::vector<Rgba> patchmatch_inpaint(const InpaintLevel& level0) {
    // The pyramid: level 0 is the input, each further level a halving of the last.
    std::vector<InpaintLevel> coarser;
    const InpaintLevel* last = &level0;
    while (last->width >= kMinLevelSide && last->height >= kMinLevelSide && coarser.size() + 1 < kMaxLevels) {
        coarser.push_back(halved(*last));
        last = &coarser.back();
    }
    const auto level_at = [&](size_t index) -> const InpaintLevel& {
        return index == 0 ? level0 : coarser[index - 1];
    };

    const size_t coarsest = coarser.size();
    std::vector<Rgba> estimate = level_at(coarsest).pixels;
    std::vector<Match> field(estimate.size());
    fill_inward(level_at(coarsest), estimate);
    for (size_t index = coarsest + 1; index-- > 0;) {
        const InpaintLevel& level = level_at(index);
        LevelSearch(level, uint32_t(index) + 20973u, estimate, field).run();
        if (index > 0) upsample(level, level_at(index - 1), estimate, field);
    }
    return estimate;
}

}  // namespace orvane
