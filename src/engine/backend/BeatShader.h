#pragma once
// The vertex programs' bend of a beating part, step for step the same as
// engine/render/Beat.cpp (its numbers are Beat's constants); a cilium's normals turn
// with it (a flagellum's bend is too gentle to need it). Straight-line maths per
// vertex, one branch that is the same across an instance: cheap on a software rasteriser
// and valid in GLSL 3.30 and ES 3.00.

#define PETRI_BEAT                                                                     \
    "void Beat(inout vec3 p, inout vec3 n, float s, float phase, float amount,\n"      \
    "          float offset) {\n"                                                       \
    "    if (amount == 0.0) return;\n"                                                  \
    "    float u = fract(phase - offset);\n"                                            \
    "    if (amount > 0.0) {\n"                                                         \
    "        float wave = sin(6.2831853 * (u - 1.25 * s));\n"                           \
    "        p.x += amount * p.y * wave;\n"                                             \
    "        return;\n"                                                                 \
    "    }\n"                                                                           \
    "    float swing = -amount;\n"                                                      \
    "    float angle;\n"                                                                \
    "    float curl = 0.0;\n"                                                           \
    "    if (u < 0.3) {\n"                                                              \
    "        angle = -swing * cos(3.1415927 * u / 0.3);\n"                              \
    "    } else {\n"                                                                    \
    "        float r = (u - 0.3) / 0.7;\n"                                              \
    "        angle = swing * cos(3.1415927 * r);\n"                                     \
    "        curl = 1.2 * swing * sin(3.1415927 * r);\n"                                \
    "    }\n"                                                                           \
    "    float a = angle + curl * s;\n"                                                 \
    "    mat2 turn = mat2(cos(a), sin(a), -sin(a), cos(a));\n"                          \
    "    p.xy = turn * p.xy;\n"                                                         \
    "    n.xy = turn * n.xy;\n"                                                         \
    "}\n"
