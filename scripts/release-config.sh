# Sourced by run.sh and test.sh: the one configuration of the optimised build in
# build/release. Each configure names every option, so a run of one script never leaves the
# folder set up for the other (the editor without benchmarks, say); the same options keep
# the folder from rebuilding when the two take turns.
# Headers are not precompiled here: this is the lane that builds the whole tree (core, editor,
# tests, benchmarks), and a file that compiles only because a precompiled header brought in
# what it uses would build here and fail in a packager's or an IDE's plain configuration.
release_options=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_WERROR=ON -DORVANE_PRECOMPILE_HEADERS=OFF
  -DORVANE_BUILD_APP=ON -DORVANE_BUILD_BENCH=ON -DORVANE_SANITIZE=OFF -DORVANE_FUZZ=OFF)
compiler_launcher=()
if command -v ccache >/dev/null 2>&1; then
  compiler_launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
release_options+=("${compiler_launcher[@]}")
# A build with precompiled headers (the sanitizer lane's) is cached by ccache only with the
# first two sloppinesses; the others are the usual ones for fresh clones.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
# A fresh clone in another folder (CI clones the project anew on the same machine) finds what
# an earlier clone compiled: paths inside the clone are hashed relative to it, and the build
# folder's own path is left out of the hash (the instrumented build's line tables then name
# the folder that compiled a file first).
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
