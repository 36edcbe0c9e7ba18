// The renderer's shader sources, written once in the GLSL ES 3.00 subset so the same text
// serves GL 3.3 core and GLES 3 / WebGL 2; only the #version line differs.
#pragma once

#include <string>

namespace platform::shaders {

// The first lines of every shader for the running context.
std::string Header(bool gles);

// Lit, instanced meshes: per-instance model matrix, colour (material × tint) and material
// parameters (texture layer, emission, unlit).
extern const char* kMeshVertex;
extern const char* kMeshFragment;
// The same meshes lit at their corners, for copies drawn small (see Shaders.cpp).
extern const char* kMeshLitVertex;
extern const char* kMeshLitFragment;
// Camera-facing particle quads built on the CPU.
extern const char* kParticleVertex;
extern const char* kParticleFragment;
// The backdrop gradient behind the main camera, from a vertex-less full-screen triangle.
extern const char* kBackdropVertex;
extern const char* kBackdropFragment;
// UI quads, a fragment stage for each kind: pictures and plain colours with rounded corners,
// and text from the glyph atlas.
extern const char* kUiVertex;
extern const char* kUiFragment;
extern const char* kUiColourFragment;
extern const char* kUiTextFragment;

}  // namespace platform::shaders
