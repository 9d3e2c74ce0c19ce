# Test helpers shared by every folder under tests/.
find_package(GTest REQUIRED)
include(GoogleTest)

set(QV_FIXTURES_DIR ${CMAKE_SOURCE_DIR}/tests/fixtures)
# Runs a command on an X server of its own; every test that needs a real display goes through it.
set(QV_WITH_DISPLAY ${CMAKE_SOURCE_DIR}/tests/with_display.sh)

# qv_add_test(NAME SOURCES src... [LIBS lib...] [GUI] [TIMEOUT s] [ENVIRONMENT VAR=value...] [DEFINITIONS def...]
#             [DEPENDS target...])
# GUI links the QApplication test main; otherwise a QCoreApplication one. DEPENDS names
# targets the test runs (a program, a library it loads) that must be built first.
# Discovery runs before each test run, not at build time, so a GUI test binary
# never runs without its environment.
function(qv_add_test name)
  cmake_parse_arguments(T "GUI" "TIMEOUT" "SOURCES;LIBS;ENVIRONMENT;DEFINITIONS;DEPENDS" ${ARGN})
  if(QV_FUZZING)
    return()
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${name} ${T_SOURCES})
  if(T_GUI)
    target_link_libraries(${name} PRIVATE qv_test_main_gui)
  else()
    target_link_libraries(${name} PRIVATE qv_test_main_core)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  if(T_DEPENDS)
    add_dependencies(${name} ${T_DEPENDS})
  endif()
  target_compile_definitions(${name} PRIVATE
    QV_FIXTURES_DIR="${QV_FIXTURES_DIR}"
    QV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    QV_BINARY_DIR="${CMAKE_BINARY_DIR}"
    QV_WITH_DISPLAY="${QV_WITH_DISPLAY}"
    ${T_DEFINITIONS})
  # The test main defaults QT_QPA_PLATFORM and SDL_AUDIODRIVER, so a test's own values win.
  # They go through `cmake -E env` as the test's launcher: a list in the ENVIRONMENT property
  # does not survive test discovery whole.
  if(T_ENVIRONMENT)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${T_ENVIRONMENT}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${T_TIMEOUT})
endfunction()

# qv_add_fuzzer(NAME SOURCES src... [LIBS lib...] [CORPUS dir] [SECONDS s])
# Built only in a QV_FUZZING tree (clang); the test runs the fuzzer for a short while.
function(qv_add_fuzzer name)
  cmake_parse_arguments(F "" "CORPUS;SECONDS" "SOURCES;LIBS" ${ARGN})
  if(NOT QV_FUZZING)
    return()
  endif()
  if(NOT F_SECONDS)
    set(F_SECONDS 30)
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address)
  add_dependencies(qv_fuzzers ${name})
  set(corpus_args)
  if(F_CORPUS)
    # A scratch copy, so that the fuzzer's new inputs never land in the tree.
    set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
    set(corpus_args ${work} ${F_CORPUS})
  endif()
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
      sh -c "mkdir -p '${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus' && exec \"$0\" \"$@\"" $<TARGET_FILE:${name}>
      -max_total_time=${F_SECONDS} -rss_limit_mb=2048 -timeout=10 ${corpus_args})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()

if(QV_FUZZING)
  add_custom_target(qv_fuzzers)
endif()
