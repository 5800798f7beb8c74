// Files the runner saves (documents, pictures): written beside their place under a name no file of
// the folder has, whatever the file's own name, and renamed over it once whole; a save that fails
// leaves what was there and nothing beside it.
#include "win/io/OutputFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "HostFile.h"
#include "host/doc/DocSuites.h"
#include "host/io/JsonDocument.h"
#include "host/io/SvgExport.h"

namespace {

namespace fs = std::filesystem;

class OutputFileTest : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    doc->addLayer(0, "Layer 1");
    PointText({10, 20}, u"saved");
    // A folder of this process's own: other runs share the temporary folder.
    folder = fs::path(testing::TempDir()) / ("output_file-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    fs::remove_all(folder);
    DocFixture::TearDown();
  }
  static void Put(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

  fs::path folder;
};

TEST_F(OutputFileTest, ASaveStandsOnNoOtherFileAndFitsBesideAnyName) {
  struct Save {
    const char* kind;
    std::function<bool(const fs::path&, std::string*)> save;
    const char* begins;
  } saves[] = {
      {"document", [this](const fs::path& f, std::string* e) { return host::io::SaveDocumentFile(*doc, f, e); }, "{"},
      {"picture", [this](const fs::path& f, std::string* e) { return host::io::ExportSvgFile(*doc, f, e); }, "<"},
  };
  struct Case {
    const char* what;
    std::string name;
    std::vector<std::string> neighbours;
  } cases[] = {
      {"the old suffixes and the bare prefix", "cards.json",
       {"cards.json.part", "cards.json.new", win::io::kOutputTemporaryPrefix}},
      {"the longest name", std::string(255, 'n'), {}},
  };
  const fs::path fresh = folder / "fresh";
  Put(fresh, "");
  for (const Save& s : saves) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(s.kind) + ": " + c.what);
      fs::remove_all(folder / "each");
      fs::create_directories(folder / "each");
      const fs::path file = folder / "each" / c.name;
      for (const std::string& n : c.neighbours) Put(folder / "each" / n, "the user's own " + n);
      Put(file, "old");
      const std::vector<std::string> before = FolderNames(folder / "each");

      std::string error;
      EXPECT_TRUE(s.save(file, &error)) << error;
      EXPECT_EQ(ReadHostFile(file).rfind(s.begins, 0), 0u);
      for (const std::string& n : c.neighbours) EXPECT_EQ(ReadHostFile(folder / "each" / n), "the user's own " + n);
      EXPECT_EQ(FolderNames(folder / "each"), before);
      // The mode of any new file of the process, not a private temporary's.
      EXPECT_EQ(fs::status(file).permissions(), fs::status(fresh).permissions());
    }
  }
}

TEST_F(OutputFileTest, AFailedSaveLeavesWhatWasThereAndNothingBesideIt) {
  const std::string big(200000, 'x');
  auto writeBig = [&big](std::ostream& out) { out << big; };
  struct Case {
    const char* what;
    std::string name;
    std::function<void(std::ostream&)> write;
    rlim_t sizeLimit;
  } cases[] = {
      {"the disk fills", "full.json", writeBig, 100000},
      {"the place is a folder", "place", writeBig, RLIM_INFINITY},
      {"the writer throws", "thrown.json", [](std::ostream& out) { out << "half"; throw std::runtime_error("stop"); },
       RLIM_INFINITY},
  };
  fs::create_directories(folder / "place");
  // A file past the size limit fails its write, as on a full disk, instead of ending the process.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = folder / c.name;
    if (!fs::exists(file)) Put(file, "what was there");
    const std::vector<std::string> before = FolderNames(folder);
    rlimit limit = old;
    limit.rlim_cur = std::min(c.sizeLimit, old.rlim_max);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    std::string error;
    bool saved = true;
    try {
      saved = win::io::WriteOutputFile(file, &error, c.write);
      EXPECT_EQ(error, "cannot write " + file.string());
    } catch (const std::runtime_error&) {
      saved = false;
    }
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
    EXPECT_FALSE(saved);
    if (fs::is_regular_file(file)) {
      EXPECT_EQ(ReadHostFile(file), "what was there");
    }
    EXPECT_EQ(FolderNames(folder), before);
  }
  std::signal(SIGXFSZ, oldHandler);
}

}  // namespace
