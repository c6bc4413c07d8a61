#pragma once
// First-in-first-out queues of idle burst objects, so a busy dish reuses its flashes and
// puffs instead of creating and destroying an object for each.

#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace petri::engine {
class GameObject;
class Template;
}  // namespace petri::engine

namespace petri {

class MicroPool : public engine::Component {
public:
    using Queue = std::deque<engine::Handle<engine::GameObject>>;

    /// The scene's pool; set in Awake, cleared when it is destroyed.
    static inline MicroPool* Instance = nullptr;

    Queue QueueEffectEngulf;
    Queue QueueEffectAttack;
    /// Death bursts; spore bursts use them too.
    Queue QueueEffectDie;

    void Awake() override;
    void OnDestroy() override;

    /// The oldest idle engulf burst, or a new copy of `objInPool` at the scene's top level.
    /// The caller activates, parents and places it.
    engine::GameObject* GetEffectEngulf(const engine::Template* objInPool);
    engine::GameObject* GetEffectAttack(const engine::Template* objInPool);
    engine::GameObject* GetEffectDie(const engine::Template* objInPool);
    void AddEffectEngulf(engine::GameObject* go);
    void AddEffectAttack(engine::GameObject* go);
    void AddEffectDie(engine::GameObject* go);
    /// True when the queue holds at least one live object.
    static bool CheckQueueAvaliable(Queue& queue);

private:
    static engine::GameObject* Take(Queue& queue, const engine::Template* objInPool);
    static void Add(Queue& queue, engine::GameObject* go);
};

}  // namespace petri
