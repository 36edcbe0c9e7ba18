// What a batch buys: 1,000 sets in one transaction against 1,000 sets each durable on its
// own (one sync apiece), on a store in a fresh temporary folder.
#include "platform/sqlite/SqliteSettings.h"
#include "state/SavedKeys.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kSets = 1000;

// A fresh store per benchmark, removed afterwards; the keys are the game's own record keys.
class StoreFixture {
public:
    StoreFixture() {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("md-bench-store-" + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
        SqliteSettings::OpenError error;
        std::string reason;
        store_ = SqliteSettings::Open(dir_ / "settings.db", log_, error, reason);
        for (int l = 0; l < kSets; ++l) keys_.push_back(keys::RecordTime(l % 2, (l / 2) % 2, l / 4));
    }
    ~StoreFixture() {
        store_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    SqliteSettings* store() { return store_.get(); }
    const std::vector<std::string>& keys() const { return keys_; }

private:
    std::filesystem::path dir_;
    engine::Log log_;
    std::unique_ptr<SqliteSettings> store_;
    std::vector<std::string> keys_;
};

void BM_ThousandSetsInOneBatch(benchmark::State& state) {
    StoreFixture f;
    if (!f.store()) {
        state.SkipWithError("cannot open the store");
        return;
    }
    float v = 0.0f;
    for (auto _ : state) {
        engine::SettingsStore::Batch batch(*f.store());
        for (const auto& k : f.keys()) f.store()->SetFloat(k, v += 1.0f);
    }
    state.SetItemsProcessed(state.iterations() * kSets);
}
BENCHMARK(BM_ThousandSetsInOneBatch)->Unit(benchmark::kMillisecond);

void BM_ThousandSetsOneByOne(benchmark::State& state) {
    StoreFixture f;
    if (!f.store()) {
        state.SkipWithError("cannot open the store");
        return;
    }
    float v = 0.0f;
    for (auto _ : state)
        for (const auto& k : f.keys()) f.store()->SetFloat(k, v += 1.0f);
    state.SetItemsProcessed(state.iterations() * kSets);
}
BENCHMARK(BM_ThousandSetsOneByOne)->Unit(benchmark::kMillisecond);

// Reads, for scale: the level-select screen reads two keys per level shown.
void BM_ThousandGets(benchmark::State& state) {
    StoreFixture f;
    if (!f.store()) {
        state.SkipWithError("cannot open the store");
        return;
    }
    {
        engine::SettingsStore::Batch batch(*f.store());
        for (const auto& k : f.keys()) f.store()->SetFloat(k, 1.0f);
    }
    for (auto _ : state)
        for (const auto& k : f.keys()) benchmark::DoNotOptimize(f.store()->GetFloat(k));
    state.SetItemsProcessed(state.iterations() * kSets);
}
BENCHMARK(BM_ThousandGets)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
