// The "model" asset kind: a character model file (assets/chara/<Name>.json) made into a scene-object
// template.
#pragma once
#include <memory>
#include <string>

#include "engine/core/assets/AssetStore.h"
#include "engine/core/assets/ObjectTemplate.h"

namespace Skirmora {

// A model file reads
//   {"controller": "anim/Chara.json",
//    "materials": {"body": {"color": "#2E7BFF", "rim": 0.3, "lit": true, "emission": "#000000"}, ...},
//    "parts": [{"name": "Head", "mesh": {"type": "sphere", "radius": 0.42}, "material": "body",
//               "position": [0, 1.28, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1], "children": [...]}]}
// Mesh types: box (size), sphere (radius), capsule (radius, height), cylinder (radius, height),
// hexPrism (radius, height) and eyes (eyeRadius, spacing; blend shape 0 closes them). The root carries an
// Animator playing the controller; a part whose mesh has blend shapes gets a SkinnedMeshRenderer.
class ModelTemplates {
public:
    static constexpr const char* KIND = "model";

    // Builds the template; a malformed file throws std::runtime_error naming the JSON position (line and
    // column, or the path of the offending value). The asset store adds the file's name.
    static std::shared_ptr<eng::ObjectTemplate> Parse(const std::string& bytes,
                                                      const eng::AssetStore::AssetInfo& info);
    static void Register();
};

}  // namespace Skirmora
