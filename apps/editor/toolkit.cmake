# Dear ImGui 1.86, compiled here from Debian's source of the same version (unpacked by
# scripts/install-deps.sh), with the backends the editor uses. Debian's prebuilt archive is
# not linked: it takes ImRsqrt from the SSE estimate (rsqrtss), whose result bits differ
# between processor makers, so the anti-aliased edges of lines and shapes would differ by
# machine. Without SSE ImRsqrt is 1.0f / sqrtf(x), correctly rounded everywhere.
# The folder scripts/install-deps.sh fills (the same variable moves both).
set(imgui_default_dir /usr/local/src/imgui-1.86+ds)
if(DEFINED ENV{ORVANE_IMGUI_SOURCE_DIR})
  set(imgui_default_dir $ENV{ORVANE_IMGUI_SOURCE_DIR})
endif()
set(ORVANE_IMGUI_SOURCE_DIR ${imgui_default_dir} CACHE PATH "Dear ImGui 1.86's unpacked Debian source")
set(imgui_dir ${ORVANE_IMGUI_SOURCE_DIR})
if(NOT EXISTS ${imgui_dir}/imgui.cpp OR NOT EXISTS ${imgui_dir}/backends/imgui_impl_sdlrenderer.cpp)
  message(FATAL_ERROR "Dear ImGui 1.86's source is missing from ${imgui_dir}: run scripts/install-deps.sh "
                      "(it unpacks Debian's source with apt-get source imgui), or set ORVANE_IMGUI_SOURCE_DIR.")
endif()
file(STRINGS ${imgui_dir}/imgui.h imgui_version_line REGEX "^#define IMGUI_VERSION +\"")
if(NOT imgui_version_line MATCHES "\"1\\.86\"")
  message(FATAL_ERROR "${imgui_dir} holds ${imgui_version_line}, not Dear ImGui 1.86: run scripts/install-deps.sh.")
endif()

add_library(orvane_imgui STATIC
  ${imgui_dir}/imgui.cpp
  ${imgui_dir}/imgui_draw.cpp
  ${imgui_dir}/imgui_tables.cpp
  ${imgui_dir}/imgui_widgets.cpp
  ${imgui_dir}/backends/imgui_impl_sdl.cpp
  ${imgui_dir}/backends/imgui_impl_opengl3.cpp
  ${imgui_dir}/backends/imgui_impl_sdlrenderer.cpp)
target_include_directories(orvane_imgui PUBLIC ${imgui_dir} ${imgui_dir}/backends)
# Every file that includes imgui.h must see the same two choices: the scalar inverse square
# root, and 32-bit draw indices (a draw list of more than 65,536 vertices, such as a long
# release note, would otherwise end the program on the toolkit's assertion). The index type
# is named by the toolkit's one-word alias of unsigned int, so ImDrawIdx(i) casts still parse.
target_compile_definitions(orvane_imgui PUBLIC IMGUI_DISABLE_SSE ImDrawIdx=ImU32)
# As Debian builds it: font packing and rasterising from the system's stb (libstb-dev),
# so the glyphs are the ones Debian's build drew.
find_library(ORVANE_STB_LIB stb REQUIRED)
target_compile_definitions(orvane_imgui PRIVATE
  IMGUI_DISABLE_STB_RECT_PACK_IMPLEMENTATION "IMGUI_STB_RECT_PACK_FILENAME=<stb/stb_rect_pack.h>"
  IMGUI_DISABLE_STB_TRUETYPE_IMPLEMENTATION "IMGUI_STB_TRUETYPE_FILENAME=<stb/stb_truetype.h>")
target_link_libraries(orvane_imgui PUBLIC ${ORVANE_STB_LIB} SDL2::SDL2 OpenGL::GL ${CMAKE_DL_LIBS})
# Third-party sources: their warnings are not ours. Its own checks stay on, as in Debian's
# build: a misuse of the toolkit fails where it happens.
target_compile_options(orvane_imgui PRIVATE -w -UNDEBUG)
# The toolkit's item hooks, on only while a caller asks: the dialogs use the items they
# record to outline a control by its state (hovered, holding the keyboard), which the
# toolkit's one border colour cannot. The hooks call nothing of the toolkit, so the
# toolkit's library links them after itself.
target_compile_definitions(orvane_imgui PRIVATE IMGUI_ENABLE_TEST_ENGINE)
add_library(orvane_toolkit_hooks STATIC ${CMAKE_CURRENT_LIST_DIR}/toolkit_hooks/toolkit_item_hooks.cpp)
target_include_directories(orvane_toolkit_hooks PRIVATE ${imgui_dir})
target_compile_definitions(orvane_toolkit_hooks PRIVATE IMGUI_DISABLE_SSE ImDrawIdx=ImU32 IMGUI_ENABLE_TEST_ENGINE)
target_link_libraries(orvane_imgui PUBLIC orvane_toolkit_hooks)
