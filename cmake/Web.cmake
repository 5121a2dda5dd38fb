# The WebAssembly build, with Debian's emscripten: nothing of the host's system is linked, nothing is
# fetched. The header-only libraries are copied from their Debian packages into a folder of their own
# (the host's whole include folder would bring glibc's headers), and SQLite is compiled from the
# amalgamation that scripts/install-deps.sh unpacks.
set(SPRINTWAY_SQLITE_AMALGAMATION "${CMAKE_SOURCE_DIR}/third_party/sqlite3" CACHE PATH
    "Folder holding sqlite3.c and sqlite3.h")
if(NOT EXISTS "${SPRINTWAY_SQLITE_AMALGAMATION}/sqlite3.c")
  message(FATAL_ERROR "no SQLite amalgamation in ${SPRINTWAY_SQLITE_AMALGAMATION}: run scripts/install-deps.sh")
endif()

set(web_include "${CMAKE_BINARY_DIR}/web-include")
foreach(dir fmt glm nlohmann)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps.sh")
  endif()
  file(COPY "/usr/include/${dir}" DESTINATION "${web_include}")
endforeach()

foreach(lib fmt::fmt glm::glm nlohmann_json::nlohmann_json Threads::Threads)
  add_library(${lib} INTERFACE IMPORTED)
endforeach()
foreach(lib fmt::fmt glm::glm nlohmann_json::nlohmann_json)
  set_target_properties(${lib} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_include}")
endforeach()
set_target_properties(fmt::fmt PROPERTIES INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY)

# One thread, so SQLite needs no mutexes; its own code is not ours to hold to our warnings.
add_library(sprintway_sqlite3 STATIC "${SPRINTWAY_SQLITE_AMALGAMATION}/sqlite3.c")
target_include_directories(sprintway_sqlite3 SYSTEM PUBLIC "${SPRINTWAY_SQLITE_AMALGAMATION}")
target_compile_definitions(sprintway_sqlite3 PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
  SQLITE_DEFAULT_MEMSTATUS=0)
sprintway_target(sprintway_sqlite3 THIRD_PARTY)
add_library(SQLite::SQLite3 ALIAS sprintway_sqlite3)

target_compile_options(sprintway_flags INTERFACE "SHELL:-include ${CMAKE_SOURCE_DIR}/cmake/web/Compat.h")
# The C++ code throws and catches: native WebAssembly exceptions (node 20 and browsers run them).
target_compile_options(sprintway_flags INTERFACE -fwasm-exceptions)
# clang 14's libc++ has only <experimental/coroutine>; platform/core/Coroutine.h takes it.
target_compile_options(sprintway_warnings INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
# Everything runs under node but a target marked SPRINTWAY_BROWSER (the page), which brings its own.
set(node_only "$<NOT:$<BOOL:$<TARGET_PROPERTY:SPRINTWAY_BROWSER>>>")
# A target's own link options come before these, so whatever a browser target sets for itself must
# not be said here again: the last word would be this one.
target_link_options(sprintway_flags INTERFACE -fwasm-exceptions -sALLOW_MEMORY_GROWTH=1
  # A node program ends when its frames are done; a page lives on after main returns.
  "$<${node_only}:-sEXIT_RUNTIME=1>"
  "$<${node_only}:-sENVIRONMENT=node>"
  # The game's data and its data folder are the real disk's, as on the desktop.
  "$<${node_only}:-sNODERAWFS=1>"
  # Compiled at start, so node's own fetch never tries to load the .wasm as a URL.
  "$<${node_only}:-sWASM_ASYNC_COMPILATION=0>")

# The page's own JavaScript run before its main, in order (--pre-js). Append more here: this file is
# read before any folder, so the page's target sees the whole list.
set(SPRINTWAY_PAGE_PRE_JS ${CMAKE_SOURCE_DIR}/web/page/pre.js)
# The game's page keeps its data folder in the browser's IndexedDB.
list(APPEND SPRINTWAY_PAGE_PRE_JS "${CMAKE_SOURCE_DIR}/web/storage.js")
