// The software mixer: linear interpolation between samples for pitch and rate, per-block gain ramps so a
// fade moves smoothly instead of in steps of one frame, and a fractional sample count so the output
// keeps exact pace with the virtual clock.
#include "engine/core/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/audio/AudioBackend.h"
#include "engine/core/audio/AudioClip.h"
#include "engine/core/audio/AudioListener.h"
#include "engine/core/audio/AudioSource.h"
#include "engine/core/scene/GameObject.h"

namespace eng {
namespace {
std::vector<AudioSource*> gSources;
// Every source that played or faded since the last pass that found it still (a superset of the ones
// that do now), in no particular order: without a sink the sources only move on, each by itself, so a
// frame need not look at the hundreds that sit silent.
std::vector<AudioSource*> gMoving;
Audio::Sink gSink;
AudioBackend* gBackend = nullptr;
bool gPaused = false;
double gPendingFrames = 0;
std::vector<float> gBlock;

// Moves a source on by `frames` output frames without producing sound.
void Skip(AudioSource& s, const AudioClip& clip, double step, int frames) {
    const double length = clip.samples();
    s.position_ += step * frames;
    if (s.position_ < length) return;
    if (s.loop() && length > 0) {
        s.position_ = std::fmod(s.position_, length);
    } else {
        s.playing_ = false;
        s.position_ = 0;
    }
}

float Level(float sample) { return sample; }
float Level(std::int16_t sample) { return static_cast<float>(sample) * (1.0f / 32767.0f); }

template <class Sample>
void MixSamples(AudioSource& s, const AudioClip& clip, const Sample* data, double step, float* out,
                int frames, float gainL, float gainR) {
    const int length = clip.samples();
    const int ch = clip.channels();
    if (s.lastGain_[0] < 0) {
        s.lastGain_[0] = gainL;
        s.lastGain_[1] = gainR;
    }
    const float startL = s.lastGain_[0], startR = s.lastGain_[1];
    const float inv = 1.0f / static_cast<float>(frames);
    double pos = s.position_;
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i + 1) * inv;
        const float gl = startL + (gainL - startL) * t;
        const float gr = startR + (gainR - startR) * t;
        const int i0 = static_cast<int>(pos);
        const float frac = static_cast<float>(pos - i0);
        int i1 = i0 + 1;
        if (i1 >= length) i1 = s.loop() ? 0 : i0;
        float l, r;
        if (ch == 1) {
            const float a = Level(data[i0]), b = Level(data[i1]);
            l = r = a + (b - a) * frac;
        } else {
            const Sample* a = data + static_cast<size_t>(i0) * 2;
            const Sample* b = data + static_cast<size_t>(i1) * 2;
            l = Level(a[0]) + (Level(b[0]) - Level(a[0])) * frac;
            r = Level(a[1]) + (Level(b[1]) - Level(a[1])) * frac;
        }
        out[2 * i] += l * gl;
        out[2 * i + 1] += r * gr;
        pos += step;
        if (pos >= length) {
            if (s.loop()) {
                pos -= length;
            } else {
                s.playing_ = false;
                pos = 0;
                break;
            }
        }
    }
    s.position_ = pos;
    s.lastGain_[0] = gainL;
    s.lastGain_[1] = gainR;
}

// One source's block where nobody listens: a cut-off tail is dropped and a playing source moves on.
void MoveSilently(AudioSource& s, int frames) {
    if (s.tail_) {
        s.tail_ = false;
        s.lastGain_[0] = s.lastGain_[1] = -1;
    }
    if (!s.playing_) return;
    const AudioClip* clip = s.clip().get();
    if (clip == nullptr || clip->samples() == 0) {
        s.playing_ = false;
        return;
    }
    const double step = static_cast<double>(s.pitch()) * clip->frequency() / Audio::OUTPUT_RATE;
    if (step > 0) Skip(s, *clip, step, frames);
}

// MoveSilently for the sources that may play or fade; those found still leave the list.
void MoveOn(int frames) {
    for (std::size_t i = 0; i < gMoving.size();) {
        AudioSource* s = gMoving[i];
        MoveSilently(*s, frames);
        if (s->playing_) {
            ++i;
            continue;
        }
        s->moving_ = false;
        gMoving[i] = gMoving.back();
        gMoving.pop_back();
    }
}

void MixOne(AudioSource& s, const AudioClip& clip, double step, float* out, int frames, float gainL,
            float gainR) {
    if (clip.data() != nullptr)
        MixSamples(s, clip, clip.data(), step, out, frames, gainL, gainR);
    else if (clip.pcm16() != nullptr)
        MixSamples(s, clip, clip.pcm16(), step, out, frames, gainL, gainR);
    else
        Skip(s, clip, step, frames);  // its samples went to a device
}
}  // namespace

void Audio::Update(float unscaledDelta) {
    if (gPaused) return;
    if (gBackend) {
        gBackend->Sync(gSources, CurrentListener(), unscaledDelta);
        return;
    }
    gPendingFrames += static_cast<double>(unscaledDelta) * OUTPUT_RATE;
    const int frames = static_cast<int>(gPendingFrames);
    gPendingFrames -= frames;
    if (frames <= 0) return;
    if (!gSink) {
        MoveOn(frames);  // positions only: nobody hears where the sources are
        return;
    }
    gBlock.assign(static_cast<size_t>(frames) * 2, 0.0f);  // keeps its capacity: no allocation once warm
    Mix(gBlock.data(), frames, CurrentListener());
    gSink(gBlock.data(), frames);
}

void Audio::Mix(float* out, int frames, const ListenerPose& listener) {
    if (out == nullptr) {
        for (AudioSource* s : gSources) MoveSilently(*s, frames);
        return;
    }
    for (AudioSource* s : gSources) {
        if (s->tail_) {
            // What a Stop cut off fades out over this block.
            s->tail_ = false;
            const AudioClip* clip = s->clip().get();
            if (clip != nullptr && clip->samples() > 0 && !s->playing_) {
                const double step = static_cast<double>(s->pitch()) * clip->frequency() / OUTPUT_RATE;
                const double resume = s->position_;
                s->position_ = s->tailPosition_;
                s->playing_ = true;
                MixOne(*s, *clip, step, out, frames, 0, 0);
                s->playing_ = false;
                s->position_ = resume;
            }
            s->lastGain_[0] = s->lastGain_[1] = -1;
        }
        if (!s->playing_) continue;
        const AudioClip* clip = s->clip().get();
        if (clip == nullptr || clip->samples() == 0) {
            s->playing_ = false;
            continue;
        }
        const double step = static_cast<double>(s->pitch()) * clip->frequency() / OUTPUT_RATE;
        if (step <= 0) continue;
        float left = 1, right = 1;
        SpatialGains(*s, listener, left, right);
        const float gain = s->OutputGain();
        MixOne(*s, *clip, step, out, frames, gain * left, gain * right);
    }
}

void Audio::SpatialGains(const AudioSource& s, const ListenerPose& listener, float& left, float& right) {
    left = right = 1;
    const float blend = s.spatialBlend();
    if (blend <= 0 || !listener.present) return;
    const Vec3 offset = s.transform().position() - listener.position;
    const float d = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
    const float minD = std::max(s.minDistance(), 1e-3f);
    const float maxD = std::max(s.maxDistance(), minD);
    float att;
    if (s.rolloffMode() == AudioRolloffMode::Linear) {
        att = d <= minD ? 1.0f : (d >= maxD ? 0.0f : 1.0f - (d - minD) / (maxD - minD));
    } else {
        att = minD / (minD + std::max(std::min(d, maxD) - minD, 0.0f));
    }
    // A gentle pan: the far ear loses at most half, so nothing vanishes from one side.
    float pan = 0;
    if (d > 1e-4f)
        pan = std::clamp(
            (offset.x * listener.right.x + offset.y * listener.right.y + offset.z * listener.right.z) / d,
            -1.0f, 1.0f);
    const float l3 = att * (1.0f - 0.5f * std::max(pan, 0.0f));
    const float r3 = att * (1.0f - 0.5f * std::max(-pan, 0.0f));
    left = 1 + (l3 - 1) * blend;
    right = 1 + (r3 - 1) * blend;
}

ListenerPose Audio::CurrentListener() {
    ListenerPose pose;
    if (AudioListener* l = AudioListener::Current()) {
        const Transform& t = l->transform();
        pose.present = true;
        pose.position = t.position();
        pose.forward = t.forward();
        pose.up = t.up();
        pose.right = t.right();
    }
    return pose;
}

void Audio::SetSink(Sink sink) { gSink = std::move(sink); }
bool Audio::HasSink() { return static_cast<bool>(gSink); }

void Audio::SetBackend(AudioBackend* backend) { gBackend = backend; }
AudioBackend* Audio::Backend() { return gBackend; }

void Audio::SetPaused(bool paused) {
    if (gPaused == paused) return;
    gPaused = paused;
    if (gBackend) gBackend->SetPaused(paused);
}
bool Audio::Paused() { return gPaused; }

const std::vector<AudioSource*>& Audio::Sources() { return gSources; }

void Audio::Register(AudioSource* source) { gSources.push_back(source); }

void Audio::Unregister(AudioSource* source) {
    if (gBackend && source->backendSource != 0) gBackend->ForgetSource(*source);
    std::erase(gSources, source);
    if (source->moving_) std::erase(gMoving, source);
}

void Audio::Moving(AudioSource* source) {
    if (source->moving_) return;
    source->moving_ = true;
    gMoving.push_back(source);
}

void Audio::ReleaseClip(const AudioClip& clip) {
    if (gBackend) gBackend->ForgetClip(clip);
}

void Audio::ResetForTests() {
    gSink = nullptr;
    gPaused = false;
    gPendingFrames = 0;
}

}  // namespace eng
