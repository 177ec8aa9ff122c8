# Compile settings shared by every target built from our own sources: warnings (errors unless
# RINGFALL_WERROR is off) and the sanitizer chosen with RINGFALL_SANITIZE. Third-party headers come in
# through imported targets or SYSTEM include directories, so their warnings never fail our build.

set(RINGFALL_SANITIZE "" CACHE STRING "Sanitizer for our targets: empty, address (ASan + UBSan) or thread")
set_property(CACHE RINGFALL_SANITIZE PROPERTY STRINGS "" address thread)

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # -Wrestrict: g++ 12 at -O3 reports std::string concatenation as an overlapping copy (a known
  # false positive inside libstdc++), so it cannot be an error there.
  set(RF_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wno-error=restrict)
else()
  # clang (the browser build) has no -Wshadow=local, and its -Wshadow also flags locals named like
  # fields, which the object style is full of; g++ checks shadowing for both builds.
  set(RF_WARNINGS -Wall -Wextra -Wpedantic -Wnon-virtual-dtor)
endif()
# The same floating-point results on every platform and compiler: no fused multiply-adds, so a
# recording replays alike everywhere.
list(APPEND RF_WARNINGS -ffp-contract=off)
if(RINGFALL_WERROR)
  list(APPEND RF_WARNINGS -Werror)
endif()

set(RF_SANITIZE_COMPILE "")
set(RF_SANITIZE_LINK "")
if(RINGFALL_SANITIZE STREQUAL "address")
  set(RF_SANITIZE_COMPILE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  set(RF_SANITIZE_LINK -fsanitize=address,undefined -fno-sanitize-recover=all)
elseif(RINGFALL_SANITIZE STREQUAL "thread")
  set(RF_SANITIZE_COMPILE -fsanitize=thread -fno-omit-frame-pointer)
  set(RF_SANITIZE_LINK -fsanitize=thread)
elseif(NOT RINGFALL_SANITIZE STREQUAL "")
  message(FATAL_ERROR "RINGFALL_SANITIZE must be empty, 'address' or 'thread', not '${RINGFALL_SANITIZE}'")
endif()
if(RF_SANITIZE_COMPILE)
  if(EMSCRIPTEN)
    message(FATAL_ERROR "RINGFALL_SANITIZE is for the native build only")
  endif()
  # g++'s flow-based warnings see the sanitizers' extra checks and report paths that cannot happen;
  # they stay warnings there and errors in the plain build.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND RF_WARNINGS -Wno-error=maybe-uninitialized -Wno-error=stringop-overflow
      -Wno-error=array-bounds -Wno-error=null-dereference)
  endif()
  message(STATUS "ringfall: sanitizer '${RINGFALL_SANITIZE}' on our targets")
endif()

# Fuzzing with clang: every target of ours gets libFuzzer's coverage instrumentation; the fuzz
# programs link its driver (see CMakeLists.txt).
set(RF_LIBFUZZER OFF)
if(RINGFALL_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND NOT EMSCRIPTEN)
  set(RF_LIBFUZZER ON)
  list(APPEND RF_SANITIZE_COMPILE -fsanitize=fuzzer-no-link)
  message(STATUS "ringfall: fuzz targets with libFuzzer")
endif()

# Native builds put every function and object in a section of its own, and programs and modules
# link with --gc-sections: code nothing calls is left out, so the code a command does run sits on
# fewer pages (the window maps and faults in its program's code in 64 KB blocks).
set(RF_SECTION_COMPILE "")
set(RF_SECTION_LINK "")
if(NOT EMSCRIPTEN AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set(RF_SECTION_COMPILE -ffunction-sections -fdata-sections)
  set(RF_SECTION_LINK -Wl,--gc-sections)
endif()

# rf_setup_target(<target>): warnings, sanitizer and the browser build's code-generation flags for a
# target built from our sources. Call it for every library, program, test and benchmark of ours.
function(rf_setup_target target)
  target_compile_options(${target} PRIVATE ${RF_WARNINGS} ${RF_SANITIZE_COMPILE} ${RF_WEB_FLAGS}
    ${RF_SECTION_COMPILE})
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "EXECUTABLE" OR kind STREQUAL "MODULE_LIBRARY")
    target_link_options(${target} PRIVATE ${RF_SECTION_LINK})
  endif()
  set(link_flags ${RF_SANITIZE_LINK} ${RF_WEB_FLAGS})
  if(link_flags)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      # Whatever links one of our libraries links the sanitizer runtime too.
      target_link_options(${target} INTERFACE ${link_flags})
    else()
      target_link_options(${target} PRIVATE ${link_flags})
    endif()
  endif()
endfunction()

# Precompiled headers: the standard and third-party headers that most of our files include (JSON,
# fmt, glm, and GoogleTest, CLI11 or Google Benchmark where a target uses them) are parsed once per
# target instead of once per file, which is most of a build's time. Our own headers stay out, so a
# change to one rebuilds only its includers. Native builds only: the browser build compiles every
# file on its own includes, so a file that leans on a header it does not include still fails there.
option(RINGFALL_PCH "Precompile the common standard and third-party headers (native builds)" ON)
set(RF_PCH_COMMON <algorithm> <cmath> <cstdint> <filesystem> <fstream> <functional> <map> <memory> <mutex>
  <optional> <string> <string_view> <vector> <fmt/format.h> <nlohmann/json.hpp> <glm/vec3.hpp>
  <glm/gtc/quaternion.hpp>)

# rf_precompile(<target> [<header>...]): the common headers and these, precompiled for target.
function(rf_precompile target)
  if(RINGFALL_PCH AND NOT EMSCRIPTEN)
    target_precompile_headers(${target} PRIVATE ${RF_PCH_COMMON} ${ARGN})
  endif()
endfunction()
