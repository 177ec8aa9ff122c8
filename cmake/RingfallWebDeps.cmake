# Dependencies of ringfall_core for the browser build (emscripten). Debian's spdlog, fmt, nlohmann-json
# and glm are header-only here: their directories are linked into one include directory in the build
# tree, so emcc sees them without /usr/include itself (which would bring in glibc's headers in place of
# emscripten's libc). The targets carry the same names as the native packages' targets.

set(RINGFALL_HOST_INCLUDE "/usr/include" CACHE PATH "Where the Debian -dev packages put their headers")
set(RF_WEB_INCLUDE "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${RF_WEB_INCLUDE}")
foreach(dir spdlog fmt nlohmann glm)
  if(NOT EXISTS "${RINGFALL_HOST_INCLUDE}/${dir}")
    message(FATAL_ERROR "ringfall web build: ${RINGFALL_HOST_INCLUDE}/${dir} is missing; "
      "run scripts/install-deps.sh (libspdlog-dev libfmt-dev nlohmann-json3-dev libglm-dev)")
  endif()
  file(CREATE_LINK "${RINGFALL_HOST_INCLUDE}/${dir}" "${RF_WEB_INCLUDE}/${dir}" SYMBOLIC)
endforeach()

add_library(rf_web_headers INTERFACE)
target_include_directories(rf_web_headers SYSTEM INTERFACE "${RF_WEB_INCLUDE}")

# Debian's spdlog is configured for an external fmt (its tweakme.h says so); both go header-only,
# under the name the native build links too.
add_library(spdlog::spdlog_header_only INTERFACE IMPORTED)
set_target_properties(spdlog::spdlog_header_only PROPERTIES
  INTERFACE_COMPILE_DEFINITIONS "SPDLOG_FMT_EXTERNAL;FMT_HEADER_ONLY"
  INTERFACE_LINK_LIBRARIES rf_web_headers)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_LINK_LIBRARIES rf_web_headers)
add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_LINK_LIBRARIES rf_web_headers)

# Without -pthread the browser build is single-threaded; an empty Threads::Threads keeps the native
# link lines unchanged.
if(NOT TARGET Threads::Threads)
  add_library(Threads::Threads INTERFACE IMPORTED)
endif()

# Native code reports content errors with exceptions (nlohmann-json throws); emscripten turns them off
# by default and a throw would abort, so they are switched on for the browser build.
option(RINGFALL_WEB_EXCEPTIONS "Enable C++ exceptions in the browser build" ON)
# Symmetric transfer (await_suspend returning a coroutine_handle) needs WebAssembly tail calls, which
# older browsers lack; off by default, so coroutine code must not rely on it.
option(RINGFALL_WEB_TAIL_CALL "Enable WebAssembly tail calls in the browser build" OFF)
set(RF_WEB_FLAGS "")
if(RINGFALL_WEB_EXCEPTIONS)
  list(APPEND RF_WEB_FLAGS -fexceptions)
endif()
if(RINGFALL_WEB_TAIL_CALL)
  list(APPEND RF_WEB_FLAGS -mtail-call)
endif()
# rf_setup_target() applies RF_WEB_FLAGS to every target of ours (they change the ABI: all or none).
