# Sourced by run.sh and test.sh: the one configuration of the optimised build in
# build/release. Each configure names every option, so a run of one script never leaves the
# folder set up for the other (the editor without benchmarks, say); the same options keep
# the folder from rebuilding when the two take turns.
release_options=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_WERROR=ON -DORVANE_PRECOMPILE_HEADERS=ON
  -DORVANE_BUILD_APP=ON -DORVANE_BUILD_BENCH=ON -DORVANE_SANITIZE=OFF -DORVANE_FUZZ=OFF)
compiler_launcher=()
if command -v ccache >/dev/null 2>&1; then
  compiler_launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
release_options+=("${compiler_launcher[@]}")
# The programs precompile GoogleTest's and ImGui's headers; ccache caches compiles that use
# them only with these two sloppinesses (the others are the usual ones for fresh clones).
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
