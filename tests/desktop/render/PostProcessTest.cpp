// The size a window's 3D scene is drawn at before it is scaled up to the picture.
#include <gtest/gtest.h>

#include "engine/desktop/render/PostProcess.h"

using namespace eng;

TEST(PostProcess, TallPicturesDrawTheirSceneAtTheCappedHeight) {
    const struct {
        int width, height, sceneWidth, sceneHeight;
    } cases[] = {{540, 960, 540, 960},
                 {720, 1280, 720, 1280},
                 {1080, 1920, 720, 1280},
                 {1440, 2560, 720, 1280},
                 {0, 0, 1, 1}};
    for (const auto& c : cases) {
        int w = 0, h = 0;
        PostProcess::SceneSize(c.width, c.height, w, h);
        EXPECT_EQ(w, c.sceneWidth) << c.width << "x" << c.height;
        EXPECT_EQ(h, c.sceneHeight) << c.width << "x" << c.height;
    }
}
