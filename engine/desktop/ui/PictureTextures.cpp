// Uploading raw images' pixels to textures, again only when they changed, and dropping unused ones.
#include "engine/desktop/ui/PictureTextures.h"

#include "engine/core/ui/UiElements.h"

namespace eng {

// Deleting textures needs the GL context, so this object must go while the context is still
// current.
PictureTextures::~PictureTextures() {
    for (const auto& p : pictures) glDeleteTextures(1, &p.texture);
}

// Finds the image's slot by key, creating it on first sight, and uploads only when the version
// differs. The texture is bound only while creating or uploading, so the caller must bind the
// returned name itself.
GLuint PictureTextures::TextureOf(const UiRawImage& image) {
    Slot* entry = nullptr;
    for (auto& p : pictures)
        if (p.key == image.textureKey()) entry = &p;
    if (!entry) {
        pictures.push_back({image.textureKey(), 0, 0, 0, 0, 0});
        entry = &pictures.back();
        glGenTextures(1, &entry->texture);
        glBindTexture(GL_TEXTURE_2D, entry->texture);
        // There are no mipmaps, and the default minifying filter would need them for the texture
        // to be complete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // Stamped even when nothing is uploaded, so a still picture that is drawn each frame isn't
    // dropped.
    entry->paintedAt = paints;
    if (entry->version != image.version()) {
        glBindTexture(GL_TEXTURE_2D, entry->texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // New storage is made only when the size changes; frames of the same size overwrite the
        // existing one. A new slot starts at 0 by 0, so its first real picture allocates.
        if (entry->width != image.pixelWidth() || entry->height != image.pixelHeight()) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.pixelWidth(), image.pixelHeight(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, image.pixels().data());
            entry->width = image.pixelWidth();
            entry->height = image.pixelHeight();
        } else {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.pixelWidth(), image.pixelHeight(), GL_RGBA,
                            GL_UNSIGNED_BYTE, image.pixels().data());
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);  // back to the default the other uploads expect
        entry->version = image.version();
    }
    return entry->texture;
}

void PictureTextures::DropUnused() {
    // A few seconds unseen: the screen that showed it has gone.
    constexpr unsigned long UNUSED_PAINTS = 120;
    // Walks backward because erase shifts the later slots down, and those have already been
    // checked. The test comes before the decrement, so the unsigned index ends cleanly at 0, also
    // for an empty list.
    for (std::size_t i = pictures.size(); i-- > 0;) {
        // At paint 500, a slot last drawn at 381 is 119 paints old and stays; one from 380 reaches
        // 120 and goes.
        if (paints - pictures[i].paintedAt < UNUSED_PAINTS) continue;
        glDeleteTextures(1, &pictures[i].texture);
        pictures.erase(pictures.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace eng
