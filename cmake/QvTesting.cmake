# Test helpers shared by every folder under tests/.
find_package(GTest REQUIRED)
include(GoogleTest)

set(QV_FIXTURES_DIR ${CMAKE_SOURCE_DIR}/tests/fixtures)
# Runs a command on an X server of its own; every test that needs a real display goes through it.
set(QV_WITH_DISPLAY ${CMAKE_SOURCE_DIR}/tests/with_display.sh)

# Test code is built without optimisation: its compile time is most of the build's, and the code it
# tests is built as the program ships it. Qt Test's folder macros differ from folder to folder, which
# would keep every test from the shared precompiled headers; no test looks its data up through them.
function(qv_test_compile_options target)
  target_compile_options(${target} PRIVATE -O0 -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
endfunction()

# The headers every test includes, compiled once for each kind of test and shared by all the tests
# of that kind: a header each target compiled for itself would cost more than it saves. The kinds
# are the test main (a target with no Widgets gets none of their headers, so the layering still
# holds for its tests) and whether Qt Network's definition reaches the test, which changes what
# Qt Test's header holds.
function(qv_test_pch target main)
  set(headers <gtest/gtest.h> <gmock/gmock.h> <QtCore/QtCore>)
  if(main STREQUAL "qv_test_main_gui")
    list(APPEND headers <QtGui/QtGui> <QtWidgets/QtWidgets> <QtTest/QtTest>)
  endif()
  set(donor ${main}_pch)
  set(network)
  set(pending ${ARGN})
  set(seen)
  while(pending)
    list(POP_FRONT pending t)
    if(t STREQUAL "Qt6::Network")
      set(donor ${main}_pch_network)
      set(network Qt6::Network)
      list(APPEND headers <QtNetwork/QtNetwork>)
      break()
    endif()
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(links ${t} INTERFACE_LINK_LIBRARIES)
    if(links)
      list(FILTER links EXCLUDE REGEX "^\\$<LINK_ONLY:")
      list(APPEND pending ${links})
    endif()
  endwhile()
  if(NOT TARGET ${donor})
    add_executable(${donor} ${CMAKE_SOURCE_DIR}/tests/common/PchDonor.cpp)
    set_target_properties(${donor} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${donor} PRIVATE ${main} ${network})
    target_precompile_headers(${donor} PRIVATE ${headers})
    qv_test_definitions(${donor})
    qv_test_compile_options(${donor})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${donor})
endfunction()

# The definitions every test gets, so that the shared headers fit them all.
function(qv_test_definitions target)
  target_compile_definitions(${target} PRIVATE
    QV_FIXTURES_DIR="${QV_FIXTURES_DIR}"
    QV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    QV_BINARY_DIR="${CMAKE_BINARY_DIR}"
    QV_WITH_DISPLAY="${QV_WITH_DISPLAY}"
    ${ARGN})
endfunction()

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
    set(main qv_test_main_gui)
  else()
    set(main qv_test_main_core)
  endif()
  target_link_libraries(${name} PRIVATE ${main} ${T_LIBS})
  qv_test_pch(${name} ${main} ${T_LIBS})
  # Moc's generated file is small: the shared headers would cost it more than they save.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  qv_test_compile_options(${name})
  if(T_DEPENDS)
    add_dependencies(${name} ${T_DEPENDS})
  endif()
  qv_test_definitions(${name} ${T_DEFINITIONS})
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
