// The textures behind the screens' raw images (movie frames), one per image, kept while it is drawn.
#pragma once
#include <epoxy/gl.h>

#include <vector>

namespace eng {

class UiRawImage;

class PictureTextures {
public:
    ~PictureTextures();
    // Call once per painted frame, before TextureOf.
    void BeginPaint() { ++paints; }
    // The texture holding the image's pixels, uploaded again when they changed.
    GLuint TextureOf(const UiRawImage& image);
    // Textures of images not drawn for a while go.
    void DropUnused();

private:
    struct Slot {
        unsigned long long key = 0, version = 0;
        GLuint texture = 0;
        int width = 0, height = 0;
        unsigned long paintedAt = 0;
    };
    std::vector<Slot> pictures;
    unsigned long paints = 0;
};

}  // namespace eng
