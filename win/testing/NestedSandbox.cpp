// A sandbox root nested in a temporary folder of its own.

#include "win/testing/NestedSandbox.h"

#include <stdlib.h>

#include <cstdlib>
#include <system_error>

#include "win/testing/WinScript.h"

namespace win {

namespace fs = std::filesystem;

NestedSandbox::NestedSandbox(int depth) {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / "winshim-nest-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();  // no folder, no test of it
  folder_ = pattern;
  root_ = folder_;
  for (int level = 1; level < depth; ++level) root_ /= std::to_string(level);
  root_ /= "root";
  // A folder of its own holds no registry that could be refused.
  if (!WinScript::SetSandboxRoot(root_).empty()) std::abort();
}

NestedSandbox::~NestedSandbox() {
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

std::string NestedSandbox::Outside() const {
  const std::string root = root_.string();
  std::string out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string path = it->path().string();
    if (path == root) {
      it.disable_recursion_pending();
    } else if (root.rfind(path + "/", 0) != 0) {
      out += it->path().lexically_relative(folder_).string() + " ";
    }
  }
  return out;
}

}  // namespace win
