/*
 * Writes a run's statistics to a CSV file: Begin opens it and writes the header, Row appends one
 * line of current counts, and End closes it. Rows follow the manager's selectedUP, so the names
 * given to Begin must be in that same order for the columns to match.
 */
#include "scenes/RunCsv.h"

#include <map>

#include "domain/DataCenter.h"
#include "engine/core/Log.h"
#include "simulation/GameManager.h"

namespace petri {

void RunCsv::SetPath(const std::string& value) { path = value; }

// Quotes a field only when it holds a comma, quote or line break, doubling inner quotes: a"b
// becomes "a""b".
std::string RunCsv::Field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string RunCsv::Header(const std::vector<std::string>& names,
                           const std::vector<std::string>& ids) {
    std::map<std::string, int> uses;
    for (const std::string& n : names) ++uses[n];
    std::string line = "t,population,spores";
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string label = names[i];
        // Names A, A, B with ids 1, 2, 3 give the labels A_1, A_2 and B; an id missing from the
        // list is replaced by the index.
        const std::string id = i < ids.size() ? ids[i] : std::to_string(i);
        if (label.empty()) {
            label = id;
        } else if (uses[label] > 1) {
            label += "_" + id;
        }
        line += "," + Field(label + "_live") + "," + Field(label + "_mutations");
    }
    return line;
}

bool RunCsv::Begin(const std::vector<std::string>& names, const std::vector<std::string>& ids) {
    if (!Enabled()) return false;
    if (out.is_open()) out.close();
    // Truncating drops the previous contents, and binary mode keeps '\n' from being translated.
    out.open(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        engine::Log::Debug("stats csv: cannot write " + path);
        return false;
    }
    out << Header(names, ids) << '\n';
    out.flush();
    return true;
}

void RunCsv::Row(int second) {
    // Does nothing when Begin was disabled or failed, so callers need no check.
    if (!out.is_open()) return;
    out << second << ',' << DataCenter::population << ',' << DataCenter::sporeCount;
    if (GameManager* gm = GameManager::Instance) {
        for (const UnitProperty& up : gm->selectedUP) {
            const std::string id = up.id.value_or("");
            // Looking up with find avoids adding entries to the shared maps; a type without one is
            // written as 0.
            auto c = DataCenter::TypeCount.find(id);
            auto m = DataCenter::TypeMutationCount.find(id);
            out << ',' << (c == DataCenter::TypeCount.end() ? 0 : c->second) << ','
                << (m == DataCenter::TypeMutationCount.end() ? 0 : m->second);
        }
    }
    out << '\n';
    out.flush();
}

void RunCsv::End() {
    if (out.is_open()) out.close();
}

}  // namespace petri
