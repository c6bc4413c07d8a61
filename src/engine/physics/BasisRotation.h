#pragma once
// The rotation of a Bullet basis as a quaternion, for reading every body back after a
// step.

#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btQuaternion.h>

#include <cmath>

namespace petri::engine {

/// The quaternion of a rotation matrix, with exactly the bits btMatrix3x3::getRotation
/// gives: the same operations in the same order, with the largest diagonal entry chosen
/// by the same comparisons. Bullet's version picks the entries through computed indices
/// (two remainders and a dozen indexed loads); here each of the three cases names its
/// entries, which makes it about half the work for a dish that reads two thousand bodies
/// a step.
inline btQuaternion RotationOfBasis(const btMatrix3x3& m) {
#if (defined(BT_USE_SSE_IN_API) && defined(BT_USE_SSE)) || defined(BT_USE_NEON)
    // Bullet's vector build computes it another way; only its own function gives its bits.
    btQuaternion q;
    m.getRotation(q);
    return q;
#else
    const btVector3& r0 = m[0];
    const btVector3& r1 = m[1];
    const btVector3& r2 = m[2];
    const btScalar m00 = r0.x(), m01 = r0.y(), m02 = r0.z();
    const btScalar m10 = r1.x(), m11 = r1.y(), m12 = r1.z();
    const btScalar m20 = r2.x(), m21 = r2.y(), m22 = r2.z();
    const btScalar trace = m00 + m11 + m22;
    if (trace > btScalar(0.0)) {
        btScalar s = std::sqrt(trace + btScalar(1.0));
        const btScalar w = s * btScalar(0.5);
        s = btScalar(0.5) / s;
        return btQuaternion((m21 - m12) * s, (m02 - m20) * s, (m10 - m01) * s, w);
    }
    // The largest diagonal entry, ties going the way Bullet's comparisons send them.
    const int i = m00 < m11 ? (m11 < m22 ? 2 : 1) : (m00 < m22 ? 2 : 0);
    if (i == 0) {
        btScalar s = std::sqrt(m00 - m11 - m22 + btScalar(1.0));
        const btScalar x = s * btScalar(0.5);
        s = btScalar(0.5) / s;
        return btQuaternion(x, (m10 + m01) * s, (m20 + m02) * s, (m21 - m12) * s);
    }
    if (i == 1) {
        btScalar s = std::sqrt(m11 - m22 - m00 + btScalar(1.0));
        const btScalar y = s * btScalar(0.5);
        s = btScalar(0.5) / s;
        return btQuaternion((m01 + m10) * s, y, (m21 + m12) * s, (m02 - m20) * s);
    }
    btScalar s = std::sqrt(m22 - m00 - m11 + btScalar(1.0));
    const btScalar z = s * btScalar(0.5);
    s = btScalar(0.5) / s;
    return btQuaternion((m02 + m20) * s, (m12 + m21) * s, z, (m10 - m01) * s);
#endif
}

}  // namespace petri::engine
