#!/usr/bin/env bash
# Installs what is missing, builds the editor (Release, build/release) and starts it.
# Arguments are handed to the program. Without a display it runs under Xvfb.
# Standard output is the program's alone (a snapshot run prints its state as JSON
# there): everything this script and its tools say goes to standard error.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$root/scripts/install-deps.sh" >&2

source "$root/scripts/release-config.sh"
cmake -S "$root" -B "$root/build/release" "${release_options[@]}" >/dev/null
cmake --build "$root/build/release" --target orvane -j "$(nproc)" >&2

program="$root/build/release/apps/editor/orvane"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1440x900x24" "$program" "$@"
fi
exec "$program" "$@"
