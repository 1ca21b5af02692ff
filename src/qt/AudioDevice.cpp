#include "qt/AudioDevice.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <thread>
#include <type_traits>

#include "qt/SharedLibrary.h"
#include "qt/SoundFonts.h"

namespace nibbet {

namespace {

Mixer Load() {
  Mixer m;
  // The symbol search also covers the libraries SDL_mixer needs, SDL among them.
  SharedLibrary library("libSDL2_mixer-2.0.so.0");
  auto find = [&](auto& function, const char* name) { library.Find(function, name); };
  find(m.InitSubSystem, "SDL_InitSubSystem");
  find(m.QuitSubSystem, "SDL_QuitSubSystem");
  find(m.Init, "Mix_Init");
  find(m.OpenAudio, "Mix_OpenAudio");
  find(m.CloseAudio, "Mix_CloseAudio");
  find(m.AllocateChannels, "Mix_AllocateChannels");
  find(m.LoadWAV, "Mix_LoadWAV");
  find(m.FreeChunk, "Mix_FreeChunk");
  find(m.PlayChannel, "Mix_PlayChannel");
  find(m.HaltChannel, "Mix_HaltChannel");
  find(m.Playing, "Mix_Playing");
  find(m.SetSoundFonts, "Mix_SetSoundFonts");
  find(m.LoadMUS, "Mix_LoadMUS");
  find(m.FreeMusic, "Mix_FreeMusic");
  find(m.PlayMusic, "Mix_PlayMusic");
  find(m.HaltMusic, "Mix_HaltMusic");
  find(m.PauseMusic, "Mix_PauseMusic");
  find(m.ResumeMusic, "Mix_ResumeMusic");
  find(m.PausedMusic, "Mix_PausedMusic");
  find(m.PlayingMusic, "Mix_PlayingMusic");
  find(m.Volume, "Mix_Volume");
  find(m.VolumeMusic, "Mix_VolumeMusic");
  return library.Complete() ? m : Mixer{};
}

enum class State { Closed, Open, Off };
State state = State::Closed;
bool users[2] = {false, false};  // by AudioDevice::User
int effectsVolume = 100, musicVolume = 100;  // per cent

void ApplyVolumes() {
  const Mixer* mix = Mixer::Get();
  mix->Volume(-1, effectsVolume * MIX_MAX_VOLUME / 100);
  mix->VolumeMusic(musicVolume * MIX_MAX_VOLUME / 100);
}

}  // namespace

const Mixer* Mixer::Get() {
  static const Mixer mixer = Load();
  return mixer.Playing ? &mixer : nullptr;
}

namespace {

// Closing waits for SDL's mixing thread to end, which takes up to a buffer's
// time and far more on a busy machine: it runs on a thread of its own so that
// play does not stall, and opening again waits for it.
std::thread closing;
struct JoinAtExit {
  ~JoinAtExit() {
    if (closing.joinable()) closing.join();
  }
} joinAtExit;

void CloseDevice() {
  if (state != State::Open) return;
  state = State::Closed;
  users[0] = users[1] = false;
  if (closing.joinable()) closing.join();
  const Mixer* mix = Mixer::Get();
  closing = std::thread([mix] {
    mix->CloseAudio();
    mix->QuitSubSystem(SDL_INIT_AUDIO);
  });
}

}  // namespace

bool AudioDevice::Open(User user) {
  if (state == State::Closed) {
    if (closing.joinable()) closing.join();
    state = State::Off;
    const Mixer* mix = Mixer::Get();
    // SDL would otherwise take over SIGINT and SIGTERM and turn them into
    // events nobody reads, and the game could no longer be stopped that way.
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);
    if (!mix || mix->InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (const std::string font = SoundFont(); !font.empty()) mix->SetSoundFonts(font.c_str());
    mix->Init(MIX_INIT_MID);  // MIDI through FluidSynth; without it songs are silent
    if (mix->OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      mix->QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    mix->AllocateChannels(1);
    state = State::Open;
    ApplyVolumes();
  }
  if (state != State::Open) return false;
  users[static_cast<int>(user)] = true;
  return true;
}

void AudioDevice::Release(User user) {
  users[static_cast<int>(user)] = false;
  if (!users[0] && !users[1]) CloseDevice();
}

bool AudioDevice::IsOpen() { return state == State::Open; }

void AudioDevice::FinishClosing() {
  if (closing.joinable()) closing.join();
}

void AudioDevice::SetVolumes(int effects, int music) {
  effectsVolume = std::clamp(effects, 0, 100);
  musicVolume = std::clamp(music, 0, 100);
  if (state == State::Open) ApplyVolumes();
}

std::string AudioDevice::SoundFont() {
  if (SoundFonts.empty()) {
    static const std::string found = FindSoundFont();
    return found;
  }
  for (const std::string& path : SoundFonts) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return path;
  }
  return {};
}

}  // namespace nibbet
