# How every target is built. Flags belong to targets, not to the directory: a target links
# sprintway_flags (what every object file of the build must share, third-party code included) and, when
# the code is ours, sprintway_warnings. sprintway_target() links them; sprintway_check_targets() fails
# the configure step on a compiled target that was left out, and, in the full desktop build, on a
# source file that no target compiles.

add_library(sprintway_flags INTERFACE)
# A run must replay bit for bit on every build: no fused multiply-adds the compiler picks for itself,
# and no fast-math anywhere.
target_compile_options(sprintway_flags INTERFACE -ffp-contract=off -fno-fast-math)
if(SPRINTWAY_SANITIZE)
  target_compile_options(sprintway_flags INTERFACE
    -fsanitize=${SPRINTWAY_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(sprintway_flags INTERFACE -fsanitize=${SPRINTWAY_SANITIZE})
endif()
if(SPRINTWAY_FUZZ)
  # Coverage for libFuzzer in every library; only the fuzz targets link its main.
  target_compile_options(sprintway_flags INTERFACE -fsanitize=fuzzer-no-link)
  # clang 14 cannot assemble the function-type check's prologue data in a split coroutine.
  target_compile_options(sprintway_flags INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-fno-sanitize=function>)
endif()

add_library(sprintway_warnings INTERFACE)
target_compile_options(sprintway_warnings INTERFACE -Wall -Wextra)
# g++ 12 reports false -Wrestrict warnings inside <string> when optimising (GCC bug 105329).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(sprintway_warnings INTERFACE -Wno-restrict)
endif()
if(SPRINTWAY_WERROR)
  target_compile_options(sprintway_warnings INTERFACE -Werror)
endif()

# sprintway_target(NAME [THIRD_PARTY]): the build's flags, and our warnings unless the code is someone
# else's (which we neither fix nor hold to -Werror).
function(sprintway_target name)
  cmake_parse_arguments(arg "THIRD_PARTY" "" "" ${ARGN})
  if(arg_THIRD_PARTY)
    target_link_libraries(${name} PRIVATE sprintway_flags)
    target_compile_options(${name} PRIVATE -w)
  else()
    target_link_libraries(${name} PRIVATE sprintway_flags sprintway_warnings)
  endif()
endfunction()

# sprintway_add_folders(FOLDER...): add_subdirectory for each; a listed folder must have its
# CMakeLists.txt, so a misspelt or half-removed folder stops the configure step.
function(sprintway_add_folders)
  foreach(folder IN LISTS ARGN)
    if(NOT EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt")
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${folder} is listed in the build but has no "
                          "CMakeLists.txt: give it one or take it off the list")
    endif()
    add_subdirectory(${folder})
  endforeach()
endfunction()

# sprintway_built_elsewhere(FILE...): sources of the calling folder that only another configuration
# compiles (the web build's, the fuzz preset's), so the check below does not ask for them.
function(sprintway_built_elsewhere)
  foreach(file IN LISTS ARGN)
    set_property(GLOBAL APPEND PROPERTY SPRINTWAY_BUILT_ELSEWHERE "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
  endforeach()
endfunction()

# Every target compiled in DIR and below must link sprintway_flags.
function(sprintway_check_flags dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(libs ${target} LINK_LIBRARIES)
    if(NOT "sprintway_flags" IN_LIST libs)
      message(FATAL_ERROR "${target} (in ${dir}) is built without the build's flags: "
                          "call sprintway_target(${target}) after making it")
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE)
      set_property(GLOBAL APPEND PROPERTY SPRINTWAY_COMPILED "${source}")
    endforeach()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    sprintway_check_flags(${subdir})
  endforeach()
endfunction()

function(sprintway_check_targets)
  sprintway_check_flags(${CMAKE_SOURCE_DIR})
  # Source lists are explicit, so a new file is easily left out of its list, and a test left out
  # never runs. Only the full desktop build compiles (nearly) everything.
  if(NOT SPRINTWAY_TESTS OR NOT SPRINTWAY_BENCH OR NOT SPRINTWAY_FRONTEND OR SPRINTWAY_FUZZ OR EMSCRIPTEN)
    return()
  endif()
  get_property(compiled GLOBAL PROPERTY SPRINTWAY_COMPILED)
  get_property(elsewhere GLOBAL PROPERTY SPRINTWAY_BUILT_ELSEWHERE)
  set(left_out "")
  foreach(folder platform game app tests bench fuzz)
    file(GLOB_RECURSE sources "${CMAKE_SOURCE_DIR}/${folder}/*.cpp" "${CMAKE_SOURCE_DIR}/${folder}/*.c")
    # npm's packages (the browser tests') carry C sources of their own.
    list(FILTER sources EXCLUDE REGEX "/node_modules/")
    foreach(source IN LISTS sources)
      if(NOT source IN_LIST compiled AND NOT source IN_LIST elsewhere)
        file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} ${source})
        string(APPEND left_out "\n  ${shown}")
      endif()
    endforeach()
  endforeach()
  if(left_out)
    message(FATAL_ERROR "no target compiles these; add them to their folder's source list "
                        "(or name them in sprintway_built_elsewhere()):${left_out}")
  endif()
endfunction()

# The headers nearly every source of ours drags in (the JSON reader through the type registry, glm
# through the scene objects, the test framework) compiled once per target instead of once per source:
# most of a clean build's time. For builds that start clean (the test command's); a compiler cache
# already keeps each object of the others.
option(SPRINTWAY_PCH "Precompile the headers most sources share" OFF)

# sprintway_precompile(NAME [ENGINE] [TESTS]): ENGINE for targets that see the engine's headers
# (fmt, glm, nlohmann-json), TESTS for test executables.
function(sprintway_precompile name)
  cmake_parse_arguments(arg "ENGINE;TESTS" "" "" ${ARGN})
  if(NOT SPRINTWAY_PCH)
    return()
  endif()
  set(headers <algorithm> <filesystem> <functional> <map> <memory> <string> <vector>)
  if(arg_ENGINE)
    list(APPEND headers <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp> <nlohmann/json.hpp>)
  endif()
  if(arg_TESTS)
    list(APPEND headers <gtest/gtest.h>)
  endif()
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()
