// The OpenGL entry points: the loader generated at build time on the desktop, WebGL2 (OpenGL ES 3.0)
// in the browser. Drawing code keeps to what OpenGL ES 3.0 also has, so one shader body serves both
// behind a different #version line.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <glad/gl.h>
#endif

namespace platform {

// Whether the context is OpenGL ES (a phone) rather than desktop core profile.
enum class GlFlavour { Core33, Es30 };

// The first line(s) every shader gets for the flavour.
const char* ShaderHeader(GlFlavour flavour);

}  // namespace platform
