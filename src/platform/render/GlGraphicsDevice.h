#pragma once
// The OpenGL device (3.3 core on the desktop, GLES 3.0 where the context is ES).
// Create it with a current context; destroy it while the context is still
// current. It owns every GL object it made and reports on destruction any handle
// its owner failed to free. Main thread only.
#include <memory>
#include <string>

#include "platform/render/GraphicsDevice.h"
#include "platform/render/Shaders.h"

namespace eng {

// Null (logged, with the compiler's message) when the programs do not build.
std::unique_ptr<GraphicsDevice> CreateGlGraphicsDevice();

// Compiles and links one program of the renderer (with the mesh program's
// feature bits) in the current context; false with the info log in `error`.
// For tests of the shader sources.
bool CompileShaderProgram(ShaderProgramKind program, ShaderDialect dialect, unsigned features, std::string& error);

}  // namespace eng
