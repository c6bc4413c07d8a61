#include "engine/core/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace petri::engine {
namespace {
// Frame times summed in floats drift; a tween of N frames' length must still end on the
// Nth frame rather than one later.
constexpr float kEndTolerance = 1e-5f;
// Ids are unique over the process, not per engine, so a Tween kept from an earlier engine
// never names a tween of a later one.
TweenId nextTweenId = 1;
}  // namespace

TweenManager& TweenManager::Get() { return Engine::Get().GetTweens(); }

TweenManager* TweenManager::Find() {
    return Engine::Exists() ? &Engine::Get().GetTweens() : nullptr;
}

TweenId TweenManager::Add(Recipe recipe) {
    auto e = std::make_unique<Entry>();
    e->id = nextTweenId++;
    if (recipe.owner) {
        e->owner = Handle<Object>(const_cast<Object*>(recipe.owner));
        e->hasOwner = true;
    }
    if (!(recipe.duration >= 0.0f) || !std::isfinite(recipe.duration)) recipe.duration = 0.0f;
    e->recipe = std::move(recipe);
    TweenId id = e->id;
    if (e->recipe.target) byTarget[e->recipe.target].push_back(id);
    entries.push_back(std::move(e));
    return id;
}

TweenManager::Entry* TweenManager::Find(TweenId id) {
    if (id == 0) return nullptr;
    // Entries are appended with growing ids and removal keeps their order.
    auto it =
        std::lower_bound(entries.begin(), entries.end(), id,
                         [](const std::unique_ptr<Entry>& e, TweenId v) { return e->id < v; });
    if (it == entries.end() || (*it)->id != id || (*it)->finished) return nullptr;
    return it->get();
}

const TweenManager::Entry* TweenManager::Find(TweenId id) const {
    return const_cast<TweenManager*>(this)->Find(id);
}

bool TweenManager::OwnersAlive(const Entry& e) const {
    if (e.hasOwner && !e.owner.Get()) return false;
    if (e.hasLink && !e.link.Get()) return false;
    return true;
}

void TweenManager::StartUp(Entry& e) {
    if (e.started) return;
    e.started = true;
    if (e.recipe.startup) e.recipe.startup();
    if (e.onStart) {
        auto fn = std::move(e.onStart);
        e.onStart = nullptr;
        fn();
    }
}

void TweenManager::Finish(Entry& e, bool complete) {
    if (e.finished) return;
    if (complete && OwnersAlive(e)) {
        StartUp(e);
        if (!OwnersAlive(e) || e.finished) {
            e.finished = true;
            return;
        }
        if (e.recipe.apply) e.recipe.apply(1.0f);
        e.finished = true;
        // Run the callback last and from a local: it may start or kill tweens.
        auto fn = std::move(e.onComplete);
        e.onComplete = nullptr;
        if (fn) fn();
        return;
    }
    e.finished = true;
}

void TweenManager::Advance(float dt) {
    if (!(dt > 0.0f)) dt = 0.0f;
    ++advancing;
    // Only the tweens that exist now; those added by callbacks wait for the next frame.
    std::size_t n = entries.size();
    for (std::size_t i = 0; i < n && i < entries.size(); ++i) {
        Entry& e = *entries[i];
        if (e.finished) continue;
        if (!OwnersAlive(e)) {
            e.finished = true;  // the target is gone: end quietly
            continue;
        }
        float step = dt;
        if (e.waited < e.delay) {
            float wait = std::min(step, e.delay - e.waited);
            e.waited += wait;
            step -= wait;
            if (e.waited < e.delay) continue;
        }
        StartUp(e);
        if (e.finished || !OwnersAlive(e)) {
            e.finished = true;
            continue;
        }
        e.elapsed += step;
        if (e.elapsed + kEndTolerance >= e.recipe.duration) {
            e.elapsed = e.recipe.duration;
            Finish(e, true);
            continue;
        }
        float t = e.recipe.duration > 0.0f ? e.elapsed / e.recipe.duration : 1.0f;
        if (e.recipe.apply) e.recipe.apply(EaseValue(e.ease, t));
    }
    --advancing;
    Sweep();
}

void TweenManager::Sweep() {
    if (advancing > 0) return;
    for (const auto& e : entries) {
        if (!e->finished || !e->recipe.target) continue;
        auto it = byTarget.find(e->recipe.target);
        if (it == byTarget.end()) continue;
        auto& ids = it->second;
        ids.erase(std::remove(ids.begin(), ids.end(), e->id), ids.end());
        if (ids.empty()) byTarget.erase(it);
    }
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const std::unique_ptr<Entry>& e) { return e->finished; }),
                  entries.end());
}

void TweenManager::Clear() {
    // Move out first: destroying the callables may run destructors that touch tweens.
    std::vector<std::unique_ptr<Entry>> old;
    old.swap(entries);
    byTarget.clear();
    for (auto& e : old) e->finished = true;
}

bool TweenManager::Kill(TweenId id, bool complete) {
    Entry* e = Find(id);
    if (!e) return false;
    Finish(*e, complete);
    return true;
}

int TweenManager::KillTarget(const void* target, bool complete) {
    if (!target) return 0;
    // Collect ids first: a completion may add or kill tweens.
    auto found = byTarget.find(target);
    if (found == byTarget.end()) return 0;
    std::vector<TweenId> ids = found->second;
    int killed = 0;
    for (TweenId id : ids) {
        Entry* e = Find(id);
        if (!e) continue;
        // A tween whose owner is gone is already over; it does not count as killed.
        if (OwnersAlive(*e)) ++killed;
        Finish(*e, complete);
    }
    return killed;
}

bool TweenManager::HasTarget(const void* target) const {
    if (!target) return false;
    auto found = byTarget.find(target);
    if (found == byTarget.end()) return false;
    for (TweenId id : found->second) {
        const Entry* e = Find(id);
        if (e && OwnersAlive(*e)) return true;
    }
    return false;
}

bool TweenManager::IsActive(TweenId id) const {
    const Entry* e = Find(id);
    return e && OwnersAlive(*e);
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(
        entries.begin(), entries.end(),
        [&](const std::unique_ptr<Entry>& e) { return !e->finished && OwnersAlive(*e); }));
}

void TweenManager::SetEase(TweenId id, Ease ease) {
    if (Entry* e = Find(id)) e->ease = ease;
}

void TweenManager::SetDelay(TweenId id, float seconds) {
    Entry* e = Find(id);
    if (!e) return;
    if (e->started) {
        Log::Debug("Tween: SetDelay ignored on a tween that has already started");
        return;
    }
    e->delay = seconds > 0.0f && std::isfinite(seconds) ? seconds : 0.0f;
}

void TweenManager::SetOnComplete(TweenId id, std::function<void()> callback) {
    if (Entry* e = Find(id)) e->onComplete = std::move(callback);
}

void TweenManager::SetOnStart(TweenId id, std::function<void()> callback) {
    Entry* e = Find(id);
    if (!e) return;
    if (e->started) {
        Log::Debug("Tween: OnStart ignored on a tween that has already started");
        return;
    }
    e->onStart = std::move(callback);
}

void TweenManager::SetLink(TweenId id, const Object& object) {
    Entry* e = Find(id);
    if (!e) return;
    e->link = Handle<Object>(const_cast<Object*>(&object));
    e->hasLink = true;
}

float TweenManager::Elapsed(TweenId id) const {
    const Entry* e = Find(id);
    return e ? e->elapsed : 0.0f;
}

}  // namespace petri::engine
