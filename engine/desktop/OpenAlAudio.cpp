// OpenAL works in a right-handed frame (-z ahead); the engine's is left-handed (+z ahead), so z flips on
// the way in. Clips are uploaded as 16-bit buffers the first time a source plays them, and the clip then
// lets its own samples go.
#include "engine/desktop/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/audio/AudioClip.h"
#include "engine/core/audio/AudioSource.h"
#include "engine/core/scene/Transform.h"

namespace eng {

struct OpenAlAudio::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    Audio::Sink sink;
    double pendingFrames = 0;
    std::vector<float> block;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    LPALCDEVICEPAUSESOFT pauseDevice = nullptr;
    LPALCDEVICERESUMESOFT resumeDevice = nullptr;
    std::vector<ALuint> pausedSources;
    std::vector<const AudioClip*> clips;  // those with a buffer on this device
    bool installed = false;

    bool MakeContext(const ALCint* attributes, std::string& error) {
        context = alcCreateContext(device, attributes);
        if (!context || !alcMakeContextCurrent(context)) {
            error = "OpenAL could not create a context";
            return false;
        }
        if (alIsExtensionPresent("AL_EXT_source_distance_model")) alEnable(AL_SOURCE_DISTANCE_MODEL);
        alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
        if (alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) {
            pauseDevice =
                reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device, "alcDevicePauseSOFT"));
            resumeDevice =
                reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(device, "alcDeviceResumeSOFT"));
        }
        return true;
    }
};

namespace {
ALuint UploadClip(AudioClip& clip, std::vector<const AudioClip*>& uploaded) {
    if (clip.backendBuffer != 0) return clip.backendBuffer;
    const size_t count = static_cast<size_t>(clip.samples()) * static_cast<size_t>(clip.channels());
    // The window keeps clips as 16-bit already; a float clip (made in code) is converted for the upload.
    std::vector<std::int16_t> converted;
    const std::int16_t* pcm = clip.pcm16();
    if (pcm == nullptr) {
        converted.resize(count);
        if (clip.data() != nullptr)
            std::transform(clip.data(), clip.data() + count, converted.begin(), AudioClip::ToPcm16);
        pcm = converted.data();
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm,
                 static_cast<ALsizei>(count * sizeof(std::int16_t)), clip.frequency());
    clip.backendBuffer = buffer;
    uploaded.push_back(&clip);
    // OpenAL keeps its own copy, and every play of the clip on this device uses that one.
    clip.ReleaseSamples();
    return buffer;
}
}  // namespace

OpenAlAudio::OpenAlAudio() : device_(std::make_unique<Device>()) {
    // OpenAL Soft loads the library of every backend it knows on its first call. PulseAudio (also what
    // PipeWire serves) and ALSA are the Linux desktop's sound; JACK alone drags in a database library,
    // about 1.9 MB of resident memory for a backend the game does not need. A user who sets ALSOFT_DRIVERS
    // still gets their own list (a drivers= line in alsoft.conf is overridden by this one).
    setenv("ALSOFT_DRIVERS", "pulse,alsa", 0);
}

OpenAlAudio::~OpenAlAudio() {
    Uninstall();
    if (device_->context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(device_->context);
    }
    if (device_->device) alcCloseDevice(device_->device);
}

bool OpenAlAudio::OpenDevice(std::string& error) {
    // A machine without a device is reported by our own one line; OpenAL's own error lines stay quiet
    // unless the user asked for them.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    device_->device = alcOpenDevice(nullptr);
    if (!device_->device) {
        error = "no audio output device";
        return false;
    }
    return device_->MakeContext(nullptr, error);
}

bool OpenAlAudio::OpenLoopback(Audio::Sink sink, std::string& error) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "OpenAL has no loopback device";
        return false;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    device_->renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    device_->device = open ? open(nullptr) : nullptr;
    if (!device_->device || !device_->renderSamples) {
        error = "OpenAL could not open its loopback device";
        return false;
    }
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 Audio::OUTPUT_RATE,
                                 0};
    device_->loopback = true;
    device_->sink = std::move(sink);
    return device_->MakeContext(attributes, error);
}

void OpenAlAudio::Install() {
    Audio::SetBackend(this);
    device_->installed = true;
}

void OpenAlAudio::Uninstall() {
    if (!device_->installed) return;
    device_->installed = false;
    for (AudioSource* s : Audio::Sources()) ForgetSource(*s);
    // Clips outlive the device: their buffer ids must not reach the next one.
    while (!device_->clips.empty()) ForgetClip(*device_->clips.back());
    Audio::SetBackend(nullptr);
}

void OpenAlAudio::Sync(const std::vector<AudioSource*>& sources, const ListenerPose& listener,
                       float unscaledDelta) {
    const ALfloat orientation[6] = {listener.forward.x, listener.forward.y, -listener.forward.z,
                                    listener.up.x,      listener.up.y,      -listener.up.z};
    alListener3f(AL_POSITION, listener.position.x, listener.position.y, -listener.position.z);
    alListenerfv(AL_ORIENTATION, orientation);
    // How long the device has played since positions were last read, measured on a voice that plays on
    // untouched: a seek the game computed from those positions is moved on by as much.
    double played = unscaledDelta;
    if (!device_->loopback) {
        for (AudioSource* s : sources) {
            const AudioClip* clip = s->clip().get();
            if (s->backendSource == 0 || !s->playing_ || s->backendCommand != s->command_ || !clip) continue;
            ALint now = 0;
            alGetSourcei(s->backendSource, AL_SAMPLE_OFFSET, &now);
            if (now < s->position_) continue;  // it wrapped or ended meanwhile
            played =
                (now - s->position_) / (static_cast<double>(clip->frequency()) * std::max(s->pitch(), 0.01f));
            break;
        }
    }
    for (AudioSource* s : sources) {
        if (s->backendSource == 0) {
            if (!s->playing_) continue;  // a voice only for sources that have played
            alGenSources(1, &s->backendSource);
            s->backendCommand = s->command_ - 1;
        }
        const ALuint id = s->backendSource;
        if (s->backendCommand != s->command_) {
            // Play, Stop, a seek or a new clip since the last frame: the device takes the whole state again.
            s->backendCommand = s->command_;
            alSourceStop(id);
            alSourcei(id, AL_BUFFER,
                      s->clip() ? static_cast<ALint>(UploadClip(*s->clip(), device_->clips)) : 0);
            if (const AudioClip* clip = s->clip().get()) {
                double offset = s->position_;
                // The game computed a seek of a playing source from the positions read at the last frame;
                // a real device has played on since (the loopback device renders only inside Sync, so it
                // has not). Without this, a loop cross-fade would overlap its two sources out of step.
                if (s->playing_ && offset > 0 && !device_->loopback)
                    offset += played * clip->frequency() * s->pitch();
                offset = std::min(offset, static_cast<double>(clip->samples() - 1));
                alSourcei(id, AL_SAMPLE_OFFSET, static_cast<ALint>(offset));
            }
            if (s->playing_) alSourcePlay(id);
        }
        if (!s->playing_) continue;  // a stopped voice needs no gains or place
        alSourcef(id, AL_GAIN, s->OutputGain());
        alSourcef(id, AL_PITCH, std::max(s->pitch(), 0.01f));
        alSourcei(id, AL_LOOPING, s->loop() ? AL_TRUE : AL_FALSE);
        if (s->spatialBlend() >= 0.5f) {
            const Vec3 p = s->transform().position();
            alSourcei(id, AL_SOURCE_RELATIVE, AL_FALSE);
            alSource3f(id, AL_POSITION, p.x, p.y, -p.z);
            alSourcei(id, AL_DISTANCE_MODEL,
                      s->rolloffMode() == AudioRolloffMode::Linear ? AL_LINEAR_DISTANCE_CLAMPED
                                                                   : AL_INVERSE_DISTANCE_CLAMPED);
            alSourcef(id, AL_REFERENCE_DISTANCE, s->minDistance());
            alSourcef(id, AL_MAX_DISTANCE, s->maxDistance());
            alSourcef(id, AL_ROLLOFF_FACTOR, 1.0f);
        } else {
            alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(id, AL_POSITION, 0, 0, 0);
        }
    }
    if (device_->loopback) {
        device_->pendingFrames += static_cast<double>(unscaledDelta) * Audio::OUTPUT_RATE;
        const int frames = static_cast<int>(device_->pendingFrames);
        device_->pendingFrames -= frames;
        if (frames > 0) {
            device_->block.resize(static_cast<size_t>(frames) * 2);
            device_->renderSamples(device_->device, device_->block.data(), frames);
            if (device_->sink) device_->sink(device_->block.data(), frames);
        }
    }
    // What the device has played comes back: the position the loop logic compares, and ends of playback.
    for (AudioSource* s : sources) {
        if (s->backendSource == 0 || !s->playing_) continue;
        ALint state = AL_STOPPED, offset = 0;
        alGetSourcei(s->backendSource, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) {
            s->playing_ = false;
            s->position_ = 0;
        } else {
            alGetSourcei(s->backendSource, AL_SAMPLE_OFFSET, &offset);
            s->position_ = offset;
        }
    }
}

void OpenAlAudio::ForgetSource(AudioSource& source) {
    if (source.backendSource == 0) return;
    alSourceStop(source.backendSource);
    alDeleteSources(1, &source.backendSource);
    source.backendSource = 0;
}

void OpenAlAudio::ForgetClip(const AudioClip& clip) {
    if (clip.backendBuffer == 0) return;
    alDeleteBuffers(1, &clip.backendBuffer);
    clip.backendBuffer = 0;
    std::erase(device_->clips, &clip);
}

void OpenAlAudio::SetPaused(bool paused) {
    if (device_->pauseDevice && device_->resumeDevice && !device_->loopback) {
        (paused ? device_->pauseDevice : device_->resumeDevice)(device_->device);
        return;
    }
    if (paused) {
        device_->pausedSources.clear();
        for (AudioSource* s : Audio::Sources())
            if (s->backendSource != 0 && s->playing_) device_->pausedSources.push_back(s->backendSource);
        if (!device_->pausedSources.empty())
            alSourcePausev(static_cast<ALsizei>(device_->pausedSources.size()),
                           device_->pausedSources.data());
    } else if (!device_->pausedSources.empty()) {
        alSourcePlayv(static_cast<ALsizei>(device_->pausedSources.size()), device_->pausedSources.data());
        device_->pausedSources.clear();
    }
}

}  // namespace eng
