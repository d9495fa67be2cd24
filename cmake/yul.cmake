# Shared build rules: warnings, sanitizers, and the per-folder library and test helpers.

add_library(yul_warnings INTERFACE)
target_compile_options(yul_warnings INTERFACE -Wall -Wextra -Wpedantic -Werror
  -Wno-missing-field-initializers)
# GCC 12 at -O2 and above reports overlapping copies inside libstdc++'s own
# string code (std::string insert and concatenation); the warning is false
# there and stopped the Release build, so it is not an error of ours.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(yul_warnings INTERFACE -Wno-restrict)
endif()

# Every target of ours, library, program or test, is built with the sanitizer
# of the build; a mixed build makes ASan report false container overflows.
if(YUL_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(YUL_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
# mold links the same programs several times faster than the default
# linker; the sanitizer trees link dozens of large ones. Used when installed
# (scripts/install-deps installs it).
option(YUL_MOLD "Link with mold when it is installed" ON)
if(YUL_MOLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=mold" YUL_HAVE_MOLD)
  if(YUL_HAVE_MOLD)
    add_link_options(-fuse-ld=mold)
  endif()
endif()

# The sanitizer trees carry line tables only: their reports name each
# frame's function, file and line all the same, and the full debug
# information (every local and type) took a fifth of the build's time.
# YUL_FULL_DEBUG_INFO=ON keeps it for a debugger.
option(YUL_FULL_DEBUG_INFO "Full debug information in the sanitizer builds" OFF)
if(NOT YUL_SANITIZE STREQUAL "none" AND NOT YUL_FULL_DEBUG_INFO)
  add_compile_options(-g1)
endif()

# Precompiled headers: the toolkit's headers cost seconds in every window
# source and GoogleTest's in every test source. One header set is compiled
# once per build and shared by the targets of its kind. Off by default under
# a compiler launcher (ccache caches no precompiled-header build unless told
# to be sloppy), so developers' cached builds stay cached.
if(CMAKE_CXX_COMPILER_LAUNCHER)
  set(_yul_pch_default OFF)
else()
  set(_yul_pch_default ON)
endif()
option(YUL_PCH "Precompile the toolkit's and GoogleTest's headers" ${_yul_pch_default})
if(YUL_PCH)
  # A target whose flags do not match its shared header set reads the
  # headers as text (slower, not wrong): the compiler says so, but that is
  # no reason to stop the build.
  target_compile_options(yul_warnings INTERFACE -Wno-error=invalid-pch)
endif()
set(YUL_PCH_STD <algorithm> <chrono> <cstdint> <functional> <memory> <optional> <string> <vector>)
set(YUL_PCH_WX <wx/window.h> <wx/brush.h> <wx/pen.h> <wx/dcclient.h> <wx/dcmemory.h> <wx/bitmap.h>
  <wx/control.h> <wx/toplevel.h> <wx/font.h>)
set(YUL_PCH_TEST <gtest/gtest.h> <gmock/gmock.h> <atomic> <filesystem> <map> <mutex> <thread>)

# _yul_uses_wx(<out> <target>): whether the target links the toolkit,
# directly or through its libraries.
function(_yul_uses_wx out target)
  set(_seen ${target})
  set(_todo ${target})
  set(_wx OFF)
  while(_todo AND NOT _wx)
    list(POP_FRONT _todo _t)
    get_target_property(_type ${_t} TYPE)
    if(_type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(_links ${_t} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(_links ${_t} LINK_LIBRARIES)
    endif()
    foreach(_l IN LISTS _links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _l "${_l}")
      if(_l STREQUAL "yul_wx")
        set(_wx ON)
      elseif(TARGET ${_l} AND NOT _l IN_LIST _seen)
        list(APPEND _seen ${_l})
        list(APPEND _todo ${_l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${_wx} PARENT_SCOPE)
endfunction()

# Once every target is defined (a library may link one defined later), each
# recorded target gets the headers of its kind: the first of a kind compiles
# them, the later ones reuse the result (their flags are the same; the
# compiler warns where they are not).
#
# Not for the test and benchmark programs of an optimised GCC build: with the
# headers precompiled, GCC 12 reports false out-of-bounds copies inside
# libstdc++'s std::string code inlined into the tests (array-bounds,
# stringop-overflow), which it keeps quiet without, and they stopped the build.
function(_yul_precompile_all)
  get_property(_targets GLOBAL PROPERTY YUL_PCH_TARGETS)
  set(_plain_tests OFF)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_BUILD_TYPE AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    set(_plain_tests ON)
  endif()
  foreach(_t IN LISTS _targets)
    _yul_uses_wx(_wx ${_t})
    get_target_property(_type ${_t} TYPE)
    get_target_property(_bench ${_t} YUL_IS_BENCH)
    if(_type STREQUAL "EXECUTABLE" AND _plain_tests)
      continue()
    elseif(_bench)
      # A benchmark's flags are those of the others of its kind but for
      # its definitions: the benchmarks with the same share one header set.
      get_target_property(_defs ${_t} COMPILE_DEFINITIONS)
      string(MD5 _defs "${_defs}")
      set(_kind bench_${_wx}_${_defs})
      set(_headers ${YUL_PCH_STD} <benchmark/benchmark.h>)
      if(_wx)
        list(APPEND _headers ${YUL_PCH_WX})
      endif()
    elseif(_type STREQUAL "EXECUTABLE")
      if(_wx)
        set(_kind window_test)
        set(_headers ${YUL_PCH_STD} ${YUL_PCH_TEST} ${YUL_PCH_WX} <wx/app.h> <wx/frame.h>)
      else()
        set(_kind test)
        set(_headers ${YUL_PCH_STD} ${YUL_PCH_TEST})
      endif()
    elseif(_wx)
      set(_kind window_library)
      set(_headers ${YUL_PCH_STD} ${YUL_PCH_WX})
    else()
      continue()
    endif()
    if(DEFINED _owner_${_kind})
      target_precompile_headers(${_t} REUSE_FROM ${_owner_${_kind}})
    else()
      target_precompile_headers(${_t} PRIVATE ${_headers})
      set(_owner_${_kind} ${_t})
    endif()
  endforeach()
endfunction()
if(YUL_PCH)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _yul_precompile_all)
endif()

# Unity build: each library and test program compiles its sources in
# batches, one compiler run a batch, so the headers and the inline code they
# share are compiled once a batch instead of once a file. New sources join
# the batches by themselves; one that cannot share a unit is listed below.
option(YUL_UNITY "Compile each target's sources in batches (unity build)" ON)
set(YUL_UNITY_BATCH 8 CACHE STRING "Sources in one unity batch")

# Sources that cannot share a unit, from the project's root: names of their
# own (an unnamed namespace's constants and helpers) clash with another
# source's, or the compiler reads a type of theirs as a header's.
set(YUL_UNITY_ALONE
  platform/core/headless_loop.cpp
  platform/ui/wx_event_loop.cpp
  session/kj_data.cpp
  session/settings_files.cpp
  market/model/quote_strip.cpp
  market/stk_list_ctrl.cpp
  market/hoga_painter.cpp
  market/hoga_view.cpp
  market/stk_item.cpp
  market/yul_view.cpp
  replay/play_ctrl.cpp
  replay/play_load_wnd.cpp
  replay/player_wnd.cpp
  session/packet.cpp
  tests/chart_model/chart_window_model_test.cpp
  tests/replay_core/replay_download_test.cpp
  tests/session/kj_data_test.cpp
  tests/session/kj_data_threads_test.cpp
  tests/updater/update_run_test.cpp
  tests/updater/zip_reader_test.cpp
  tests/ui/app_end_to_end_test.cpp
  tests/ui/replay_play_end_to_end_test.cpp
  tests/ui/top_bar_end_to_end_test.cpp
  tests/ui/scan_view_end_to_end_test.cpp
  tests/ui/hostile_input_end_to_end_test.cpp
  tests/ui_market/grid_ui_test.cpp
  tests/ui_market/top_bar_ui_test.cpp
  tests/ui_chart/chart_window_ui_test.cpp
  tests/platform/ui/wx_event_loop_rules_test.cpp
  tests/ui/grid_scroll_bar_end_to_end_test.cpp
)

function(_yul_unity target sources)
  if(YUL_UNITY)
    foreach(_s IN LISTS sources)
      file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${_s})
      if(_rel IN_LIST YUL_UNITY_ALONE)
        set_source_files_properties(${_s} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${YUL_UNITY_BATCH})
  endif()
endfunction()

# yul_library(<target> DEPS <targets...>): a static library made of every
# .cpp in the calling folder (new files need no CMake edit).
function(yul_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _sources)
    # A folder whose classes are still to come: an empty target keeps the
    # dependency graph in place.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${_sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE yul_warnings)
  _yul_unity(${target} "${_sources}")
  set_property(GLOBAL APPEND PROPERTY YUL_PCH_TARGETS ${target})
endfunction()

# yul_test(<target> FOLDER <dir> DEPS <targets...> [GUI]): one GoogleTest
# program of every .cpp in the folder. GUI tests are discovered at test time
# so that building needs no display.
function(yul_test target)
  cmake_parse_arguments(ARG "GUI" "FOLDER" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${ARG_FOLDER}/*.cpp)
  if(NOT _sources)
    return()
  endif()
  add_executable(${target} ${_sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock yul_warnings)
  if(NOT ARG_GUI)
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  else()
    # One main for every GUI test program: it starts wx and loads the fonts.
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/ui_support/gui_test_main.cpp)
    target_link_libraries(${target} PRIVATE yul_platform_ui)
  endif()
  target_compile_definitions(${target} PRIVATE
    YUL_SOURCE_DIR="${PROJECT_SOURCE_DIR}" YUL_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  _yul_unity(${target} "${_sources}")
  set_property(GLOBAL APPEND PROPERTY YUL_PCH_TARGETS ${target})
  # Listing a sanitized program's tests on a loaded two-core machine has
  # taken 24 s; past the timeout ctest reports the program as an error
  # instead of running it.
  if(ARG_GUI)
    # Each GUI test takes one X display of its own (a pointer and focus no
    # other test shares): ctest hands them out from the resource spec that
    # scripts/test writes, and the test main points DISPLAY at the one given.
    # Without a spec ctest ignores the groups; the test main then waits for a
    # lock on the display it shares (tests/ui_support/display_lock.h), so
    # there they run one at a time whatever -j says.
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES DISCOVERY_TIMEOUT 120
      PROPERTIES LABELS gui RESOURCE_GROUPS displays:1
      ENVIRONMENT "TZ=Asia/Seoul;NO_AT_BRIDGE=1;GDK_BACKEND=x11")
    # Discovery lists the tests where there may be no display.
    add_test(NAME ${target}.lists_without_display
      COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
              $<TARGET_FILE:${target}> --gtest_list_tests)
  else()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES DISCOVERY_TIMEOUT 120
      PROPERTIES ENVIRONMENT "TZ=Asia/Seoul")
  endif()
endfunction()
