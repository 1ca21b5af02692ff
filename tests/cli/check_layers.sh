#!/usr/bin/env bash
# scripts/check-layers.sh on a tiny source tree: clean, an include that
# reaches up, play and editor reaching into each other, an allowed include
# made by the wrong file, a stale exception.
# Usage: check_layers.sh GAME_DIR SOURCE_DIR
set -euo pipefail
source_dir=$2
script=$source_dir/scripts/check-layers.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The script's own exceptions, "FILE HEADER" per line: the clean tree must
# make each of them, or the script would call it stale.
mapfile -t allowed < <(sed -n 's/^ *"\([^"]*\) -> \([^"]*\)"$/\1 \2/p' "$script")
if [ ${#allowed[@]} -eq 0 ]; then
  echo "found no exceptions in $script"; exit 1
fi

# A tree with an include down from every floor, app's included, and headers
# as well as sources.
clean_tree() {
  local dir=$1 pair file header
  mkdir -p "$dir"/src/{platform,state,gfx,play,editor,enemies,game,qt} "$dir/app"
  printf '#include <string>\n' >"$dir/src/platform/Platform.h"
  printf '#include "platform/Platform.h"\n' >"$dir/src/state/Declarations.h"
  printf '#include "state/Declarations.h"\n#include "platform/Platform.h"\n' >"$dir/src/gfx/Renderer.h"
  printf '#include "gfx/Renderer.h"\n' >"$dir/src/play/Damage.cpp"
  printf '#include "editor/DMain.h"\n#include "gfx/Renderer.h"\n' >"$dir/src/editor/DMain.cpp"
  printf '#include "state/Declarations.h"\n' >"$dir/src/editor/DMain.h"
  printf '#include "play/Damage.h"\n' >"$dir/src/enemies/Laser.cpp"
  printf '#include "enemies/Laser.h"\n#include "editor/DMain.h"\n' >"$dir/src/game/frmMain.cpp"
  printf '#include "game/frmMain.h"\n' >"$dir/src/qt/GameWindow.cpp"
  printf '#include <QApplication>\n#include "qt/GameWindow.h"\n' >"$dir/app/main.cpp"
  for pair in "${allowed[@]}"; do
    file=${pair%% *} header=${pair#* }
    mkdir -p "$dir/$(dirname "$file")"
    printf '#include "%s"\n' "$header" >>"$dir/$file"
  done
}

first_file=${allowed[0]%% *} first_header=${allowed[0]#* }

# NAME | change made in the clean tree | exit | a line of the output
cases=(
  "clean tree|true|0|layers ok"
  "play includes game|printf '#include \"game/frmMain.h\"\n' >>src/play/Damage.cpp|1|src/play/Damage.cpp:2: #include \"game/frmMain.h\" (play may not include game)"
  "a header includes upwards|printf '// why\n  #  include \"gfx/Renderer.h\"\n' >>src/state/Declarations.h|1|src/state/Declarations.h:3: #  include \"gfx/Renderer.h\" (state may not include gfx)"
  "platform includes app|printf '#include \"app/Main.h\"\n' >>src/platform/Platform.h|1|src/platform/Platform.h:2: #include \"app/Main.h\" (platform may not include app)"
  "editor includes play|printf '#include \"play/Damage.h\"\n' >>src/editor/DMain.h|1|src/editor/DMain.h:2: #include \"play/Damage.h\" (editor may not include play)"
  "play includes editor|printf '#include \"editor/DMain.h\"\n' >>src/play/Damage.cpp|1|src/play/Damage.cpp:2: #include \"editor/DMain.h\" (play may not include editor)"
  "an allowed header from another file|printf '#include \"$first_header\"\n' >>src/play/Damage.cpp|1|src/play/Damage.cpp:2: #include \"$first_header\" (play may not include ${first_header%%/*})"
  "stale exception|echo '// reaches up no more' >$first_file|1|$first_file: the allowed include \"$first_header\" no longer occurs (stale exception)"
  "two faults are counted|printf '#include \"qt/GameWindow.h\"\n' >>src/game/frmMain.cpp; rm $first_file|1|1 include against the layers, 1 stale exception"
)

passed=0
failures=0
for row in "${cases[@]}"; do
  IFS='|' read -r name change want_status want_line <<<"$row"
  tree=$work/tree
  rm -rf "$tree"
  clean_tree "$tree"
  (cd "$tree" && eval "$change")
  set +e
  # From another folder, so that ROOT and not the working folder counts.
  (cd "$work" && bash "$script" "$tree") >"$work/out" 2>&1
  status=$?
  set -e
  if [ "$status" -eq "$want_status" ] && grep -qxF -- "$want_line" "$work/out"; then
    echo "ok   $name"
    passed=$((passed + 1))
  else
    echo "FAIL $name: exit $status (wanted $want_status), wanted the line"
    echo "       $want_line"
    sed 's/^/     | /' "$work/out"
    failures=$((failures + 1))
  fi
done

echo "$passed passed, $failures failed"
test "$failures" -eq 0
