#include "qt/SoundPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <type_traits>

namespace nibbet {

namespace {

constexpr int Channel = 0;

// SDL_mixer and the forty-odd codec and audio libraries it needs are loaded
// with the first sound rather than with the program: loading them up front
// doubles the time before main() runs. (For that the program must not be
// linked against them; here they are only looked up.)
struct Mixer {
  decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
  decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_LoadWAV) LoadWAV = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;

  // The library, loaded on the first call; nullptr when it cannot be.
  static const Mixer* Get() {
    static const Mixer mixer = Load();
    return mixer.Playing ? &mixer : nullptr;
  }

 private:
  static Mixer Load() {
    Mixer m;
    void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return m;
    bool complete = true;
    // dlsym also searches the libraries SDL_mixer needs, SDL among them.
    auto find = [&](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
      complete = complete && function;
    };
    find(m.InitSubSystem, "SDL_InitSubSystem");
    find(m.QuitSubSystem, "SDL_QuitSubSystem");
    find(m.OpenAudio, "Mix_OpenAudio");
    find(m.CloseAudio, "Mix_CloseAudio");
    find(m.AllocateChannels, "Mix_AllocateChannels");
    find(m.LoadWAV, "Mix_LoadWAV");
    find(m.FreeChunk, "Mix_FreeChunk");
    find(m.PlayChannel, "Mix_PlayChannel");
    find(m.HaltChannel, "Mix_HaltChannel");
    find(m.Playing, "Mix_Playing");
    return complete ? m : Mixer{};
  }
};

}  // namespace

SoundPlayer::~SoundPlayer() { Close(); }

bool SoundPlayer::EnsureOpen() {
  if (state_ == State::Closed) {
    state_ = State::Off;
    const Mixer* mix = Mixer::Get();
    if (!mix || mix->InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (mix->OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      mix->QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    mix->AllocateChannels(1);
    state_ = State::Open;
  }
  return state_ == State::Open;
}

void SoundPlayer::Halt() {
  if (state_ != State::Open) return;
  const Mixer* mix = Mixer::Get();
  // The chunk may only be freed once the channel no longer reads it.
  mix->HaltChannel(Channel);
  if (chunk_) mix->FreeChunk(chunk_);
  chunk_ = nullptr;
}

void SoundPlayer::Play(const std::string& path) {
  if (!EnsureOpen()) return;
  Halt();
  const Mixer* mix = Mixer::Get();
  chunk_ = mix->LoadWAV(path.c_str());
  if (chunk_ && mix->PlayChannel(Channel, chunk_, 0) < 0) Halt();
}

bool SoundPlayer::Playing() const { return state_ == State::Open && Mixer::Get()->Playing(Channel) != 0; }

void SoundPlayer::Close() {
  if (state_ != State::Open) return;
  Halt();
  const Mixer* mix = Mixer::Get();
  mix->CloseAudio();
  mix->QuitSubSystem(SDL_INIT_AUDIO);
  state_ = State::Closed;
}

}  // namespace nibbet
