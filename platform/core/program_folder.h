#pragma once
// The folder of the running program, where it keeps its settings files and
// finds its decoding library.

#include <filesystem>

namespace yul {

// The folder of the file that `selfLink` points to (by default the running
// program), whole however long the path; the current folder when the link
// cannot be read.
std::filesystem::path ProgramFolder(const std::filesystem::path& selfLink = "/proc/self/exe");

}  // namespace yul
