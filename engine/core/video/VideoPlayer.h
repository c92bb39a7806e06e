// Plays a movie clip into a raw image of the screen. Time runs on the game clock; pictures come from the
// installed decoder, so a headless run keeps the same time and decodes nothing.
#pragma once
#include <memory>
#include <string>

#include "engine/core/scene/Component.h"
#include "engine/core/ui/UiElements.h"
#include "engine/core/video/MovieDecoder.h"

namespace eng {

// A movie file under the assets folder, found by its resource path without extension.
struct VideoClip {
    std::string resourcePath;  // "ViralBanner/TofuTower"
    std::string filePath;      // the file on disk
    static constexpr const char* EXTENSION = ".webm";
    // nullptr when no such file exists.
    static std::shared_ptr<VideoClip> Load(const std::string& resourcePath);
};

class VideoPlayer : public Component {
public:
    std::shared_ptr<VideoClip> clip;
    bool isLooping = false;
    // Where the pictures go.
    Ref<UiRawImage> targetImage;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // Seconds of play since Play, counting every pass of a looping clip.
    double time() const { return time_; }
    // Pictures handed to the target so far.
    long framesShown() const { return framesShown_; }

    void Update() override;
    // A hidden player keeps its clock (which runs only while it is shown) but not its decoder: the title's
    // banner would otherwise keep a decoding thread, its pictures and the codec's buffers through every
    // match. Shown again while playing, it starts the clip afresh from its first picture.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "eng::VideoPlayer"; }

private:
    void StartDecoder();

    std::unique_ptr<MovieDecoder> decoder_;
    double decoderStart_ = 0;  // the play time the current decoder's first picture is due at
    VideoImage frame_;
    bool playing_ = false;
    bool failureLogged_ = false;
    double time_ = 0;
    long framesShown_ = 0;
};

}  // namespace eng
