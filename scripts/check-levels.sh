#!/usr/bin/env bash
# Fails when a file includes a header of a higher level than its own.
#   core/src/LEVEL/…  and core/tests/LEVEL/…  may include core levels up to LEVEL
#   (tests also tests/support/ and their own level's test headers); tests/driver/, the
#   core driver, links the whole core and may include any level, never the application;
#   apps/editor/src/ROOM/… may include any core level and the rooms up to ROOM; a folder of
#   the editor that is in no room list (tests/support aside) is refused.
# The orders are the ones of core/CMakeLists.txt and apps/editor/CMakeLists.txt.
# Usage: check-levels.sh [--core-only] [ROOT]   (ROOT: the repository holding this script)
set -euo pipefail
core_only=0
if [ "${1:-}" = "--core-only" ]; then core_only=1; shift; fi
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
app_dirs=("$root/apps/editor/src" "$root/apps/editor/tests")
[ "$core_only" = 1 ] && app_dirs=()

core_levels="base pixels model typeset ops composite selection paint layers image filters gallery presets io commands update"
app_rooms="platform ui settings canvas files app dialogs panels tools type updater handlers bars scripted shell"

awk -v core_levels="$core_levels" -v app_rooms="$app_rooms" -v root="$root" '
BEGIN {
    n = split(core_levels, c, " "); for (i = 1; i <= n; i++) core_rank[c[i]] = i
    m = split(app_rooms, a, " ");   for (i = 1; i <= m; i++) app_rank[a[i]] = i
    bad = 0
}
FNR == 1 {
    path = FILENAME; sub("^" root "/", "", path)
    kind = ""; own = ""
    if (match(path, /^core\/(src|tests)\/[^\/]+\//)) {
        split(path, p, "/"); kind = "core"; own = p[3]
        if (!(own in core_rank)) { kind = (own == "support" || own == "driver" ? "support" : "unknown") }
    } else if (match(path, /^apps\/editor\/(src|tests)\/[^\/]+\//)) {
        split(path, p, "/"); kind = "app"; own = p[4]
        if (!(own in app_rank)) kind = (own == "support" && p[3] == "tests" ? "app-free" : "unknown-room")
    }
}
/^[ \t]*#[ \t]*include[ \t]*"/ {
    inc = $0; sub(/^[^"]*"/, "", inc); sub(/".*$/, "", inc)
    top = inc; sub(/\/.*$/, "", top)
    if (top == inc) next                      # same-folder include
    if (kind == "unknown") { printf "%s: folder not in the level list\n", path; bad = 1; nextfile }
    if (kind == "unknown-room") { printf "%s: folder not in the room list\n", path; bad = 1; nextfile }
    if (kind == "core" || kind == "support") {
        if (top in app_rank) { printf "%s:%d: the core includes the application: %s\n", path, FNR, inc; bad = 1 }
        else if (kind == "core" && top in core_rank && core_rank[top] > core_rank[own]) {
            printf "%s:%d: level %s includes the higher level %s: %s\n", path, FNR, own, top, inc; bad = 1
        }
    } else if (kind == "app") {
        if (top in app_rank && app_rank[top] > app_rank[own]) {
            printf "%s:%d: room %s includes the later room %s: %s\n", path, FNR, own, top, inc; bad = 1
        }
    }
}
END { exit bad }
' $(find "$root/core/src" "$root/core/tests" "${app_dirs[@]}" \
        -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) 2>/dev/null | sort) \
  && echo "levels: no upward include"
