/*
 * Streams unit records to a CSV file while the dish runs and gives the file its final name at the
 * end. Start opens the part file, writes the header and hooks the lineage book, whose callback
 * appends one Row per node. OnDestroy drains the book through that same hook, then Finish checks
 * the stream and renames or removes the part file. The listening flag ties the two ends together:
 * without a successful Start, teardown does nothing.
 */
#include "scenes/LineageCsv.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "scenes/RunCsv.h"
#include "simulation/GameManager.h"

namespace petri {

namespace {

std::string Number(float value) {
    // to_chars ignores the locale, so a decimal comma can't split a column; it writes the shortest
    // text that reads back as the same float, 0.1f as "0.1".
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

}  // namespace

std::string LineageCsv::Header() {
    return "lineage,parent,other_parent,design,generation,birth,death,cause,type,smell,hunt,"
           "size,max_speed,health,energy,attack,poison,poison_time,immunity,metabolism,"
           "weakness,maturity_age,mutation_rate";
}

std::string LineageCsv::Row(const LineageNode& n) {
    const UnitProperty& b = n.atBirth;
    // Column order must match Header. A living unit keeps its place with an empty death field.
    std::string row = std::to_string(n.id) + ',' + std::to_string(n.parent) + ',' +
                      std::to_string(n.otherParent) + ',' + RunCsv::Field(n.designName) + ',' +
                      std::to_string(n.generation) + ',' + Number(n.birthTime) + ',' +
                      (n.Alive() ? std::string() : Number(n.deathTime)) + ',' +
                      (n.cause ? std::string(DeathCauseName(*n.cause)) : std::string()) + ',' +
                      RunCsv::Field(EnumName(b.type)) + ',' + RunCsv::Field(EnumName(b.smellType)) +
                      ',' + RunCsv::Field(EnumName(b.huntType));
    for (float v : {b.size, b.maxSpeed, b.initialHealthPoint, b.initialEnergy, b.attackPoint,
                    b.poisoningPoint, b.poisoningTime, b.immunity, b.metabolism, b.weakness,
                    b.maturityAge, b.mutationRate})
        row += ',' + Number(v);
    return row;
}

void LineageCsv::Start() {
    GameManager* gm = GameManager::Instance;
    if (path.empty() || !gm) return;
    partPath = path + ".part";
    out.open(partPath, std::ios::binary | std::ios::trunc);
    if (!out) {
        engine::Log::Debug("lineage csv: cannot write " + partPath);
        return;
    }
    out << Header() << '\n';
    listening = true;
    gm->lineage.onLetGo = [this](const LineageNode& node) {
        if (out) out << Row(node) << '\n';
    };
}

void LineageCsv::OnDestroy() {
    if (!listening) return;
    // The units still recorded are written now (the run controller may be gone already;
    // it then handed them over as it went).
    if (GameManager* gm = GameManager::Instance) {
        // Clear has to run before the hook is dropped, or the remaining rows are lost.
        gm->lineage.Clear();
        gm->lineage.onLetGo = nullptr;
    }
    listening = false;
    Finish();
}

void LineageCsv::Finish() {
    // Flushing first makes a failed buffered write show in the state tested next.
    out.flush();
    const bool written = static_cast<bool>(out);
    out.close();
    std::error_code ec;
    if (written) std::filesystem::rename(partPath, path, ec);
    if (!written || ec) {
        engine::Log::Debug("lineage csv: " + path + " could not be written" +
                           (ec ? ": " + ec.message() : std::string()));
        std::filesystem::remove(partPath, ec);
    }
}

}  // namespace petri
