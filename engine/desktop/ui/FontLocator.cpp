// fontconfig queries for a Japanese-capable sans.
#include "engine/desktop/ui/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace eng {
namespace {
// The first font fontconfig lists for the pattern that really covers Japanese.
bool FirstJapanese(const char* patternText, FontFile& out) {
    // Each fontconfig object is held with its own destroy function, so every early return below
    // frees what was built so far.
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(
        FcNameParse(reinterpret_cast<const FcChar8*>(patternText)), FcPatternDestroy);
    if (!pattern) return false;
    // A listed font carries only the properties named here, so a property read in the loop must
    // also be in this set; the null ends the argument list.
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_STYLE, nullptr), FcObjectSetDestroy);
    // FcFontList returns only fonts that match the whole pattern, where FcFontMatch would
    // substitute the nearest one. A family that isn't installed therefore gives an empty set, and
    // the caller can go on to its next choice.
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(
        FcFontList(nullptr, pattern.get(), objects.get()), FcFontSetDestroy);
    if (!fonts) return false;
    // Regular faces first; a bold or light face only when nothing else is there.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < fonts->nfont; ++i) {
            FcPattern* font = fonts->fonts[i];
            FcChar8* file = nullptr;
            FcChar8* family = nullptr;
            FcChar8* style = nullptr;
            int index = 0;
            // Without a path the font can't be opened, so it is skipped. The other three are
            // optional and keep their null or 0 when absent.
            if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
            FcPatternGetInteger(font, FC_INDEX, 0, &index);
            FcPatternGetString(font, FC_FAMILY, 0, &family);
            FcPatternGetString(font, FC_STYLE, 0, &style);
            const std::string styleName = style ? reinterpret_cast<const char*>(style) : "";
            const bool regular = styleName.empty() || styleName == "Regular" || styleName == "Book";
            // With the styles "Bold" and "Regular" listed, the first pass skips Bold and takes
            // Regular; with Bold alone, the second pass takes it. A font without a style counts as
            // regular.
            if (pass == 0 && !regular) continue;
            // The strings belong to the font set, which is freed on return, so they are copied
            // into `out` here.
            out.path = reinterpret_cast<const char*>(file);
            out.faceIndex = index;
            out.family = family ? reinterpret_cast<const char*>(family) : "";
            return true;
        }
    }
    return false;
}
}  // namespace

bool FontLocator::FindJapaneseFont(FontFile& out, std::string& error) {
    if (!FcInit()) {
        error = "fontconfig could not start; install the package fontconfig";
        return false;
    }
    // Named families go first and the bare language pattern last, since that one accepts whichever
    // Japanese font is listed first. Each failed try leaves `out` untouched, and `error` is
    // written only on failure.
    if (FirstJapanese("Noto Sans CJK JP:lang=ja", out)) return true;
    if (FirstJapanese("IPAPGothic:lang=ja", out)) return true;
    if (FirstJapanese("IPAGothic:lang=ja", out)) return true;
    if (FirstJapanese(":lang=ja", out)) return true;
    error =
        "no Japanese font found through fontconfig (pattern \":lang=ja\"); install fonts-ipafont-gothic "
        "(or fonts-noto-cjk), for example: apt-get install -y fonts-ipafont-gothic";
    return false;
}

}  // namespace eng
