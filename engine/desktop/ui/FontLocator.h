// Finds a font file with Japanese glyphs through fontconfig.
#pragma once
#include <string>

namespace eng {

struct FontFile {
    std::string path;
    int faceIndex = 0;  // the face inside a collection (.ttc)
    std::string family;
};

class FontLocator {
public:
    // Prefers Noto Sans CJK JP, then any font fontconfig lists for ":lang=ja" (IPA Gothic on a small system).
    // False with an error naming the packages to install when no such font is there.
    static bool FindJapaneseFont(FontFile& out, std::string& error);
};

}  // namespace eng
