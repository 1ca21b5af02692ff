#pragma once
// Where the General MIDI sound font for the music is found.

#include <string>
#include <vector>

namespace nibbet {

// The usual system folders for sound fonts, in the order they are searched.
const std::vector<std::string>& SystemSoundFontFolders();

// The sound font to play songs with: the first existing file of the list
// in SDL_SOUNDFONTS (paths apart by ';'), else the "SoundFont" setting,
// else one from the folders (a preferred General MIDI font first, then any
// .sf2 or .sf3 there, by name); "" when there is none.
std::string FindSoundFont(const std::string& environment, const std::string& setting,
                          const std::vector<std::string>& folders);

// The same for this program: its environment, its settings, the system.
std::string FindSoundFont();

}  // namespace nibbet
