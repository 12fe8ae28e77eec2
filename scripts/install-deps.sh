#!/usr/bin/env bash
# Installs every Debian 12 package that building, testing and running Orvane needs.
# Only what is missing is installed; run as root or with sudo available.
set -euo pipefail

packages=(
  # toolchain and build
  build-essential cmake ninja-build pkg-config ccache clang libclang-rt-14-dev
  # core libraries
  libtbb-dev libhwy-dev zlib1g-dev liblz4-dev libzip-dev libssl-dev
  # image, archive and colour libraries
  libpng-dev libtiff-dev libwebp-dev libgif-dev libjpeg62-turbo-dev libstb-dev liblcms2-dev
  libraw20
  # the desktop application and its platform layer
  libsdl2-dev libimgui-dev libgl-dev libgl1-mesa-dri mesa-utils xvfb xauth x11-utils fonts-dejavu-core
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
  # the real pointer of the windowed tests (mouse moves and buttons sent to Xvfb)
  xdotool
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
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
echo "installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
