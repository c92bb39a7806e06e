// The local ad networks' creatives from assets/ads/creatives.json: full-screen cards and short clips
// (a few timed frames) for the game's own characters and its cross-promotion entries.
#pragma once
#include <string>
#include <vector>

#include "engine/core/base/Color.h"

namespace eng {

struct AdCreativeFrame {
    double seconds = 1.0;  // how long this frame shows before the next (clips loop)
    std::string headline;
    std::string body;
    std::string shape;  // a procedural sprite name ("star", "circle", ...)
    Color background{0.2f, 0.2f, 0.3f, 1};
    Color accent{1, 1, 1, 1};
};

struct AdCreative {
    std::string id;
    std::string kind;  // "card" (one frame) or "clip"
    std::vector<AdCreativeFrame> frames;
};

class AdCreatives {
public:
    // The creatives of the asset folder, read once; one plain built-in card when the file is missing or bad.
    static const std::vector<AdCreative>& All();
    // Parses creatives.json text; an entry without frames is left out.
    static std::vector<AdCreative> Parse(const std::string& text);
};

}  // namespace eng
