#pragma once
// The X display ctest hands a window test. scripts/test starts several X
// servers, each with its own window manager, and lists them to ctest as
// resources of type "displays"; every window test asks for one
// (RESOURCE_GROUPS "displays:1"), so tests run side by side without sharing
// a pointer or the focus. ctest names the one it gave as
// CTEST_RESOURCE_GROUP_0_DISPLAYS="id:<display number>,slots:1".

#include <cstdlib>
#include <string>

namespace yul::test {

// The display number of a ctest resource entry ("id:51,slots:1" -> "51"),
// empty when the entry names none.
inline std::string DisplayIdOf(const std::string& entry) {
  const std::string key = "id:";
  const auto at = entry.find(key);
  if (at == std::string::npos || (at != 0 && entry[at - 1] != ',')) return {};
  const auto begin = at + key.size();
  const auto end = entry.find(',', begin);
  const std::string id = entry.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
  if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) return {};
  return id;
}

// Points DISPLAY (for this program and the programs it starts) at the
// display ctest gave; leaves it alone when ctest gave none (a run without a
// resource spec, or the program started by hand).
inline void UseDisplayGivenByCtest() {
  const char* entry = std::getenv("CTEST_RESOURCE_GROUP_0_DISPLAYS");
  if (entry == nullptr) return;
  const std::string id = DisplayIdOf(entry);
  if (!id.empty()) ::setenv("DISPLAY", (":" + id).c_str(), 1);
}

}  // namespace yul::test
