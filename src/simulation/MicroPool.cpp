/*
 * Lends out burst objects and takes them back, with a separate queue for each kind. The public
 * methods only choose the queue; Take and Add do the work. A burst leaves its queue while in use
 * and must be handed back through the matching Add method to be reused.
 */
#include "simulation/MicroPool.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace petri {

void MicroPool::Awake() { Instance = this; }

void MicroPool::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

engine::GameObject* MicroPool::GetEffectEngulf(const engine::Template* objInPool) {
    return Take(QueueEffectEngulf, objInPool);
}

engine::GameObject* MicroPool::GetEffectAttack(const engine::Template* objInPool) {
    return Take(QueueEffectAttack, objInPool);
}

engine::GameObject* MicroPool::GetEffectDie(const engine::Template* objInPool) {
    return Take(QueueEffectDie, objInPool);
}

void MicroPool::AddEffectEngulf(engine::GameObject* go) { Add(QueueEffectEngulf, go); }
void MicroPool::AddEffectAttack(engine::GameObject* go) { Add(QueueEffectAttack, go); }
void MicroPool::AddEffectDie(engine::GameObject* go) { Add(QueueEffectDie, go); }

bool MicroPool::CheckQueueAvaliable(Queue& queue) {
    // A pooled object can only vanish when its scene goes; drop such leftovers so the
    // queue never hands out a dead handle.
    while (!queue.empty() && !queue.front()) queue.pop_front();
    return !queue.empty();
}

// Reuses the oldest live object first and makes a new one only when none is idle, so the template
// matters only then.
engine::GameObject* MicroPool::Take(Queue& queue, const engine::Template* objInPool) {
    if (CheckQueueAvaliable(queue)) {
        engine::GameObject* go = queue.front().Get();
        queue.pop_front();
        return go;
    }
    if (!objInPool) {
        engine::Log::Debug("MicroPool: no burst template");
        return nullptr;
    }
    return engine::Instantiate(*objInPool, nullptr);
}

// Duplicates are not checked: hand an object back once per use, or two callers could receive it.
void MicroPool::Add(Queue& queue, engine::GameObject* go) {
    if (!go) return;
    queue.emplace_back(go);
}

}  // namespace petri
