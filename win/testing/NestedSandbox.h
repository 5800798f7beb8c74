#pragma once
// A sandbox root some folders deep in a temporary folder of its own, for tests of paths that climb
// above the root: whatever such a path could reach lies in that folder, where nothing but the
// sandbox may be, so that nothing else on the machine can make such a test pass or fail.

#include <filesystem>
#include <string>

namespace win {

class NestedSandbox {
 public:
  // Makes the folder and sets the sandbox root depth folders below it (WinScript::SetSandboxRoot:
  // a new root, with its shell folders).
  explicit NestedSandbox(int depth = 4);
  // Removes the folder, the sandbox root with it; WinScript::Reset then gives a root of its own.
  ~NestedSandbox();
  NestedSandbox(const NestedSandbox&) = delete;
  NestedSandbox& operator=(const NestedSandbox&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }
  // Every entry of the folder outside the sandbox root but the folders that lead to it, by its
  // path below the folder, each followed by a space; empty when nothing else is there.
  std::string Outside() const;

 private:
  std::filesystem::path folder_, root_;
};

}  // namespace win
