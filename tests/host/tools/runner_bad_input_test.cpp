// folix-host given what it cannot use: a sandbox folder that cannot be made, a folder as its
// scenario, a plug-in folder with an entry whose kind cannot be read, a working folder that has
// been removed, numbers of scenario commands beyond an int. Each is told with its name and a
// failing exit code; none ends the runner by a signal. Each test starts FOLIX_RUNNER
// (RunnerProcess.h).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RunnerProcess.h"
#include "UnusableFolders.h"

namespace {

namespace fs = std::filesystem;
using runner::ReadFile;
using runner::Runner;
using runner::RunResult;

class RunnerBadInputTest : public runner::SandboxTest {
 protected:
  // Opens the demo document and imports its records through FOLIX2's panel (lines 1 to 6), then
  // plays the lines from line 7, with the runner's options.
  RunResult AfterImport(const std::string& lines, const std::string& options) {
    const std::string demo = FOLIX_SOURCE_DIR "/examples/demo/";
    Scenario("open " + demo + "document.json\ncopy-in " + demo + "records.csv C:\\r.csv\nshow-panel FOLIX2\n" +
             "flyout FOLIX2 1\nfile-dialog C:\\r.csv\ntick 12\n" + lines);
    return Runner("--scenario s.txt " + options + " --out out", dir);
  }
};

TEST_F(RunnerBadInputTest, ASandboxFolderThatCannotBeMadeIsToldAndNothingRuns) {
  const std::string scenario = Scenario("tick 1\n").string();
  for (const UnusableFolder& root : UnusableFolders(dir)) {
    SCOPED_TRACE(root.name);
    const RunResult run = Runner("--root '" + root.path.string() + "' --scenario " + scenario + " --out " +
                                 (dir / "out").string());
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.output, "folix-host: " + root.path.string() + ": " + root.why + "\n");
  }
}

// As a missing file is, and before any plug-in is loaded: a wrong command line.
TEST_F(RunnerBadInputTest, AFolderGivenAsTheScenarioIsRefusedAsAFileThatCannotBeRead) {
  const RunResult folder = Runner("--scenario " + dir.string() + " --out " + (dir / "out").string());
  EXPECT_EQ(folder.code, 2);
  EXPECT_EQ(folder.output, "folix-host: " + dir.string() + ": cannot be read: it is a folder\n");
  const RunResult missing = Runner("--scenario " + (dir / "none.txt").string() + " --out " + (dir / "out").string());
  EXPECT_EQ(missing.code, 2);
  EXPECT_EQ(missing.output, "folix-host: " + (dir / "none.txt").string() + ": cannot be read: No such file or "
                            "directory\n");
}

// A folder would open as an empty document, a FIFO would be waited on for ever.
TEST_F(RunnerBadInputTest, ADocumentThatIsNoFileIsRefusedOnItsLine) {
  ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
  const std::pair<std::string, std::string> cases[] = {{"root", "it is a folder"}, {"fifo.json", "it is no file"}};
  for (const auto& [name, why] : cases) {
    const fs::path s = Scenario("open " + name + "\n");
    const RunResult run = Runner("--scenario " + s.string() + " --out " + (dir / "out").string());
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.output, "folix-host: " + s.string() + ":1: cannot read " + (dir / name).string() + ": " + why + "\n");
  }
}

// An entry of the plug-in folder that is a link to itself: as a plug-in it is told, by its path,
// as one that cannot be loaded; of another name it is passed over; the others run.
TEST_F(RunnerBadInputTest, APlugInFolderEntryWhoseKindCannotBeReadIsToldAndTheOthersRun) {
  const fs::path plugins = dir / "plugins";
  fs::create_directories(plugins);
  for (const auto& entry : fs::directory_iterator(FOLIX_PLUGIN_DIR))
    if (entry.path().extension() == ".aip") fs::copy_file(entry.path(), plugins / entry.path().filename());
  fs::create_symlink("Loop.aip", plugins / "Loop.aip");
  fs::create_symlink("loop", plugins / "loop");
  const RunResult run = Runner("--plugins " + plugins.string() + " --scenario " +
                               Scenario("show-panel FOLIX2\ntick 1\n").string() + " --out " + (dir / "out").string());
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(run.output, "folix-host: " + (plugins / "Loop.aip").string() + ": Too many levels of symbolic links\n");
}

// The document and the CSV file of a compose: each that is no file is told as what it is.
TEST_F(RunnerBadInputTest, AComposeFromWhatIsNoFileTellsWhatItIs) {
  ASSERT_EQ(::mkfifo((dir / "fifo.csv").c_str(), 0600), 0);
  fs::create_symlink("loop.csv", dir / "loop.csv");
  const std::string demo = FOLIX_SOURCE_DIR "/examples/demo/";
  const std::pair<std::string, std::string> cases[] = {
      {"none.csv", "no such file"},
      {"root", "it is a folder"},
      {"fifo.csv", "it is no file"},
      {"loop.csv", "Too many levels of symbolic links"},
  };
  for (const auto& [name, why] : cases) {
    const std::string path = (dir / name).string();
    for (const bool csv : {true, false}) {
      SCOPED_TRACE(name + (csv ? " as the CSV file" : " as the document"));
      const RunResult run = Runner("compose --document " + (csv ? demo + "document.json" : path) + " --csv " +
                                   (csv ? path : demo + "records.csv") + " --out " + (dir / "out").string());
      EXPECT_EQ(run.code, 1);
      EXPECT_EQ(run.output, "folix-host: " + path + ": " + why + "\n");
    }
  }
}

// Started in a folder that has since been removed: with every path absolute the compose is the
// one a run elsewhere makes; a relative path is told.
TEST_F(RunnerBadInputTest, AComposeFromARemovedWorkingFolderNeedsAbsolutePaths) {
  const std::string demo = FOLIX_SOURCE_DIR "/examples/demo/";
  const std::string job = "compose --document " + demo + "document.json --csv " + demo + "records.csv --out ";
  ASSERT_EQ(Runner(job + (dir / "here").string()).code, 0);
  fs::create_directories(dir / "gone");
  const RunResult gone = Runner(job + (dir / "there").string(), dir / "gone", true);
  EXPECT_EQ(gone.code, 0) << gone.output;
  for (const char* file : {"document.json", "document.svg"})
    EXPECT_EQ(ReadFile(dir / "there" / file), ReadFile(dir / "here" / file)) << file;

  fs::create_directories(dir / "gone");
  const RunResult relative = Runner("compose --document " + demo + "document.json --csv records.csv --out " +
                                        (dir / "there").string(),
                                    dir / "gone", true);
  EXPECT_EQ(relative.code, 1);
  EXPECT_EQ(relative.output,
            "folix-host: records.csv: a relative path, but the working folder cannot be found: No such file or "
            "directory\n");
}

// The points, sizes and zooms of scenario commands are counted in pixels by the host, the Windows
// layer and the plug-ins: NaN, an infinity or a number beyond an int is refused on its line as a
// word that is no number is, and so are a view and a drag point whose pixels lie beyond them.
TEST_F(RunnerBadInputTest, NumbersBeyondAnIntAreRefusedOnTheirLine) {
  const std::string drag = "drag wants a panel title, a row and an artwork point x y";
  struct Case {
    const char* name;
    std::string line, error;
  };
  const Case cases[] = {
      {"DragToNaN", "drag FOLIX2 0 12 nan", drag},
      {"DragPastAnInt", "drag FOLIX2 0 3e9 12", drag},
      {"DragToAnInfinity", "drag FOLIX2 0 12 -inf", drag},
      {"DragFartherThanTheCursorGoes", "drag FOLIX2 0 2147483647 12",
       "drag: the artwork point lies farther off the view than the cursor goes (32767 pixels from the screen's "
       "corner)"},
      {"ZoomPastAnInt", "view 0 420 595 0 1e308", "view: '1e308' is no number within the range of an int"},
      {"ViewEdgeNaN", "view nan 420 595 0 1", "view: 'nan' is no number within the range of an int"},
      {"ViewOfMorePixelsThanAnInt", "view 0 420 595 0 5000000",
       "view: at that zoom the view is more pixels wide or high than the range of an int"},
      {"PanelWidthPastAnInt", "resize-panel FOLIX2 2147483648 100",
       "resize-panel wants a panel title, a width and a height"},
      {"SelectAtNaN", "select 12 nan", "select wants an artwork point x y, or 'none'"},
      {"ObjectSizePastAnInt", "standin-object shape Box 10 1e300",
       "standin-object wants shape or text, a name, a width and a height (points)"},
      // Not beyond an int, but ticks that would pass one by one for a month, as a tick line's would.
      {"DialogTicksPastAnHour", "dialog ticks:216001", "dialog: cannot read the step 'ticks:216001'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult run = AfterImport(c.line + "\n", "");
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.output, "folix-host: s.txt:7: " + c.error + "\n");
  }
}

// Sizes and points within an int are counted without passing its range: a panel as wide as an
// int is as wide as a window can be, and a view as wide or high as an int is shown and dragged
// onto (nothing lies at the point, so nothing is composed).
TEST_F(RunnerBadInputTest, SizesWithinAnIntAreCountedWithoutOverflow) {
  struct Case {
    const char* name;
    std::string lines;
  };
  const Case cases[] = {
      {"APanelAsWideAsAnInt", "resize-panel FOLIX2 2147483647 100\npicture FOLIX2 wide\n"},
      {"AViewAsWideAsAnInt", "view 0 420 2147483647 0 1\ndrag FOLIX2 0 2147483000 10\n"},
      {"AViewAsHighAsAnInt", "view 0 2147483647 595 0 1\ndrag FOLIX2 0 10 1000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult run = AfterImport(c.lines, "--pictures pictures");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.output, "");
  }
  EXPECT_EQ(runner::FirstLine(ReadFile(dir / "pictures" / "wide.svg")),
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32767\" height=\"188\" viewBox=\"0 0 32767 188\" "
            "shape-rendering=\"crispEdges\">");
}

}  // namespace
