// GLSL 3.30 sources of every program the desktop renderer uses.
#pragma once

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

}  // namespace eng::shaders
