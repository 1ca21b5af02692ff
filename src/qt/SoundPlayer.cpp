#include "qt/SoundPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace nibbet {

namespace {
constexpr int Channel = 0;
}

SoundPlayer::~SoundPlayer() { Close(); }

bool SoundPlayer::EnsureOpen() {
  if (state_ == State::Closed) {
    state_ = State::Off;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    Mix_AllocateChannels(1);
    state_ = State::Open;
  }
  return state_ == State::Open;
}

void SoundPlayer::Halt() {
  if (state_ != State::Open) return;
  // The chunk may only be freed once the channel no longer reads it.
  Mix_HaltChannel(Channel);
  if (chunk_) Mix_FreeChunk(chunk_);
  chunk_ = nullptr;
}

void SoundPlayer::Play(const std::string& path) {
  if (!EnsureOpen()) return;
  Halt();
  chunk_ = Mix_LoadWAV(path.c_str());
  if (chunk_ && Mix_PlayChannel(Channel, chunk_, 0) < 0) Halt();
}

bool SoundPlayer::Playing() const { return state_ == State::Open && Mix_Playing(Channel) != 0; }

void SoundPlayer::Close() {
  if (state_ != State::Open) return;
  Halt();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  state_ = State::Closed;
}

}  // namespace nibbet
