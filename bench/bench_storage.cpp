// Unit files, the library index and language files: the costs of the calls the library
// scene makes at its start (read the index, load every unit file, load a language).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "library/UnitDataManager.h"
#include "library/XmlService.h"
#include "localisation/LanguageFile.h"

namespace {

namespace fs = std::filesystem;

// The name mixes multi-byte UTF-8 with double quotes, so writing it as JSON has to escape
// characters and reading it back has to undo that.
petri::UnitProperty SampleRecord() {
    petri::UnitProperty up;
    up.id = "1700000000";
    up.name = "变形虫 amoeba \"one\"";
    up.type = petri::UnitType::Cell;
    up.color = {0.1f, 0.2f, 0.3f};
    up.size = 0.35f;
    up.initialHealthPoint = up.healthPoint = 77.7f;
    up.initialEnergy = up.energy = 66.6f;
    up.attackPoint = 31.4f;
    up.maturityAge = 12.5f;
    up.maxSpeed = 7.25f;
    up.initialized = true;
    return up;
}

// The process id keeps two runs at the same time apart, but callers within one process get the
// same path, so each removes the folder when it finishes. Creating a folder that already exists is
// not an error. Log echo is turned off here too, before the caller starts timing.
fs::path ScratchFolder() {
    fs::path dir =
        fs::temp_directory_path() / ("petri_bench_storage_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    petri::engine::Log::SetEcho(false);
    return dir;
}

void BM_SerializeUnitData(benchmark::State& state) {
    const petri::UnitProperty up = SampleRecord();
    for (auto _ : state) benchmark::DoNotOptimize(petri::UnitDataManager::SerializeUnitData(up));
}
BENCHMARK(BM_SerializeUnitData);

void BM_DeserializeUnitData(benchmark::State& state) {
    // Serialized once outside the loop, so only the parsing is timed.
    const std::string text = petri::UnitDataManager::SerializeUnitData(SampleRecord());
    for (auto _ : state)
        benchmark::DoNotOptimize(petri::UnitDataManager::DeserializeUnitData(text));
}
BENCHMARK(BM_DeserializeUnitData);

// One save from the designer: the whole file through a temporary, flushed, renamed.
void BM_CreateUnitData(benchmark::State& state) {
    const fs::path dir = ScratchFolder();
    const std::string path = (dir / "unit_1700000000.json").string();
    const petri::UnitProperty up = SampleRecord();
    // The path never changes, so from the second pass on each save replaces an existing file.
    for (auto _ : state) petri::UnitDataManager::CreateUnitData(path, up);
    fs::remove_all(dir);
}
BENCHMARK(BM_CreateUnitData)->Unit(benchmark::kMicrosecond);

// Reading an index of N entries, as the library does at every start.
void BM_ReadIndex(benchmark::State& state) {
    const fs::path dir = ScratchFolder();
    const std::string index = (dir / "MicroDataFile.xml").string();
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Config>\n";
    for (int i = 0; i < state.range(0); ++i) {
        // For i = 7 this adds the line "<unit_7>7</unit_7>", indented by two spaces; the element
        // name is the unit's file name without its extension.
        text += "  <unit_" + std::to_string(i) + ">" + std::to_string(i) + "</unit_" +
                std::to_string(i) + ">\n";
    }
    text += "</Config>\n";
    petri::engine::TextFile::WriteAllBytesAtomic(index, text);
    // The file is written once above, but each pass opens and parses it again, so file access is
    // part of the result.
    for (auto _ : state) benchmark::DoNotOptimize(petri::XmlService::ReadNodeName(index));
    fs::remove_all(dir);
}
BENCHMARK(BM_ReadIndex)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ParseLanguageFile(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < state.range(0); ++i) {
        // The break goes between entries only: 100 entries get 99 breaks and the text ends without
        // one.
        if (i) text += "\r\n";
        text += "ui_key_" + std::to_string(i) + " = 细胞 text " + std::to_string(i);
    }
    for (auto _ : state) {
        // A new table for each pass means every parse fills an empty one; building and freeing it
        // is timed as well.
        petri::LanguageFile::Table table;
        petri::LanguageFile::Parse(text, "bench", table);
        benchmark::DoNotOptimize(table);
    }
    // Throughput counts UTF-8 bytes, not characters: the two Chinese characters in each entry add
    // six.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseLanguageFile)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
