// The engine's own readers, run by the runner itself (its copy of them, apart from the plug-in's),
// read the engine's state block. While Run calls them they read one of the runner's own, as a
// compose request of FOLIX2 leaves the engine: no option strings, check states, CSV inputs or
// data-format file; text in Shift-JIS, as the runner hands it to them. The settings file is not
// read: its replacement table and line-break sets are the start-up ones.
#pragma once

#include <memory>
#include <utility>

struct EngineGlobals;

namespace folixhost {

class ReaderEngine {
 public:
  ReaderEngine();
  ~ReaderEngine();  // frees what the art database's readers kept in the block
  ReaderEngine(const ReaderEngine&) = delete;
  ReaderEngine& operator=(const ReaderEngine&) = delete;

  // What read() gives, read with the block set as the engine's.
  template <class Read>
  auto Run(Read&& read) {
    struct Installed {
      explicit Installed(ReaderEngine& engine) : previous(engine.Install()) {}
      ~Installed() { Uninstall(previous); }
      void* previous;
    } installed(*this);
    return std::forward<Read>(read)();
  }

 private:
  void* Install();
  static void Uninstall(void* previous);

  std::unique_ptr<EngineGlobals> block_;
};

}  // namespace folixhost
