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
set(YUL_PCH_STD <algorithm> <chrono> <cstdint> <functional> <memory> <optional> <string> <vector>)
set(YUL_PCH_WX <wx/window.h> <wx/brush.h> <wx/pen.h> <wx/dcclient.h> <wx/dcmemory.h> <wx/bitmap.h>
  <wx/control.h> <wx/toplevel.h> <wx/font.h>)
set(YUL_PCH_TEST <gtest/gtest.h> <gmock/gmock.h> <atomic> <filesystem> <map> <mutex> <thread>)

# _yul_uses_wx(<out> <deps...>): whether any of the deps brings the toolkit.
function(_yul_uses_wx out)
  set(_wx OFF)
  foreach(_dep IN LISTS ARGN)
    if(_dep STREQUAL "yul_wx")
      set(_wx ON)
    elseif(TARGET ${_dep})
      get_target_property(_dep_wx ${_dep} YUL_USES_WX)
      if(_dep_wx)
        set(_wx ON)
      endif()
    endif()
  endforeach()
  set(${out} ${_wx} PARENT_SCOPE)
endfunction()

# _yul_precompile(<target> <kind> <headers...>): the first target of a kind
# compiles the headers, the later ones reuse its result (their flags are the
# same: a mismatch would only make the compiler read the headers as text).
function(_yul_precompile target kind)
  if(NOT YUL_PCH)
    return()
  endif()
  get_property(_owner GLOBAL PROPERTY YUL_PCH_OWNER_${kind})
  if(_owner)
    target_precompile_headers(${target} REUSE_FROM ${_owner})
  else()
    target_precompile_headers(${target} PRIVATE ${ARGN})
    set_property(GLOBAL PROPERTY YUL_PCH_OWNER_${kind} ${target})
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
  _yul_uses_wx(_wx ${ARG_DEPS})
  if(_wx)
    set_target_properties(${target} PROPERTIES YUL_USES_WX ON)
    _yul_precompile(${target} window_library ${YUL_PCH_STD} ${YUL_PCH_WX})
  endif()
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
  _yul_uses_wx(_wx ${ARG_DEPS})
  if(ARG_GUI OR _wx)
    _yul_precompile(${target} window_test ${YUL_PCH_STD} ${YUL_PCH_TEST} ${YUL_PCH_WX} <wx/app.h> <wx/frame.h>)
  else()
    _yul_precompile(${target} test ${YUL_PCH_STD} ${YUL_PCH_TEST})
  endif()
  # Listing a sanitized program's tests on a loaded two-core machine has
  # taken 24 s; past the timeout ctest reports the program as an error
  # instead of running it.
  if(ARG_GUI)
    # Each GUI test takes one X display of its own (a pointer and focus no
    # other test shares): ctest hands them out from the resource spec that
    # scripts/test writes, and the test main points DISPLAY at the one given.
    # Without a spec ctest ignores the groups: run them one at a time there.
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES DISCOVERY_TIMEOUT 120
      PROPERTIES LABELS gui RESOURCE_GROUPS displays:1
      ENVIRONMENT "TZ=Asia/Seoul;NO_AT_BRIDGE=1;GDK_BACKEND=x11")
  else()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES DISCOVERY_TIMEOUT 120
      PROPERTIES ENVIRONMENT "TZ=Asia/Seoul")
  endif()
endfunction()
