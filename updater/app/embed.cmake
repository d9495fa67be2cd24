# Writes the given files as byte arrays into one C++ source:
#   cmake -DOUT=<file.cpp> -DINPUTS=<a.png;b.png> -P embed.cmake
# Each file becomes yul::updater::images::<stem> and <stem>_size.
set(_text "// Generated from the updater's images; do not edit.\n#include <cstddef>\nnamespace yul::updater::images {\n")
foreach(_in ${INPUTS})
  get_filename_component(_stem ${_in} NAME_WE)
  file(READ ${_in} _hex HEX)
  string(LENGTH "${_hex}" _len)
  math(EXPR _bytes "${_len} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _array "${_hex}")
  string(REGEX REPLACE "((0x..,){32})" "\\1\n" _array "${_array}")
  string(APPEND _text "extern const unsigned char ${_stem}[] = {\n${_array}\n};\nextern const std::size_t ${_stem}_size = ${_bytes};\n")
endforeach()
string(APPEND _text "}  // namespace yul::updater::images\n")
file(WRITE ${OUT} "${_text}")
