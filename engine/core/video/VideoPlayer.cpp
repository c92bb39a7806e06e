// Clip lookup, the play clock and handing decoded pictures to the screen.
#include "engine/core/video/VideoPlayer.h"

#include <fstream>

#include "engine/core/base/AssetPaths.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/Time.h"

namespace eng {

// Finds clip files and plays them: each update advances the clock, asks the decoder for the
// picture due and copies it to the target image. The clock runs with or without a decoder.
std::shared_ptr<VideoClip> VideoClip::Load(const std::string& resourcePath) {
    const std::string file = AssetPaths::Path(resourcePath + EXTENSION);
    if (!std::ifstream(file, std::ios::binary)) return nullptr;
    auto clip = std::make_shared<VideoClip>();
    clip->resourcePath = resourcePath;
    clip->filePath = file;
    return clip;
}

void VideoPlayer::Play() {
    // Stopping first means that Play without a clip still ends the previous playback.
    Stop();
    if (!clip) return;
    playing_ = true;
    time_ = 0;
    failureLogged_ = false;
    StartDecoder();
}

void VideoPlayer::StartDecoder() {
    // A player shown again at 12 s asks its new decoder for 0.5 s when the clock reads 12.5.
    decoderStart_ = time_;
    decoder_ = MovieDecoder::Create();
    if (decoder_) decoder_->Start(clip->filePath, isLooping);
}

void VideoPlayer::OnEnable() {
    if (playing_ && clip && !decoder_) StartDecoder();
}

void VideoPlayer::OnDisable() { decoder_.reset(); }

void VideoPlayer::Stop() {
    playing_ = false;
    decoder_.reset();
}

void VideoPlayer::Update() {
    if (!playing_) return;
    time_ += Time::deltaTime();
    if (!decoder_) return;
    if (decoder_->FrameAt(time_ - decoderStart_, frame_)) {
        if (UiRawImage* image = targetImage.get()) image->SetPixels(frame_.width, frame_.height, frame_.rgba);
        ++framesShown_;
    } else if (!failureLogged_) {
        if (const std::string why = decoder_->Failure(); !why.empty()) {
            // Logged once per Play, since Update would otherwise repeat it each frame.
            failureLogged_ = true;
            Log::Error("movie " + clip->resourcePath + " cannot be played: " + why);
        }
    }
}

void VideoPlayer::OnDestroy() { Stop(); }

}  // namespace eng
