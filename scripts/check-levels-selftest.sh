#!/usr/bin/env bash
# The level check itself: a tree with only downward includes passes, and the same tree
# with one include pointing up fails, naming the file and line: in the core base
# including model, in the editor the command handlers including the shell that drives them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/core/src/base" "$scratch/core/src/model" "$scratch/core/tests/model"
printf '#pragma once\n' > "$scratch/core/src/base/rect.h"
printf '#pragma once\n#include "base/rect.h"\n' > "$scratch/core/src/model/layer.h"
printf '#include "model/layer.h"\n#include "support/temp_folder.h"\n' > "$scratch/core/tests/model/layer_test.cpp"
bash "$here/check-levels.sh" --core-only "$scratch" > "$scratch/ok.txt" || { echo "clean tree refused"; cat "$scratch/ok.txt"; exit 1; }
printf '#pragma once\n#include "model/layer.h"\n' > "$scratch/core/src/base/numeric.h"
if bash "$here/check-levels.sh" --core-only "$scratch" > "$scratch/bad.txt"; then
  echo "an upward include passed the check"; exit 1
fi
grep -q 'core/src/base/numeric.h:2: level base includes the higher level model: model/layer.h' "$scratch/bad.txt" \
  || { echo "unexpected report:"; cat "$scratch/bad.txt"; exit 1; }

mkdir -p "$scratch/apps/editor/src/handlers" "$scratch/apps/editor/src/shell"
printf '#pragma once\n#include "base/rect.h"\n' > "$scratch/apps/editor/src/handlers/layer_commands.h"
printf '#include "handlers/layer_commands.h"\n' > "$scratch/apps/editor/src/shell/dispatcher.cpp"
rm "$scratch/core/src/base/numeric.h"
bash "$here/check-levels.sh" "$scratch" > "$scratch/ok.txt" || { echo "clean editor tree refused"; cat "$scratch/ok.txt"; exit 1; }
printf '#pragma once\n' > "$scratch/apps/editor/src/shell/frame_log.h"
printf '#include "shell/frame_log.h"\n' > "$scratch/apps/editor/src/handlers/layer_commands.cpp"
if bash "$here/check-levels.sh" "$scratch" > "$scratch/bad.txt"; then
  echo "an include from the handlers into the shell passed the check"; exit 1
fi
grep -q 'apps/editor/src/handlers/layer_commands.cpp:1: room handlers includes the later room shell: shell/frame_log.h' "$scratch/bad.txt" \
  || { echo "unexpected report:"; cat "$scratch/bad.txt"; exit 1; }
rm "$scratch/apps/editor/src/handlers/layer_commands.cpp"
# A folder of the editor that is no room in the list is refused, so no room escapes the check.
mkdir -p "$scratch/apps/editor/src/widgets"
printf '#include "shell/frame_log.h"\n' > "$scratch/apps/editor/src/widgets/bar.cpp"
if bash "$here/check-levels.sh" "$scratch" > "$scratch/bad.txt"; then
  echo "a folder outside the room list passed the check"; exit 1
fi
grep -q 'apps/editor/src/widgets/bar.cpp: folder not in the room list' "$scratch/bad.txt" \
  || { echo "unexpected report:"; cat "$scratch/bad.txt"; exit 1; }
echo "level check: refuses an upward include"
