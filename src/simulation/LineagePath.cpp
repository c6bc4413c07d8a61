#include "simulation/LineagePath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "domain/DataCenter.h"

namespace petri {

namespace {

struct NumberTrait {
    float UnitProperty::*field;
    const char* key;
    const char* title;
    float low;
    float high;
};

// The inherited numbers in the info panel's row order, with the bounds mutation keeps
// them in; health and energy are what a unit starts its life with.
const NumberTrait kNumbers[] = {
    {&UnitProperty::size, "trait_size", "Size", DataCenter::minUnitSize, DataCenter::maxUnitSize},
    {&UnitProperty::maxSpeed, "trait_speed", "Top speed", DataCenter::minSpeed, DataCenter::maxSpeed},
    {&UnitProperty::initialHealthPoint, "trait_healthPoint", "Health", DataCenter::minHealthPoint,
     DataCenter::maxHealthPoint},
    {&UnitProperty::initialEnergy, "trait_energyPoint", "Energy", DataCenter::minEnergy,
     DataCenter::maxEnergy},
    {&UnitProperty::attackPoint, "trait_attackPoint", "Attack power", DataCenter::minAttackPoint,
     DataCenter::maxAttackPoint},
    {&UnitProperty::poisoningPoint, "trait_poisoningPoint", "Poison strength",
     DataCenter::minPoisoningPoint, DataCenter::maxPoisoningPoint},
    {&UnitProperty::poisoningTime, "trait_poisoningTime", "Poison duration",
     DataCenter::minPoisoningTime, DataCenter::maxPoisoningTime},
    {&UnitProperty::immunity, "trait_immunity", "Immunity", DataCenter::minImmunity,
     DataCenter::maxImmunity},
    {&UnitProperty::metabolism, "trait_metabolism", "Metabolism", DataCenter::minMetabolism,
     DataCenter::maxMetabolism},
    {&UnitProperty::weakness, "trait_weakness", "Weakness", DataCenter::minWeakness,
     DataCenter::maxWeakness},
    {&UnitProperty::maturityAge, "trait_maturityAge", "Maturity age", DataCenter::minMaturityAge,
     DataCenter::maxMaturityAge},
};

template <class E>
void AddChoice(std::vector<LineageChange>& out, E before, E after, const char* key,
               const char* title, bool capitalised = false) {
    if (before == after) return;
    LineageChange c;
    c.key = key;
    c.title = title;
    c.choice = true;
    c.value = capitalised ? std::string(EnumName(after)) : std::string(EnumNameLower(after));
    c.share = 1.0f;
    out.push_back(std::move(c));
}

// The largest share any trait moved between two records (1 for a signal or a choice).
float LargestMove(const UnitProperty& older, const UnitProperty& newer) {
    float largest = 0.0f;
    for (const LineageChange& c : LineagePath::Changes(older, newer))
        largest = std::max(largest, c.share);
    return largest;
}

}  // namespace

std::vector<LineageChange> LineagePath::Changes(const UnitProperty& older,
                                                const UnitProperty& newer) {
    std::vector<LineageChange> out;
    // The value texts as the info panel writes them: kinds and movements by name, the
    // rest in lower case.
    AddChoice(out, older.type, newer.type, "trait_type", "Kind", true);
    AddChoice(out, older.moveType, newer.moveType, "trait_movement", "Movement", true);
    AddChoice(out, older.smellType, newer.smellType, "trait_smell", "Signal");
    AddChoice(out, older.huntType, newer.huntType, "trait_hunt", "Hunts");
    AddChoice(out, older.attackType, newer.attackType, "trait_attack", "Attack");
    AddChoice(out, older.messageType, newer.messageType, "trait_message", "Message");
    AddChoice(out, older.energyType, newer.energyType, "trait_energy", "Nutrition");
    AddChoice(out, older.splitType, newer.splitType, "trait_split", "Reproduction");
    for (const NumberTrait& t : kNumbers) {
        const float a = older.*t.field;
        const float b = newer.*t.field;
        if (a == b) continue;
        LineageChange c;
        c.key = t.key;
        c.title = t.title;
        c.before = a;
        c.after = b;
        c.share = std::fabs(b - a) / (t.high - t.low);
        out.push_back(std::move(c));
    }
    // Choices first (share 1), then the numbers that moved most; equal moves keep the
    // panel's row order.
    std::stable_sort(out.begin(), out.end(), [](const LineageChange& x, const LineageChange& y) {
        return x.share > y.share;
    });
    return out;
}

std::vector<LineageStep> LineagePath::Steps(const LineageBook& book, LineageId id,
                                            float notableShare) {
    const std::vector<const LineageNode*> path = book.Path(id);  // newest first
    std::vector<LineageStep> steps;
    if (path.empty()) return steps;
    // Walk from the placed ancestor up, keeping a generation when it has moved far enough
    // from the last one kept; the newest is always kept.
    const LineageNode* lastKept = path.back();
    steps.push_back({*lastKept, 0, {}});
    std::int32_t folded = 0;
    for (std::size_t i = path.size() - 1; i-- > 0;) {
        const LineageNode* node = path[i];
        const bool newest = i == 0;
        const float moved = LargestMove(lastKept->atBirth, node->atBirth);
        const bool keep = newest || notableShare <= 0.0f || moved >= notableShare;
        if (!keep) {
            ++folded;
            continue;
        }
        steps.push_back({*node, folded, Changes(lastKept->atBirth, node->atBirth)});
        lastKept = node;
        folded = 0;
    }
    std::reverse(steps.begin(), steps.end());
    return steps;
}

std::string LineagePath::Describe(const LineageChange& change, const std::string& title) {
    if (change.choice) return title + " " + change.value;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%+.2f", static_cast<double>(change.after - change.before));
    return title + " " + buf;
}

}  // namespace petri
