// The availability of every catalogue item as the menus and the runner get it (a fresh
// catalogue marked through the operation registry and the fixed list, then flattened)
// beside the floor of that answer: each id looked up in a hash set of the available
// ids, built once. The counter ratio_ours_to_hash_set gives our time over the lookups'.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "commands/catalogue.h"
#include "ops/registry/register_operations.h"

namespace orvane {
namespace {

void BM_CatalogueAvailabilityBesideHashSet(benchmark::State& state) {
    register_operation_descriptions();
    const std::vector<std::pair<std::string, bool>> reference = flatten_catalogue(build_command_catalogue());
    std::unordered_set<std::string> available_ids;
    for (const auto& [id, available] : reference)
        if (available) available_ids.insert(id);
    double ours = 0.0, peer = 0.0;
    size_t items = 0, agree = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const std::vector<std::pair<std::string, bool>> flat = flatten_catalogue(build_command_catalogue());
        benchmark::DoNotOptimize(flat.data());
        const auto t1 = std::chrono::steady_clock::now();
        std::vector<char> looked_up(reference.size());
        for (size_t i = 0; i < reference.size(); ++i) looked_up[i] = available_ids.contains(reference[i].first);
        benchmark::DoNotOptimize(looked_up.data());
        const auto t2 = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        peer += std::chrono::duration<double>(t2 - t1).count();
        items = flat.size();
        agree = 0;
        for (size_t i = 0; i < flat.size() && i < looked_up.size(); ++i) agree += (flat[i].second == bool(looked_up[i]));
    }
    if (agree != items) state.SkipWithError("the hash set and the catalogue disagree");
    state.counters["items"] = double(items);
    state.counters["ours_us"] = 1e6 * ours / double(state.iterations());
    state.counters["hash_set_us"] = 1e6 * peer / double(state.iterations());
    state.counters["ratio_ours_to_hash_set"] = ours / peer;
}
BENCHMARK(BM_CatalogueAvailabilityBesideHashSet)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace orvane
