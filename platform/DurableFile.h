#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Replaces a file so that after a kill or a power cut it holds either its
// old content or the new one, whole: written to FILE.tmp, flushed and synced,
// renamed over the file, then the folder is synced so the rename is on disk.
// False (with the reason) when any step failed; the file is then untouched
// and the temporary removed.
bool replaceFileDurably(const std::filesystem::path& file, std::string_view bytes, std::string& why);

// The syncs of replaceFileDurably for a file written some other way: its
// bytes before it is renamed into place, its folder after. False with the reason.
bool syncFile(const std::filesystem::path& file, std::string& why);
bool syncFolder(const std::filesystem::path& folder, std::string& why);

// The temporary replaceFileDurably writes; one left by a kill is stale.
std::filesystem::path durableTemporary(const std::filesystem::path& file);

// Every sync of replaceFileDurably goes through this (fsync by default), so
// tests can see which descriptors are synced and make a sync fail.
using SyncFunction = std::function<int(int fd)>;
void setSyncFunctionForTests(SyncFunction sync);

}  // namespace platform
