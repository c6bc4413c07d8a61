#pragma once
// Room for a Bullet rigid body inside the component that owns it.

#include <cstddef>

class btCollisionShape;
class btRigidBody;

namespace petri::engine {

/// Holds at most one btRigidBody in place, so a Rigidbody and its Bullet body are one
/// allocation and the body's address follows from the component's: reading a unit's
/// velocity or pose is then one step from the component, not a pointer to chase first.
/// Used like the owning pointer it replaces: test it, then `->` or `*`. Not copyable.
class BodyStorage {
public:
    BodyStorage() = default;
    ~BodyStorage();
    BodyStorage(const BodyStorage&) = delete;
    BodyStorage& operator=(const BodyStorage&) = delete;

    /// Builds the body with no motion state (once; a second call is refused by assertion).
    btRigidBody& Emplace(float mass, btCollisionShape* shape);

    /// True once the body has been built.
    explicit operator bool() const { return made; }
    /// The body; only valid once it has been built.
    /// (The body is the only object ever built in `bytes`, at their start, so their address
    /// is the body's. std::launder would say so to the compiler, but clang's needs the
    /// complete type, which this header keeps out of every includer.)
    btRigidBody* get() const {
        return reinterpret_cast<btRigidBody*>(const_cast<unsigned char*>(bytes));
    }
    btRigidBody* operator->() const { return get(); }
    btRigidBody& operator*() const { return *get(); }

    /// Bytes kept for the body (checked against Bullet's size where it is built).
    static constexpr std::size_t kBytes = 752;

private:
    alignas(16) unsigned char bytes[kBytes];
    bool made = false;
};

}  // namespace petri::engine
