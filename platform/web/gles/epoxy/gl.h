#pragma once
// The browser build's stand-in for libepoxy: WebGL 2 is OpenGL ES 3.0, whose entry points
// Emscripten links directly, so the shared renderer's GL include resolves here instead.
#include <GLES3/gl3.h>
