// GLSL 3.30 sources of every program the desktop renderer uses.
#pragma once
#include <string>

namespace eng::shaders {

extern const char* const MESH_VERTEX;
extern const char* const MESH_FRAGMENT;
extern const char* const SKY_VERTEX;
extern const char* const SKY_FRAGMENT;
extern const char* const SHADOW_VERTEX;
extern const char* const SHADOW_FRAGMENT;
extern const char* const PARTICLE_VERTEX;
extern const char* const PARTICLE_FRAGMENT;
extern const char* const POST_VERTEX;
extern const char* const POST_FRAGMENT;
extern const char* const UI_VERTEX;
extern const char* const UI_FRAGMENT;

// `source` with `defines` ("#define LIT\n…") put right after its #version line.
std::string Specialise(const char* source, const std::string& defines);

}  // namespace eng::shaders
