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
  if(ARG_GUI)
    # One GUI test at a time: they share the X server's pointer and focus.
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
      PROPERTIES LABELS gui RESOURCE_LOCK x_display
      ENVIRONMENT "TZ=Asia/Seoul;NO_AT_BRIDGE=1;GDK_BACKEND=x11")
  else()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
      PROPERTIES ENVIRONMENT "TZ=Asia/Seoul")
  endif()
endfunction()
