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
# Not for the test programs of an optimised GCC build: with the headers
# precompiled, GCC 12 reports false out-of-bounds copies inside libstdc++'s
# std::string code inlined into the tests (array-bounds, stringop-overflow),
# which it keeps quiet without, and they stopped the build.
function(_yul_precompile_all)
  get_property(_targets GLOBAL PROPERTY YUL_PCH_TARGETS)
  set(_plain_tests OFF)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_BUILD_TYPE AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    set(_plain_tests ON)
  endif()
  foreach(_t IN LISTS _targets)
    _yul_uses_wx(_wx ${_t})
    get_target_property(_type ${_t} TYPE)
    if(_type STREQUAL "EXECUTABLE" AND _plain_tests)
      continue()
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
