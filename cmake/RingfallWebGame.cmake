# The game for the browser: the window target built from the same sources with the browser's own
# small files (src/platform/window/web/), the ringfall program linked for WebGL2, OpenAL and IndexedDB,
# and the page (build/web/index.html, ringfall.js, ringfall.wasm, ringfall.data). Included from the
# top-level CMakeLists.txt when building with emscripten.

# Header-only parts used by the window and the program, through the same include links as the core's.
foreach(dir CLI stb)
  if(NOT EXISTS "${RINGFALL_HOST_INCLUDE}/${dir}")
    message(FATAL_ERROR "ringfall web build: ${RINGFALL_HOST_INCLUDE}/${dir} is missing; "
      "run scripts/install-deps.sh (libcli11-dev libstb-dev)")
  endif()
  file(CREATE_LINK "${RINGFALL_HOST_INCLUDE}/${dir}" "${RF_WEB_INCLUDE}/${dir}" SYMBOLIC)
endforeach()

file(GLOB RF_WINDOW_SOURCES CONFIGURE_DEPENDS src/platform/window/*.cpp src/platform/window/web/*.cpp)
# Dear ImGui exists here only as a native library: the panels are left out (web/dev_panel_none.cpp).
list(REMOVE_ITEM RF_WINDOW_SOURCES
  "${CMAKE_CURRENT_SOURCE_DIR}/src/platform/window/dev_panel.cpp"
  "${CMAKE_CURRENT_SOURCE_DIR}/src/platform/window/main_loop_desktop.cpp"
  # The window's frames are shown by copying what changed through GLX; the page has its canvas.
  "${CMAKE_CURRENT_SOURCE_DIR}/src/platform/window/sub_buffer_present.cpp"
  # Pictures without a display are a desktop tool (EGL surfaceless); the page draws to its canvas.
  "${CMAKE_CURRENT_SOURCE_DIR}/src/platform/window/offscreen.cpp")
# The interface's pictures, rasterised at build time as for the desktop, preloaded as /art.
include(RingfallArt)
add_library(ringfall_window STATIC ${RF_WINDOW_SOURCES})
rf_setup_target(ringfall_window)
target_include_directories(ringfall_window SYSTEM PRIVATE "${RF_WEB_INCLUDE}/stb")
target_link_libraries(ringfall_window PUBLIC ringfall_core)
add_dependencies(ringfall_window ringfall_art)
target_compile_definitions(ringfall_window PRIVATE RINGFALL_ART_DIR="/art")
# stb's own code is not ours: its warnings are not errors here.
set_source_files_properties(src/platform/window/stb_impl.cpp PROPERTIES COMPILE_OPTIONS "-w")

# What the page preloads into the program's file system: the content and the fonts the text code
# opens (by their Debian paths, so the same code finds them).
set(RF_WEB_FONTS
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  /usr/share/fonts/truetype/wqy/wqy-microhei.ttc
  /usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf)
# SHELL: keeps CMake from merging the repeated --preload-file flags.
set(RF_WEB_PRELOAD "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/data@/content"
  "SHELL:--preload-file ${RINGFALL_ART_DIR}@/art")
foreach(font ${RF_WEB_FONTS})
  if(NOT EXISTS "${font}")
    message(FATAL_ERROR "ringfall web build: ${font} is missing; run scripts/install-deps.sh")
  endif()
  list(APPEND RF_WEB_PRELOAD "SHELL:--preload-file ${font}@${font}")
endforeach()

file(GLOB RF_APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
# The balancing report starts processes and draws with PLplot: it stays a desktop command.
list(FILTER RF_APP_SOURCES EXCLUDE REGEX "src/app/report_")
add_executable(ringfall ${RF_APP_SOURCES})
rf_setup_target(ringfall)
target_include_directories(ringfall SYSTEM PRIVATE "${RF_WEB_INCLUDE}")
target_link_libraries(ringfall PRIVATE ringfall_core ringfall_window)
add_dependencies(ringfall ringfall_art)
target_compile_definitions(ringfall PRIVATE RINGFALL_DATA_DIR="/content" RINGFALL_HAS_WINDOW)
target_link_options(ringfall PRIVATE
  -sUSE_GLFW=3 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lopenal -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sEXIT_RUNTIME=0
  # Said outright rather than left to the optimisation level: no run-time checks in a page for players.
  "$<$<NOT:$<CONFIG:Debug>>:-sASSERTIONS=0;-sSAFE_HEAP=0>"
  "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web/pre.js"
  ${RF_WEB_PRELOAD})
set_target_properties(ringfall PROPERTIES SUFFIX ".js"
  LINK_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/web/pre.js")
add_custom_command(TARGET ringfall POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_CURRENT_SOURCE_DIR}/web/index.html"
    "${CMAKE_BINARY_DIR}/index.html"
  COMMENT "The page: build/web/index.html")
