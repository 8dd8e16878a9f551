/*
 * Measures writes and reads of integer preferences against a real database file. Each benchmark
 * owns a TempStore, which opens the store in a fresh folder and removes both when it goes out of
 * scope, so no run sees another's rows. Keys are built and rows seeded before the timed loop,
 * leaving mainly the store call inside it.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/prefs/PrefsStore.h"

namespace {

namespace fs = std::filesystem;

// A store in a temporary folder of its own, removed afterwards.
class TempStore {
public:
    TempStore() {
        std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
        // mkdtemp writes the generated name over the XXXXXX in place, hence the mutable string;
        // dir_ can only be taken from it afterwards.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        store_.emplace(dir_ / "prefs.db");
    }
    ~TempStore() {
        // The store is destroyed first, so its folder is not deleted from under it.
        store_.reset();
        fs::remove_all(dir_);
    }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    engine::PrefsStore& Store() { return *store_; }

private:
    fs::path dir_;
    std::optional<engine::PrefsStore> store_;
};

std::vector<std::string> Keys(int count) {
    std::vector<std::string> keys;
    for (int n = 0; n < count; ++n) keys.push_back("progress.route." + std::to_string(n));
    return keys;
}

// Every write is its own synced transaction: this is the price of one Set call.
void BM_SetIntSameKey(benchmark::State& state) {
    TempStore temp;
    int value = 0;
    for (auto _ : state) temp.Store().SetInt("progress.coins", ++value);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntSameKey);

void BM_SetIntManyKeys(benchmark::State& state) {
    TempStore temp;
    const std::vector<std::string> keys = Keys(1000);
    std::size_t next = 0;
    int value = 0;
    // A changing value: SQLite skips rewriting a row that did not change.
    for (auto _ : state) {
        // The value does not restart with the keys: on the second pass the first key goes from 1
        // to 1001, so its row really changes.
        temp.Store().SetInt(keys[next], ++value);
        next = (next + 1) % keys.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntManyKeys);

void BM_GetIntHit(benchmark::State& state) {
    TempStore temp;
    const std::vector<std::string> keys = Keys(static_cast<int>(state.range(0)));
    for (std::size_t n = 0; n < keys.size(); ++n) temp.Store().SetInt(keys[n], static_cast<int>(n));
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(temp.Store().GetInt(keys[next]));
        next = (next + 1) % keys.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetIntHit)->Arg(10)->Arg(1000);

void BM_GetIntMissing(benchmark::State& state) {
    TempStore temp;
    temp.Store().SetInt("progress.coins", 1);
    const std::string missing = "progress.never.written";
    // The one stored key is a different one, so each lookup is a miss; -1 is the default handed
    // in.
    for (auto _ : state) benchmark::DoNotOptimize(temp.Store().GetInt(missing, -1));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetIntMissing);

}  // namespace
