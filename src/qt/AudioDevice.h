#pragma once
// SDL_mixer, loaded with the first sound or song rather than with the
// program (loading it and the forty-odd codec and audio libraries it needs
// up front doubles the time before main runs), and the one audio device the
// sound effects and the music share. Without the library or a device, sound
// and music are simply off.

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>
#include <vector>

namespace nibbet {

struct Mixer {
  decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
  decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
  decltype(&Mix_Init) Init = nullptr;
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_LoadWAV) LoadWAV = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;
  decltype(&Mix_SetSoundFonts) SetSoundFonts = nullptr;
  decltype(&Mix_LoadMUS) LoadMUS = nullptr;
  decltype(&Mix_FreeMusic) FreeMusic = nullptr;
  decltype(&Mix_PlayMusic) PlayMusic = nullptr;
  decltype(&Mix_HaltMusic) HaltMusic = nullptr;
  decltype(&Mix_PauseMusic) PauseMusic = nullptr;
  decltype(&Mix_ResumeMusic) ResumeMusic = nullptr;
  decltype(&Mix_PausedMusic) PausedMusic = nullptr;
  decltype(&Mix_PlayingMusic) PlayingMusic = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
  decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;

  // The library, loaded on the first call; nullptr when it cannot be.
  static const Mixer* Get();
};

// The shared audio device.
class AudioDevice {
 public:
  // Opens the device on the first call; false when there is none.
  static bool Open();
  // Closes it (at program end).
  static void Close();
  static bool IsOpen();
  // Effects and music volumes in per cent, now and whenever the device opens.
  static void SetVolumes(int effects, int music);
  // The General MIDI sound font songs are played with (searched once: the
  // environment, the settings, the system's folders); "" when there is none.
  static std::string SoundFont();
  // When not empty, the only candidates, in order (for tests).
  static inline std::vector<std::string> SoundFonts;
};

}  // namespace nibbet
