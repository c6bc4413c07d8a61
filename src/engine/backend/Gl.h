#pragma once
// The OpenGL entry points the renderer uses: OpenGL 3.3 core on the desktop (through
// epoxy), OpenGL ES 3.0 in the browser (WebGL 2). The renderer keeps to their common part.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
