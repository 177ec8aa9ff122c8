/*
 * Turns the play counters of the scene's audio sources into OpenAL playback of synthesised clips.
 * Open builds the device, context and one-shot voices; until it succeeds impl_ is null and Update
 * does nothing. Each Update compares every source's play count with the one remembered under its
 * instance id, starts a voice when it has grown, then adjusts looping sounds and forgets sources
 * that are no longer listed. Clip buffers are made at the first play of a name and kept until the
 * backend closes.
 */
#include "platform/window/sound.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "platform/log.h"

namespace rf::window {

namespace {

constexpr int kVoices = 16;  // one-shot sources played round robin
constexpr float kPi = 3.14159265f;

// 32-bit FNV-1a. Unsigned overflow wraps by definition, so a name gives the same value on every
// run, which keeps the clips deterministic.
uint32_t Hash(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace

std::vector<int16_t> SynthesizeClip(const std::string& name) {
  // A few recognisable shapes for the game's clips by name; any other name gets a tone of its own.
  float seconds = 0.18f, f0 = 440, f1 = 440, noise = 0;
  // The first match wins and case counts: a name with both "fail" and "pass" gets the falling
  // tone.
  if (name.find("click") != std::string::npos) {
    seconds = 0.05f, f0 = f1 = 1800;
  } else if (name.find("death") != std::string::npos || name.find("fail") != std::string::npos) {
    seconds = 0.5f, f0 = 420, f1 = 90;
  } else if (name.find("splash") != std::string::npos || name.find("bounce") != std::string::npos) {
    seconds = 0.12f, f0 = 180, f1 = 110, noise = 0.3f;
  } else if (name.find("pass") != std::string::npos) {
    seconds = 0.15f, f0 = 660, f1 = 990;
  } else {
    const uint32_t h = Hash(name);
    // The start lies between 300 and 899 Hz and the end at 1 to 2 times that. A hash of 5000 gives
    // 300 + 200 = 500 Hz, and 5000 >> 10 = 4 gives a factor of 2, so the tone rises to 1000 Hz.
    f0 = 300.0f + static_cast<float>(h % 600);
    f1 = f0 * (1.0f + static_cast<float>((h >> 10) % 5) * 0.25f);
  }
  const int n = static_cast<int>(seconds * kSoundRate);
  std::vector<int16_t> out(static_cast<size_t>(n));
  uint32_t lcg = Hash(name) | 1;
  float phase = 0;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    // The phase is summed sample by sample, so the pitch glides from f0 to f1 without jumps in the
    // wave.
    phase += 2 * kPi * (f0 + (f1 - f0) * t) / kSoundRate;
    lcg = lcg * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly and are mapped to the range from -1 up to, but not
    // including, 1.
    const float white = static_cast<float>(lcg >> 8) / static_cast<float>(1u << 24) * 2 - 1;
    // Rises from zero to its full factor in the first fortieth of the clip, then falls with the
    // square of the time left, so neither end clicks.
    const float envelope = std::min(1.0f, t * 40) * (1 - t) * (1 - t);
    // Tone and noise shares add up to 1, so the value stays within 0.6 and the sample within about
    // 19660, well inside 16 bits.
    const float v = (std::sin(phase) * (1 - noise) + white * noise) * envelope * 0.6f;
    out[static_cast<size_t>(i)] = static_cast<int16_t>(v * 32767);
  }
  return out;
}

// Owns every OpenAL object. One-shots share the fixed voices, while a looping source gets a voice
// of its own, so that later one-shots cannot take it over.
struct Sound::Impl {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::map<std::string, ALuint, std::less<>> buffers;
  ALuint voices[kVoices] = {};
  int nextVoice = 0;
  struct Seen {
    // Starts at 0, so a play made before the source was first listed is still heard.
    int playCount = 0;
    ALuint loopSource = 0;  // playing the source's looping clip, or 0
  };
  std::unordered_map<uint64_t, Seen> seen;

  ALuint Buffer(const std::string& name) {
    auto it = buffers.find(name);
    if (it != buffers.end()) return it->second;
    const std::vector<int16_t> samples = SynthesizeClip(name);
    ALuint b = 0;
    alGenBuffers(1, &b);
    alBufferData(b, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
                 kSoundRate);
    buffers.emplace(name, b);
    return b;
  }

  ~Impl() {
    // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
    // source. The context is released before it is destroyed, and the device closes last.
    for (auto& [id, s] : seen)
      if (s.loopSource) alDeleteSources(1, &s.loopSource);
    if (context) {
      alDeleteSources(kVoices, voices);
      for (auto& [name, b] : buffers) alDeleteBuffers(1, &b);
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
  }
};

Sound::Sound() = default;
Sound::~Sound() = default;

namespace {

// OpenAL's ALSA and PulseAudio backends print screens of errors when there is nothing to open;
// ask only when some output may exist (or ALSOFT_DRIVERS names one, e.g. null or wave).
bool MayHaveOutput() {
#ifdef __EMSCRIPTEN__
  return true;  // the browser's audio output (silent until the page's first touch or key)
#endif
  if (std::getenv("ALSOFT_DRIVERS") || std::getenv("ALSOFT_CONF") || std::getenv("PULSE_SERVER")) return true;
  // With an error code, exists answers false for a path it cannot examine instead of throwing.
  std::error_code ec;
  if (std::filesystem::exists("/dev/snd", ec)) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime && std::filesystem::exists(std::filesystem::path(runtime) / "pulse/native", ec);
}

}  // namespace

bool Sound::Open() {
  if (!MayHaveOutput()) {
    Debug::LogWarning("window: no sound device; sound is off");
    return false;
  }
  // Built in a local and moved to impl_ at the end, so a failed start leaves sound off and the
  // destructor closes what was opened.
  auto impl = std::make_unique<Impl>();
  impl->device = alcOpenDevice(nullptr);
  if (!impl->device) {
    Debug::LogWarning("window: no sound device; sound is off");
    return false;
  }
  impl->context = alcCreateContext(impl->device, nullptr);
  if (!impl->context || !alcMakeContextCurrent(impl->context)) {
    Debug::LogWarning("window: cannot start the sound device; sound is off");
    return false;
  }
  alGenSources(kVoices, impl->voices);
  impl_ = std::move(impl);
  return true;
}

bool Sound::on() const {
  return impl_ != nullptr;
}

std::string Sound::DeviceName() const {
  if (!impl_) return "";
  const ALCchar* name = alcGetString(impl_->device, ALC_DEVICE_SPECIFIER);
  return name ? name : "";
}

void Sound::Update(const std::vector<const AudioSource*>& sources) {
  if (!impl_) return;
  std::unordered_set<uint64_t> present;
  for (const AudioSource* src : sources) {
    const uint64_t id = src->InstanceId();
    present.insert(id);
    Impl::Seen& s = impl_->seen[id];
    // Several plays between two calls start one sound: a count going from 2 to 5 plays the last
    // clip once. A count that went down is just recorded, so the next increase is noticed.
    if (src->playCount() != s.playCount) {
      const bool newPlay = src->playCount() > s.playCount;
      s.playCount = src->playCount();
      if (newPlay && !src->lastPlayedClip().empty()) {
        // A different clip played on a looping source is a one-shot and leaves the loop's voice
        // alone.
        const bool looping = src->loop && src->isPlaying() && src->lastPlayedClip() == src->clip;
        ALuint voice = 0;
        if (looping) {
          if (!s.loopSource) alGenSources(1, &s.loopSource);
          voice = s.loopSource;
        } else {
          // With 16 voices, the seventeenth one-shot takes the first voice again and cuts off
          // whatever it still plays.
          voice = impl_->voices[impl_->nextVoice];
          impl_->nextVoice = (impl_->nextVoice + 1) % kVoices;
        }
        // OpenAL does not accept a new buffer on a playing source, so it is stopped first.
        alSourceStop(voice);
        alSourcei(voice, AL_BUFFER, static_cast<ALint>(impl_->Buffer(src->lastPlayedClip())));
        alSourcei(voice, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
        // OpenAL requires a pitch above zero and a gain that is not negative.
        alSourcef(voice, AL_PITCH, std::max(0.01f, src->lastPlayedPitch()));
        alSourcef(voice, AL_GAIN, std::max(0.0f, src->lastPlayedVolume()));
        alSourcePlay(voice);
        ++plays_;
      }
    }
    if (s.loopSource) {
      if (!src->isPlaying()) {
        alSourceStop(s.loopSource);
      } else {
        // A looping clip follows the global volume, mute and pitch while it plays.
        const float gain = src->mute ? 0.0f : src->volume * AudioListener::volume;
        alSourcef(s.loopSource, AL_GAIN, std::max(0.0f, gain));
        alSourcef(s.loopSource, AL_PITCH, std::max(0.01f, src->pitch));
      }
    }
  }
  for (auto it = impl_->seen.begin(); it != impl_->seen.end();) {
    if (present.count(it->first)) {
      ++it;
      continue;
    }
    // Deleting the voice also ends the loop of a source that was disabled or destroyed. Its
    // one-shots play out, since the shared voices are not tied to a source.
    if (it->second.loopSource) alDeleteSources(1, &it->second.loopSource);
    it = impl_->seen.erase(it);
  }
}

}  // namespace rf::window
