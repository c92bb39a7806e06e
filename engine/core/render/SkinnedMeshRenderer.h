// The renderer of a mesh with blend shapes (a character's face); drawn like any mesh renderer.
#pragma once
#include "engine/core/render/MeshRenderer.h"

namespace eng {

class SkinnedMeshRenderer : public MeshRenderer {};

}  // namespace eng
