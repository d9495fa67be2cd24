#pragma once
// Paths of the update run. Everything that names a place on disk comes from
// the server, so it is checked before use: a relative path that stays inside
// its folder, also through symbolic links.

#include <optional>
#include <string>
#include <string_view>

namespace yul::updater {

// A path from the list ("\" or "/" separated) as a relative path below its
// folder: "\" becomes "/", empty and "." parts are dropped. None for an empty
// path, an absolute one, one that starts with a drive letter ("C:"), one with
// a ".." part, or one holding U+0000.
std::optional<std::string> NormalizeRelativePath(std::u16string_view file);

// folder + "/" + relative, where folder is resolved to its real path and no
// existing part of `relative` is a symbolic link that leads outside it (or
// nowhere). None when the folder does not exist or the check fails.
std::optional<std::string> ResolveInside(const std::string& folder, const std::string& relative);

// The updater's own folder: the folder of /proc/self/exe.
std::string GetAppDir();
// The path cut before its last "/" (empty when there is none).
std::string GetDirectoryPart(const std::string& path);
// Creates every level of the folder path, top down; failures are ignored.
void CreateDirectories(const std::string& folder);
// True when a regular file (or a link to one) is there.
bool CheckFileExists(const std::string& path);
bool IsDirectory(const std::string& path);

// The user's desktop folder ("xdg-user-dir DESKTOP", else ~/Desktop), created
// when missing; none when it cannot be had.
std::optional<std::string> DesktopFolder();

}  // namespace yul::updater
