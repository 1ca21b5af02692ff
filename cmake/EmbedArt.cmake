# Writes OUT: a C++ source holding the text of every picture file given in
# ART_FILES (separated by "|"), so the game carries its pictures inside.
string(REPLACE "|" ";" files "${ART_FILES}")
set(body "")
foreach(f ${files})
  file(READ "${f}" text)
  get_filename_component(name "${f}" NAME)
  string(APPEND body "  {\"${name}\", R\"nibbetart(${text})nibbetart\"},\n")
endforeach()
file(WRITE "${OUT}.tmp" "// Generated from data/art by the build; edit the art files instead.\n#include \"gfx/Assets.h\"\n\nnamespace nibbet {\n\nconst std::vector<ArtFile>& EmbeddedArtFiles() {\n  static const std::vector<ArtFile> files = {\n${body}  };\n  return files;\n}\n\n}  // namespace nibbet\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
