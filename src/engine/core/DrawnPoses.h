#pragma once
// Where a picture draws the bodies that physics moves: part of the way between the poses
// of the last two physics steps, so motion is smooth at any display rate, whatever the
// step's length.
//
// Physics records each dynamic body's local pose after every step (nothing else writes
// here); a picture then says how far it is between the last two steps, and the drawing
// asks for the drawn pose of what it draws. A transform moved by code since its step
// (born, respawned, teleported), or one physics did not record in the step before, is
// drawn where it is: only a continuous move slides. Reading never writes a transform, so
// a run goes the same with or without pictures; a run without pictures never makes one.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace petri::engine {

class Transform;

class DrawnPoses {
public:
    // ---- written by the physics step ----
    /// A physics step begins writing poses: those of the step before become the ones a
    /// picture slides from.
    void BeginStep();
    /// `t`'s local pose is what the step just left it at.
    void Moved(Transform& t);

    // ---- read by the drawing ----
    /// How far the next pictures are between the last two steps (0: the earlier, 1: the
    /// latest); clamped to 0..1.
    void SetAlpha(float alpha);
    float Alpha() const { return alpha; }
    /// Whether the last step moved any body it recorded by more than a picture shows (a
    /// still dish need not be redrawn between steps). A body held at rest under gravity
    /// and contacts still shifts by a hair each step: below `distance` (local units) and
    /// `angle` (radians) a move counts as none. By default a thousandth of each.
    bool Moving() const { return moving; }
    void SetStillWithin(float distance, float angle);
    /// The local pose `t` is drawn at, when it is a recorded body that only physics has
    /// moved since; false (and the outputs untouched) otherwise.
    bool DrawnLocalPose(const Transform& t, Vec3& position, Quat& rotation) const;
    /// The local-to-world matrix as drawn: like Transform::LocalToWorld with each
    /// recorded body on the way up at its drawn pose. Exactly LocalToWorld when none is.
    Mat4 LocalToWorld(const Transform& t) const;
    /// The world position as drawn.
    Vec3 Position(const Transform& t) const;
    /// Forgets every record (the scene's objects are going away).
    void Clear();

    /// The fraction of the way between the last two steps of length `step` for a picture
    /// `ahead` seconds of game time after the last frame ran, `accumulated` being the time
    /// that frame left unstepped. A picture never goes past the latest step (it does not
    /// guess where a body will be).
    static float AlphaBetween(double accumulated, double ahead, double step);

private:
    struct Record {
        const Transform* transform = nullptr;
        // The transform's own change stamp when recorded: a move by code bumps it.
        std::uint64_t stamp = 0;
        Vec3 fromPosition{0.0f};
        Quat fromRotation{1, 0, 0, 0};
        Vec3 toPosition{0.0f};
        Quat toRotation{1, 0, 0, 0};
        bool still = true;  // from == to: nothing to slide
        // The drawn pose for `generation`, computed on first read.
        mutable std::uint64_t drawnGeneration = 0;
        mutable Vec3 drawnPosition{0.0f};
        mutable Quat drawnRotation{1, 0, 0, 0};
    };
    const Record* Find(const Transform& t, const std::vector<Record>& table) const;
    bool AnyDrawnOnChain(const Transform& t) const;
    Mat4 DrawnLocalToWorld(const Transform& t) const;

    std::vector<Record> current;
    std::vector<Record> previous;
    float alpha = 1.0f;
    // Grows with each change of alpha or of the records, so cached drawn poses go stale.
    std::uint64_t generation = 1;
    bool moving = false;
    float stillDistance = 1e-3f;
    float stillAngle = 1e-3f;
};

}  // namespace petri::engine
