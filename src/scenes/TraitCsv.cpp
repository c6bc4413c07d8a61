/*
 * Gathers drift samples as CSV text in memory and writes that text out in one go. While its scene
 * lives, TraitCsv holds the recorder's callback and passes samples to the shared TraitTable, which
 * turns each into rows and numbers the runs. CheckTarget uses none of the table's state, so it can
 * run before there is a table to write.
 */
#include "scenes/TraitCsv.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/FileWriter.h"
#include "scenes/RunCsv.h"
#include "simulation/DriftHistory.h"
#include "simulation/GameManager.h"
#include "simulation/PopulationRecorder.h"

namespace petri {

namespace {

// The shortest text that reads back to the same value; nothing for no value.
void AppendNumber(std::string& row, float value) {
    // The comma comes before the NaN test, so a missing value leaves an empty cell and later
    // columns stay under their headings: 3, NaN, 0.5 gives ",3,,0.5".
    row += ',';
    if (std::isnan(value)) return;
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec == std::errc()) row.append(buf, end);
}

}  // namespace

bool TraitTable::CheckTarget(const std::string& target, std::string& error) {
    struct stat st {};
    // A failed stat passes here, since a new name is allowed; the folder checks below still apply
    // to it.
    if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = "\"" + target + "\" is not a regular file";
        return false;
    }
    std::filesystem::path folder = std::filesystem::path(target).parent_path();
    // A bare name such as "drift.csv" has no parent path, so the current folder is tested.
    if (folder.empty()) folder = ".";
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = "cannot create \"" + target + "\": no folder \"" + folder.string() + "\"";
        return false;
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        error = "cannot create \"" + target + "\": " + std::strerror(errno);
        return false;
    }
    return true;
}

// The column order must match Rows: traits in the order of `drift.mean`, then signals in the order
// of `drift.share`.
std::string TraitTable::Header() {
    std::string line = "run,t,design_id,design,live";
    for (const DriftTraitInfo& t : DriftTraits()) line += "," + std::string(t.column);
    for (int s = 0; s < EnumCount<UnitSignal>(); ++s)
        line += "," + EnumNameLower(static_cast<UnitSignal>(s));
    return line;
}

std::string TraitTable::Rows(int run, const DriftSample& sample,
                             const std::vector<UnitProperty>& designs) {
    std::string rows;
    char time[32];
    auto [timeEnd, ec] = std::to_chars(time, time + sizeof time, sample.time);
    const std::string t = ec == std::errc() ? std::string(time, timeEnd) : std::string("0");
    for (std::size_t d = 0; d < sample.designs.size(); ++d) {
        const DesignDrift& drift = sample.designs[d];
        // Designs are paired with drift entries by index. An entry past the end of `designs` still
        // gets its row, with blank id and name; a design without a name shows its id.
        const UnitProperty* up = d < designs.size() ? &designs[d] : nullptr;
        const std::string id = up ? up->id.value_or("") : std::string();
        const std::string name = up ? up->name.value_or(id) : std::string();
        rows += std::to_string(run) + ',' + t + ',' + RunCsv::Field(id) + ',' +
                RunCsv::Field(name) + ',' + std::to_string(drift.live);
        for (float v : drift.mean) AppendNumber(rows, v);
        for (float v : drift.share) AppendNumber(rows, v);
        rows += '\n';
    }
    return rows;
}

void TraitTable::Add(const DriftSample& sample, const std::vector<UnitProperty>& designs) {
    if (text.empty()) text = Header() + '\n';
    // The second condition covers a table whose first sample is not at time 0: samples at 0.5,
    // 1.5, 0 are numbered run 1, 1, 2.
    if (sample.time == 0.0f || runs == 0) ++runs;
    text += Rows(runs, sample, designs);
}

bool TraitTable::Write(std::string& error) const {
    try {
        // With no samples the file still gets its heading line.
        engine::FileWriter::WriteAtomic(path, text.empty() ? Header() + '\n' : text);
        return true;
    } catch (const std::system_error& e) {
        error = "writing \"" + path + "\" failed: " + e.what();
        return false;
    }
}

void TraitCsv::Start() {
    PopulationRecorder* recorder = PopulationRecorder::Instance;
    if (!table || table->path.empty() || !recorder) return;
    listening = true;
    // The callback captures `this`, so OnDestroy must take it back before the component goes. The
    // game manager is looked up at each sample, and a sample without one is dropped.
    recorder->onDriftSample = [this](const DriftSample& sample) {
        const GameManager* gm = GameManager::Instance;
        if (table && gm) table->Add(sample, gm->selectedUP);
    };
}

void TraitCsv::OnDestroy() {
    // Only a component that set the callback clears it.
    if (!listening) return;
    if (PopulationRecorder* recorder = PopulationRecorder::Instance) recorder->onDriftSample = nullptr;
    listening = false;
}

}  // namespace petri
