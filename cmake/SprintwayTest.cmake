# sprintway_add_test(NAME SOURCES a.cpp b.cpp LIBS lib...)
# One test executable per folder; every TEST() becomes a ctest case.
function(sprintway_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  sprintway_target(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Tests of the engine or the game see its headers; the servers' tests do not.
  if(T_LIBS MATCHES "(^|;)(platform_|sprintway_)")
    sprintway_precompile(${name} ENGINE TESTS)
  else()
    sprintway_precompile(${name} TESTS)
  endif()
  target_compile_definitions(${name} PRIVATE
    SPRINTWAY_ASSETS_DIR="${SPRINTWAY_ASSETS_DIR}"
    SPRINTWAY_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    SPRINTWAY_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    SPRINTWAY_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set(properties LABELS "${T_LABELS}")
  if("window" IN_LIST T_LABELS AND SPRINTWAY_SANITIZE MATCHES "address")
    # Mesa's software GL keeps threads of its own to the end, and LeakSanitizer's tracer, stopping
    # them at exit, now and then crashes on one ("Tracer caught signal 11": the tracer's fault, not a
    # leak). The window tests keep the address checks; leaks are the other tests' to find.
    list(APPEND properties ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
