#!/usr/bin/env bash
# Installs every Debian 12 package that building, testing and running Orvane needs.
# Only what is missing is installed; run as root or with sudo available.
# It also unpacks Dear ImGui's Debian source, which the build compiles itself (see
# apps/editor/CMakeLists.txt), into ORVANE_IMGUI_SOURCE_DIR.
set -euo pipefail

packages=(
  # toolchain and build
  build-essential cmake ninja-build pkg-config ccache clang libclang-rt-14-dev
  # apt-get source unpacks the toolkit's Debian source with dpkg-source
  dpkg-dev
  # core libraries
  libtbb-dev libhwy-dev zlib1g-dev liblz4-dev libzip-dev libssl-dev
  # image, archive and colour libraries
  libpng-dev libtiff-dev libwebp-dev libgif-dev libjpeg62-turbo-dev libstb-dev liblcms2-dev
  libraw20
  # the desktop application and its platform layer
  libsdl2-dev libgl-dev libgl1-mesa-dri mesa-utils xvfb xauth x11-utils fonts-dejavu-core
  libfreetype-dev libfontconfig-dev libcurl4-openssl-dev
  # tests and benchmarks, with the independent peers the file tests compare against
  libgtest-dev libgmock-dev googletest libbenchmark-dev python3 python3-numpy python3-lz4
  python3-scipy python3-opencv python3-pil
  libjpeg-turbo-progs imagemagick libimage-exiftool-perl liblcms2-utils pngcheck libtiff-tools
  webp qpdf poppler-utils libvips-tools python3-psd-tools
  # the peers of the colour-mode tests and benchmarks
  pngquant netpbm
  # the peer of the brush benchmark
  libmypaint-dev
  # the peer of the document package benchmark (the lz4 program)
  lz4
  # the peer of the Color Lookup tests and benchmark (lut3d), and of the video import's
  # tests (test videos made and probed)
  ffmpeg
  # video frames to layers: FFmpeg's demuxers, decoders and pixel conversion
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  # the lens database's data (built into the core), its test peer and the benchmark peer
  liblensfun-data-v1 liblensfun-dev gegl unicode-data
  # the system clipboard's pictures (X11 selections) and their test peer
  libx11-dev xclip
  # the real pointer of the windowed tests (mouse moves and buttons sent to Xvfb), and
  # the pointer's picture they read back from the X server (XFixes)
  xdotool libxfixes3
  # a window manager for the windowed test of the borderless window's caption and borders
  openbox
  # spell checking of type layers and its dictionaries
  libhunspell-dev hunspell-en-us hunspell-vi
  # Match Font's text recognition and its English data
  libtesseract-dev tesseract-ocr-eng
  # the Vietnamese interface's recognition data ("vie+eng")
  tesseract-ocr-vie
  # the tesseract program: the dialog tests read the drawn status bar and captions with it
  tesseract-ocr
  # the type substitution tests' peers: hb-shape and hb-view, and fontTools (feaLib)
  # compiling their fixture fonts
  libharfbuzz-bin python3-fonttools
  # the updater's test peers: certificates for the loopback HTTPS server, packages made
  # and unpacked by other programs (python3's http.server and zipfile serve as well)
  openssl zip unzip
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Dear ImGui is compiled by the build from Debian's source of this version: the prebuilt
# archive uses the SSE inverse square root, whose bits differ between processor makers.
# The default folder must match apps/editor/toolkit.cmake.
imgui_version=1.86+ds-1
imgui_source=${ORVANE_IMGUI_SOURCE_DIR:-/usr/local/src/imgui-1.86+ds}

# deb-src entries beside the deb entries of the Debian release already configured, in both
# of apt's formats, so that apt-get source finds the release's own sources.
add_source_entries() {
  local codename entries=/etc/apt/sources.list.d/orvane-deb-src f
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  [ -n "$codename" ] || { echo "install-deps: no release codename in /etc/os-release" >&2; return 1; }
  local deb822=() one_line=()
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$entries.sources" ] && deb822+=("$f")
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && [ "$f" != "$entries.list" ] && one_line+=("$f")
  done
  local stanzas="" lines=""
  [ ${#deb822[@]} -eq 0 ] || stanzas=$(awk -v rel="$codename" 'BEGIN { RS = ""; ORS = "\n\n" }
    /(^|\n)Types:[^\n]*deb([ \t]|\n|$)/ && $0 ~ ("(^|\n)Suites:[^\n]*[ \t]" rel "([- \t\n]|$)") {
      sub(/Types:[^\n]*/, "Types: deb-src"); print }' "${deb822[@]}")
  [ ${#one_line[@]} -eq 0 ] || lines=$(awk -v rel="$codename" '$1 == "deb" {
      for (i = 2; i <= NF; i++) if ($i ~ ("^" rel "(-|$)")) { $1 = "deb-src"; print; next } }' "${one_line[@]}")
  [ -n "$stanzas$lines" ] || { echo "install-deps: no apt entry for $codename to add sources to" >&2; return 1; }
  [ -z "$stanzas" ] || printf '%s\n' "$stanzas" | "${as_root[@]}" tee "$entries.sources" >/dev/null
  [ -z "$lines" ] || printf '%s\n' "$lines" | "${as_root[@]}" tee "$entries.list" >/dev/null
}

if [ ! -f "$imgui_source/imgui.cpp" ]; then
  if ! apt-cache showsrc "imgui=$imgui_version" 2>/dev/null | grep -qx "Version: $imgui_version"; then
    add_source_entries
    "${as_root[@]}" apt-get update -qq
  fi
  unpack=$(mktemp -d)
  trap 'rm -rf "$unpack"' EXIT
  echo "fetching the toolkit's source: imgui $imgui_version"
  (cd "$unpack" && apt-get source -qq "imgui=$imgui_version" 2>&1 | grep -v '^W: Download is performed unsandboxed' || true)
  [ -f "$unpack/imgui-1.86+ds/imgui.cpp" ] || { echo "install-deps: apt-get source imgui=$imgui_version failed" >&2; exit 1; }
  "${as_root[@]}" mkdir -p "$(dirname "$imgui_source")"
  "${as_root[@]}" rm -rf "$imgui_source"
  "${as_root[@]}" mv "$unpack/imgui-1.86+ds" "$imgui_source"
fi
