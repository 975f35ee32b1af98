// Replacing a file whole: the bytes go to a temporary file in the same folder,
// reach the disk, and the temporary file is then renamed over the target, so
// that a reader (or a crash) sees either the old file or the new one, never a
// part. Every file the program or its tools write goes through here.
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace cad::shell {

// Writes the parts one after the other as the new content of `path`. The new
// file keeps the permissions of the one it replaces (a new one gets the
// ordinary ones). On failure the old file is untouched, no temporary file is
// left behind, and *error (when given) says what failed.
bool writeFileAtomically(const std::filesystem::path& path, std::initializer_list<std::string_view> parts,
                         std::string* error = nullptr);

inline bool writeFileAtomically(const std::filesystem::path& path, std::string_view content,
                                std::string* error = nullptr)
{
    return writeFileAtomically(path, {content}, error);
}

// For tests that stop a writer half way: called with the temporary file and
// the target once the new content is whole on the disk and before the rename.
// The program sets none; an empty hook removes it.
using BeforeReplaceHook =
    std::function<void(const std::filesystem::path& temporary, const std::filesystem::path& target)>;
void setBeforeReplaceHook(BeforeReplaceHook hook);

} // namespace cad::shell
