#include "audio/audio_device.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "core/context.h"
#include "engine/audio_source.h"
#include "engine/debug.h"
#include "engine/math.h"
#include "engine/resources.h"
#include "engine/time.h"

namespace engine {

namespace {
// The device the clip loader decodes for: the one the running engine's audio system opened.
struct DeviceSlot final : ModuleState {
  AudioDevice* device = nullptr;
};
AudioDevice*& currentDevice() { return context().module<DeviceSlot>().device; }
constexpr int kChannels = 32;

// Opens SDL audio and the mixer on whatever driver SDL picks; an empty string on success, else the reason.
std::string tryOpen() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    std::string why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return why;
  }
  return {};
}
}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::open() {
  std::unique_ptr<AudioDevice> dev(new AudioDevice());
  std::string why = tryOpen();
  if (!why.empty()) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::string dummyWhy = tryOpen();
    if (!dummyWhy.empty()) {
      Debug::LogWarning("audio: no usable sound device (" + why + "), and SDL's dummy driver failed too (" +
                        dummyWhy + "); the game runs without sound");
      return dev;
    }
    Debug::LogWarning("audio: no usable sound device (" + why +
                      "); using SDL's dummy driver, nothing will be heard");
  }
  Mix_Init(MIX_INIT_OGG);
  Mix_AllocateChannels(kChannels);
  dev->channelOwner_.assign(kChannels, 0);
  dev->pitched_.reset(new Pitched[kChannels]);
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&freq, &format, &channels) && format == AUDIO_S16SYS && channels > 0) {
    dev->outChannels_ = channels;
    dev->pitchable_ = true;
  } else {
    Debug::LogWarning(
        "audio: the mixer does not run 16-bit samples; every sound plays at its recorded pitch");
  }
  dev->open_ = true;
  if (dev->pitchable_) dev->openEffectsBus(freq);
  if (const char* d = SDL_GetCurrentAudioDriver()) dev->driver_ = d;
  if (currentContext()) currentDevice() = dev.get();
  return dev;
}

// Every sound plays through the bus on the last channel: the channel plays a looping silence and its
// effect writes the bus's mix over it, the effects limited over the music. Without it (a failure
// here) every sound keeps a channel of its own, unlimited.
void AudioDevice::openEffectsBus(int sampleRate) {
  const int ch = kChannels - 1;
  busSilence_.assign(4096 * static_cast<size_t>(outChannels_), 0);
  busChunk_ = Mix_QuickLoad_RAW(busSilence_.data(), static_cast<Uint32>(busSilence_.size()));
  if (!busChunk_ || outChannels_ > Limiter::kMaxChannels) {
    Debug::LogWarning("audio: no effects bus; the effects play unlimited");
    return;
  }
  bus_ = std::make_unique<EffectsBus>(sampleRate, outChannels_);
  Mix_Volume(ch, MIX_MAX_VOLUME);
  if (Mix_RegisterEffect(ch, &AudioDevice::busEffect, nullptr, bus_.get()) == 0 ||
      Mix_PlayChannel(ch, busChunk_, -1) < 0) {
    Mix_UnregisterAllEffects(ch);
    Debug::LogWarning(std::string("audio: no effects bus (") + Mix_GetError() +
                      "); the effects play unlimited");
    bus_.reset();
    return;
  }
  busChannel_ = ch;
  channelOwner_[ch] = -1;
}

// Runs on the mixer's thread: the bus channel's silence is overwritten with the effects' mix.
void AudioDevice::busEffect(int, void* stream, int len, void* data) {
  auto* bus = static_cast<EffectsBus*>(data);
  const size_t frames = static_cast<size_t>(len) / (sizeof(int16_t) * static_cast<size_t>(bus->channels()));
  bus->render(static_cast<int16_t*>(stream), frames);
}

AudioDevice::~AudioDevice() {
  if (currentContext() && currentDevice() == this) currentDevice() = nullptr;
  if (!open_) return;
  Mix_HaltChannel(-1);
  if (busChannel_ >= 0) Mix_UnregisterAllEffects(busChannel_);
  if (busChunk_) Mix_FreeChunk(busChunk_);
  // The bus reads the decoded sounds on the mixer's thread: they go only once its effect is off.
  for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioDevice* AudioDevice::current() { return currentContext() ? currentDevice() : nullptr; }

// Runs on the mixer's thread for every piece of a channel's output: the mixer hands in what it read
// of the chunk at the recorded rate, and the voice overwrites it with its own reading at its pitch.
// (The chunk is played looping, so the mixer never ends it before the voice does.)
void AudioDevice::pitchEffect(int, void* stream, int len, void* data) {
  auto* p = static_cast<Pitched*>(data);
  const size_t frames = static_cast<size_t>(len) / (sizeof(int16_t) * static_cast<size_t>(p->voice.channels));
  renderPitched(p->voice, p->target.load(std::memory_order_relaxed), static_cast<int16_t*>(stream), frames);
  if (p->voice.ended) p->ended.store(true, std::memory_order_relaxed);
}

int AudioDevice::soundingVoices() const {
  if (!open_) return 0;
  int n = bus_ ? bus_->live() : 0;
  for (int ch = 0; ch < kChannels; ++ch) n += ch != busChannel_ && Mix_Playing(ch) ? 1 : 0;
  return n;
}

int AudioDevice::freeChannel() const {
  for (int ch = 0; ch < kChannels; ++ch)
    if (ch != busChannel_ && !Mix_Playing(ch)) return ch;
  return -1;
}

bool AudioDevice::decode(const AudioClip& clip, std::string* error) {
  if (!open_) return true;
  if (chunkFor(clip)) return true;
  if (error) *error = clip.path.string() + ": does not decode";
  return false;
}

void AudioDevice::expect(const AudioClip& clip) {
  std::string key = clip.path.string();
  if (!open_ || key.empty() || chunks_.count(key)) return;
  if (std::find(pending_.begin(), pending_.end(), key) == pending_.end()) pending_.push_back(std::move(key));
}

Mix_Chunk* AudioDevice::chunkFor(const AudioClip& clip) { return chunkFor(clip.path.string()); }

Mix_Chunk* AudioDevice::chunkFor(const std::string& key) {
  if (key.empty()) return nullptr;
  if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = Mix_LoadWAV(key.c_str());
  if (chunk && chunk->allocated) {
    // The mixer converts into a buffer sized for its worst case, about four times what the sound
    // needs; it frees the buffer with SDL_free, so SDL_realloc may give the rest back.
    if (void* fit = SDL_realloc(chunk->abuf, chunk->alen)) chunk->abuf = static_cast<Uint8*>(fit);
  }
  if (!chunk)
    Debug::LogWarning("audio: " + key + " does not decode (" + Mix_GetError() + "); it plays silent");
  chunks_.emplace(key, chunk);
  return chunk;
}

// A sound on the bus: the same starts and stops as on a channel of its own, its level set per voice.
void AudioDevice::updateOnBus(const AudioSource& s, Voice& v) {
  if (v.slot >= 0 && bus_->ended(v.slot)) {  // a one-shot that has played out
    bus_->stop(v.slot);
    v.slot = -1;
  }
  if (!s.isPlaying()) {
    if (v.slot >= 0) bus_->stop(v.slot), v.slot = -1;
    v.serial = s.playSerial();
    return;
  }
  if (v.serial != s.playSerial() || (v.slot < 0 && s.loop)) {
    if (Time::unscaledTime() < s.startTime()) return;  // a delayed start not due yet
    if (v.slot >= 0) bus_->stop(v.slot), v.slot = -1;
    v.serial = s.playSerial();
    Mix_Chunk* chunk = s.clip ? chunkFor(*s.clip) : nullptr;
    if (!chunk) return;
    PitchVoice voice;
    voice.samples = reinterpret_cast<const int16_t*>(chunk->abuf);
    voice.channels = outChannels_;
    voice.frames = chunk->alen / (sizeof(int16_t) * static_cast<size_t>(outChannels_));
    voice.loop = s.loop;
    voice.rate = AudioSource::playRate(s.pitch);
    // -1: every voice busy, and this sound is skipped
    v.slot = bus_->start(voice, AudioListener::effectiveVolume(s), voice.rate, s.group == AudioGroup::Music);
    v.looping = s.loop;
    return;
  }
  if (v.slot >= 0) bus_->level(v.slot, AudioListener::effectiveVolume(s), AudioSource::playRate(s.pitch));
}

void AudioDevice::update() {
  if (!open_) return;
  const size_t decodedBefore = chunks_.size();
  std::unordered_set<int> live;
  for (AudioSource* s : AudioSource::all()) {
    const int id = s->GetInstanceID();
    live.insert(id);
    Voice& v = voices_[id];
    if (bus_) {
      updateOnBus(*s, v);
      continue;
    }
    const bool owns = v.channel >= 0 && channelOwner_[v.channel] == id;
    const bool sounding = owns && Mix_Playing(v.channel);
    if (!s->isPlaying()) {
      if (sounding) Mix_HaltChannel(v.channel);
      v.serial = s->playSerial();
      continue;
    }
    // A new Play, or a clip that has ended on the device while the source now loops: (re)start the voice.
    bool restart = v.serial != s->playSerial() || (!sounding && s->loop);
    if (restart) {
      if (Time::unscaledTime() < s->startTime()) continue;  // a delayed start not due yet
      if (sounding) Mix_HaltChannel(v.channel);
      Mix_Chunk* chunk = s->clip ? chunkFor(*s->clip) : nullptr;
      v.serial = s->playSerial();
      v.channel = -1;
      if (!chunk) continue;
      int ch = freeChannel();
      if (ch < 0) continue;  // every channel busy: this sound is skipped
      Mix_UnregisterAllEffects(ch);
      bool pitched = false;
      if (pitchable_) {
        // The channel is silent, so its effect is not running: its voice can be set up here.
        Pitched& p = pitched_[ch];
        p.voice = PitchVoice{};
        p.voice.samples = reinterpret_cast<const int16_t*>(chunk->abuf);
        p.voice.channels = outChannels_;
        p.voice.frames = chunk->alen / (sizeof(int16_t) * static_cast<size_t>(outChannels_));
        p.voice.loop = s->loop;
        p.voice.rate = AudioSource::playRate(s->pitch);
        p.target.store(p.voice.rate);
        p.ended.store(false);
        pitched = Mix_RegisterEffect(ch, &AudioDevice::pitchEffect, nullptr, &p) != 0;
      }
      if (Mix_PlayChannel(ch, chunk, pitched || s->loop ? -1 : 0) < 0) continue;
      v.channel = ch;
      v.looping = s->loop;
      channelOwner_[ch] = id;
    }
    if (v.channel >= 0 && channelOwner_[v.channel] == id) {
      Pitched& p = pitched_[v.channel];
      if (p.ended.load()) {  // a pitched one-shot that has played out
        Mix_HaltChannel(v.channel);
        continue;
      }
      p.target.store(AudioSource::playRate(s->pitch));
      float level = AudioListener::effectiveVolume(*s);
      Mix_Volume(v.channel, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
    }
  }
  // Sources that were disabled or destroyed fall silent.
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (live.count(it->first)) {
      ++it;
      continue;
    }
    if (it->second.slot >= 0) bus_->stop(it->second.slot);
    if (it->second.channel >= 0 && channelOwner_[it->second.channel] == it->first) {
      Mix_HaltChannel(it->second.channel);
      channelOwner_[it->second.channel] = 0;
    }
    it = voices_.erase(it);
  }
  // One expected clip a frame, in a frame that decoded none for a first play.
  std::erase_if(pending_, [&](const std::string& key) { return chunks_.count(key) != 0; });
  if (!pending_.empty() && chunks_.size() == decodedBefore) {
    chunkFor(pending_.front());
    pending_.pop_front();
  }
}

}  // namespace engine
