// The compose run: which frames a request composes, the layers it unlocks and locks again,
// threaded stories, reload passes with rotated objects, and the files it reads.
#include "engine/requests/ComposeRun.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ComposeFixture.h"
#include "engine/requests/EngineMemory.h"

namespace {

class ComposeRunTest : public ComposeFixture {};

// Inside a target group, frames nested in a locked group are still reached. A locked or hidden
// frame is skipped, and a frame outside the group is left out.
TEST_F(ComposeRunTest, ATargetGroupComposesItsUnlockedVisibleFramesAtAnyDepth) {
  host::doc::Layer* layer = AddLayer("L1");
  Art* target = Group(layer->group);
  Art* a = Frame(target);
  Art* inner = Group(target);
  inner->locked = true;  // a locked group is still walked
  Art* b = Frame(inner);
  Frame(inner)->locked = true;
  Frame(target)->hidden = true;
  Art* outside = Frame(layer->group);

  Compose(Low(target), 1);
  EXPECT_EQ(Merged(), (std::vector<uint64_t>{a->handle, b->handle}));
  ASSERT_EQ(layouts.size(), 2u);
  EXPECT_EQ(layouts[0].art, a->handle);
  EXPECT_EQ(layouts[0].rotation, 0);
  EXPECT_EQ(Globals().fxtg, Low(target)) << "the target is put back after its walk";

  merges.clear();
  Compose(Low(outside), 1);
  EXPECT_EQ(Merged(), (std::vector<uint64_t>{outside->handle}));

  merges.clear();
  Compose(0x7FFFFFF0, 1);
  EXPECT_TRUE(merges.empty()) << "a handle that matches nothing composes nothing";

  merges.clear();
  Compose(0, 5);
  // Target 0 composes each frame of the document in the order they were placed, so the outside
  // frame comes last.
  EXPECT_EQ(Merged(), (std::vector<uint64_t>{a->handle, b->handle, outside->handle}));
}

// Layer i is visible unless i is 1 and editable when i is odd. The run unlocks the first 32 layers
// and puts each back as it was; the last two keep their state throughout, and their frames are not
// composed.
TEST_F(ComposeRunTest, LayersAreUnlockedForTheRunAndLockedAgainUpToTheThirtySecond) {
  std::vector<host::doc::Layer*> layers;
  std::vector<Art*> frames;
  for (int i = 0; i < 34; ++i) {
    layers.push_back(AddLayer("L" + std::to_string(i), /*visible=*/i != 1, /*editable=*/i % 2 == 1));
    frames.push_back(Frame(layers.back()->group));
  }
  std::vector<bool> editableDuringRun;
  onMerge = [&](EngineGlobals&, ArtHandle art) {
    // The snapshot is taken once, at the first merge, while the run is under way.
    if (editableDuringRun.empty())
      for (auto* l : layers) editableDuringRun.push_back(l->editable);
    return art;
  };

  Compose(0, 1);
  std::vector<uint64_t> expected;
  for (int i = 0; i < 32; ++i)
    if (i != 1) expected.push_back(frames[i]->handle);
  EXPECT_EQ(Merged(), expected) << "hidden layer 1 and layers 33 and 34 give nothing";

  ASSERT_EQ(editableDuringRun.size(), 34u);
  for (int i = 0; i < 34; ++i) {
    EXPECT_EQ(editableDuringRun[i], i < 32 || i % 2 == 1) << "during the run, layer " << i;
    EXPECT_EQ(layers[i]->editable, i % 2 == 1) << "after the run, layer " << i;
  }
}

// f0, f1 and f2 form one story. Only its first frame is merged, and ThreadFrameTable lists the
// frames in thread order with a null after the last.
TEST_F(ComposeRunTest, AThreadedStoryIsMergedOnceFromItsFirstFrame) {
  host::doc::Layer* layer = AddLayer("L1");
  Art* f0 = Frame(layer->group, u"a", kInPathTextType);
  Art* f1 = Frame(layer->group, u"b", kInPathTextType);
  Art* f2 = Frame(layer->group, u"c", kInPathTextType);
  // Frames of one story collected in another order than the thread's.
  doc->link(f0, f2);
  doc->link(f0, f1);
  std::vector<uint64_t> thread;
  onMerge = [&](EngineGlobals& g, ArtHandle art) {
    // Reads one slot past the three frames to catch the null that ends the table.
    for (int i = 0; i < 4; ++i) thread.push_back(host::doc::handleValue(g.ThreadFrameTable[i]));
    return art;
  };

  Compose(0, 1);
  EXPECT_EQ(Merged(), (std::vector<uint64_t>{f0->handle}));
  EXPECT_EQ(thread, (std::vector<uint64_t>{f0->handle, f2->handle, f1->handle, 0}));

  merges.clear();
  f0->locked = true;
  // With f0 locked, f1 and f2 are not composed either, even though they are unlocked.
  Compose(0, 1);
  EXPECT_TRUE(merges.empty()) << "without its first frame the story is not composed";
}

// A first pass places an object whose frame is composed in a second pass, upright, with the
// object's rotation and rule and recolour slices.
// Each frame's objects pair only with the reload entries its own merge recorded: the run notes
// where they start and end around the merge and starts the frame's placed count at 0.
TEST_F(ComposeRunTest, EachFrameIsLaidOutWithTheReloadEntriesOfItsOwnMerge) {
  host::doc::Layer* layer = AddLayer("L1");
  Art* target = Group(layer->group);
  for (int i = 0; i < 3; ++i) Frame(target);
  onMerge = [&](EngineGlobals& g, ArtHandle art) {
    // Two objects recorded in the first frame merged, none in the second, one in the third.
    const int16_t add = merges.size() == 1 ? 2 : merges.size() == 2 ? 0 : 1;
    // The table is grown with the engine's allocator, so the run can free it afterwards.
    void* grown = ReallocMemory(g.ReloadTable.entries, sizeof(ComposeSlot) * (g.ReloadTable.count + add));
    g.ReloadTable.entries = static_cast<ComposeSlot*>(grown);
    for (int i = 0; i < add; ++i) g.ReloadTable.entries[g.ReloadTable.count++] = {};
    g.ReloadTable.placed_count = 7;  // left over from a frame that placed more than it recorded
    return art;
  };
  // Static because ComposeFrame takes a plain function, so the lambda cannot capture.
  static std::vector<std::vector<int>> seen;
  seen.clear();
  ComposeCalls().ComposeFrame = [](ArtHandle, int32_t, int16_t) {
    const ReloadTableData& t = Engine()->ReloadTable;
    seen.push_back({t.frame_first, t.frame_end, t.placed_count});
    Engine()->ReloadTable.placed_count = 5;
    return 0;
  };
  Compose(Low(target), 1);
  EXPECT_EQ(seen, (std::vector<std::vector<int>>{{0, 2, 0}, {2, 2, 0}, {2, 3, 0}}));
}

// Merging the source records one placed object rotated by 90. In the next pass the unlocked frame
// inside that object is merged with the entry's rule and recolour slices and laid out with
// rotation 90, while the locked frame is skipped.
TEST_F(ComposeRunTest, FramesInPlacedObjectsAreComposedUprightInTheNextPass) {
  host::doc::Layer* layer = AddLayer("L1");
  Art* source = Frame(layer->group);
  Art* object = Group(layer->group);
  Art* inside = Frame(object);
  inside->text.matrix = {1, 0, 0, 1, 100, 50};  // anchor (100, 50)
  Art* lockedInside = Frame(object);
  lockedInside->locked = true;

  onMerge = [&](EngineGlobals& g, ArtHandle art) {
    if (host::doc::handleValue(art) == source->handle) {
      g.ReloadTable.entries = static_cast<ComposeSlot*>(AllocMemory(2 * sizeof(ComposeSlot)));
      // After the art come the rotation, first rule, rule count, first recolour and recolour
      // count, as the asserts below read them back.
      g.ReloadTable.entries[0] = {H(object), 90, 3, 2, 4, 1};
      // An entry with no art leads to no merge in the second pass, as the two merges below show.
      g.ReloadTable.entries[1] = {nullptr, 0, 0, 0, 0, 0};  // an object never placed
      g.ReloadTable.count = 2;
      g.ReloadTable.placed_count = 1;
    }
    return art;
  };
  host::doc::documents().logTransforms = true;
  Compose(Low(source), 1);

  ASSERT_EQ(merges.size(), 2u);
  EXPECT_EQ(merges[1].art, inside->handle);
  EXPECT_EQ(merges[1].firstRule, 3);
  EXPECT_EQ(merges[1].ruleCount, 2);
  EXPECT_EQ(merges[1].recolorFirst, 4);
  EXPECT_EQ(merges[1].recolorCount, 1);
  ASSERT_EQ(layouts.size(), 2u);
  EXPECT_EQ(layouts[1].rotation, 90);

  // The frame is turned upright about its anchor in three transforms: a move of the anchor to the
  // origin, a rotation by -90 degrees, and the move back.
  const auto& log = host::doc::documents().transformLog;
  ASSERT_EQ(log.size(), 3u);
  const double angle = -90 / 180.0 * 3.141593;
  const RealMatrix expected[3] = {{1, 0, 0, 1, -100, -50},
                                  {std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0},
                                  {1, 0, 0, 1, 100, 50}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(log[i].art, inside->handle);
    EXPECT_EQ(log[i].flags, 0x7F);
    EXPECT_EQ(log[i].lineScale, 1.0);
    const RealMatrix& m = log[i].matrix;
    const RealMatrix& e = expected[i];
    EXPECT_NEAR(m.a, e.a, 1e-9);
    EXPECT_NEAR(m.b, e.b, 1e-9);
    EXPECT_NEAR(m.c, e.c, 1e-9);
    EXPECT_NEAR(m.d, e.d, 1e-9);
    EXPECT_NEAR(m.tx, e.tx, 1e-9);
    EXPECT_NEAR(m.ty, e.ty, 1e-9);
  }
  // The reload entries are freed and cleared when the run ends.
  EXPECT_EQ(Globals().ReloadTable.entries, nullptr);
}

// Each merge of the frame records its object again, so every pass schedules another one. The run
// stops after kMaxComposePasses merges, all of them of the same frame.
TEST_F(ComposeRunTest, AnObjectThatKeepsPlacingItselfStopsAfterTheLastPass) {
  host::doc::Layer* layer = AddLayer("L1");
  Art* object = Group(layer->group);
  Art* frame = Frame(object);
  onMerge = [&](EngineGlobals& g, ArtHandle art) {
    g.ReloadTable.entries = static_cast<ComposeSlot*>(AllocMemory(sizeof(ComposeSlot)));
    g.ReloadTable.entries[0] = {H(object), 0, 0, 0, 0, 0};
    g.ReloadTable.count = 1;
    return art;
  };
  Compose(Low(object), 1);
  EXPECT_EQ(merges.size(), static_cast<std::size_t>(kMaxComposePasses));
  for (const Merge& m : merges) EXPECT_EQ(m.art, frame->handle);
}

// The first frame's merge returns null and gets no layout. The second's returns a hidden frame,
// which is laid out all the same, while that hidden frame is never merged itself.
TEST_F(ComposeRunTest, AMergeThatGivesNoFrameSkipsTheLayout) {
  host::doc::Layer* layer = AddLayer("L1");
  Frame(layer->group);
  Art* kept = Frame(layer->group);
  Art* replacement = Frame(layer->group);
  replacement->hidden = true;
  onMerge = [&](EngineGlobals&, ArtHandle art) {
    return host::doc::handleValue(art) == kept->handle ? H(replacement) : nullptr;
  };
  Compose(0, 1);
  ASSERT_EQ(merges.size(), 2u);
  ASSERT_EQ(layouts.size(), 1u);
  EXPECT_EQ(layouts[0].art, replacement->handle);
}

class ComposeInputsTest : public ComposeFixture {
 protected:
  struct Seen {
    std::string kumihan, dataFormat, csv[3];
    int32_t limit = 0;
  };
  // Runs one request and, during the merge, snapshots the input texts and the limit the run loaded
  // for it.
  Seen Run(const std::function<void(host::ParamBlockData&)>& fill) {
    // The layer and frame are added only once, so later calls in the same test reuse them.
    if (doc->layers.empty()) Frame(AddLayer("L1")->group);
    Seen seen;
    onMerge = [&](EngineGlobals& g, ArtHandle art) {
      // Inputs that were not read are null pointers, shown as "<null>".
      auto text = [](const char* t) { return t ? std::string(t) : std::string("<null>"); };
      seen.kumihan = text(g.kumihan_text);
      seen.dataFormat = text(g.data_format_text);
      for (int i = 0; i < 3; ++i) seen.csv[i] = text(g.csv_text[i]);
      seen.limit = g.KumihanLimit;
      return art;
    };
    Compose(0, 1, fill);
    EXPECT_EQ(merges.size(), 1u);
    return seen;
  }
};

// The kumihan file is read from QWG under the data folder and its KumihanLimit parsed, and csvp
// names a file in a subfolder of QWG. A relative input name is looked up under QWG\CSV, a drive
// path is used as given, and a missing file leaves a null text.
TEST_F(ComposeInputsTest, FilesAreReadFromTheDataFolderOrADrivePathAndFreedAfterTheRun) {
  const std::string data = kDataFolder;
  WriteHostFile(data + "\\QWG\\QWGkumihan.ini", "[GENERAL]\r\nKumihanLimit = 1234\r\n");
  WriteHostFile(data + "\\QWG\\テンプレート\\form.ini", "[DATA_FORMAT]\r\n");
  WriteHostFile(data + "\\QWG\\CSV\\sub\\one.csv", "1,2\r\n");
  WriteHostFile("D:\\elsewhere\\two.csv", "3,4\r\n");

  const Seen seen = Run([](host::ParamBlockData& d) {
    PutString(d, "csvp", "form.ini");
    PutString(d, "in01", "sub\\one.csv");
    PutString(d, "in02", "D:\\elsewhere\\two.csv");
    PutString(d, "in03", "missing.csv");
  });
  EXPECT_EQ(seen.kumihan, "[GENERAL]\r\nKumihanLimit = 1234\r\n");
  EXPECT_EQ(seen.limit, 1234);
  EXPECT_EQ(seen.dataFormat, "[DATA_FORMAT]\r\n");
  EXPECT_EQ(seen.csv[0], "1,2\r\n");
  EXPECT_EQ(seen.csv[1], "3,4\r\n");
  EXPECT_EQ(seen.csv[2], "<null>");

  EXPECT_TRUE(std::filesystem::is_directory(win::WinScript::HostPath(data + "\\QWG\\CSV")));
  const EngineGlobals& g = Globals();
  // Each loaded text and CSV record index is freed and set to null once the run ends.
  EXPECT_EQ(g.kumihan_text, nullptr);
  EXPECT_EQ(g.data_format_text, nullptr);
  for (int i = 0; i < kCsvInputCount; ++i) {
    EXPECT_EQ(g.csv_text[i], nullptr);
    EXPECT_EQ(g.csv_record_index[i], nullptr);
  }
}

// A ".." component is refused wherever it stands, but dots inside a name are accepted.
TEST_F(ComposeInputsTest, ARelativeNameCannotClimbOutOfItsFolder) {
  const std::string data = kDataFolder;
  WriteHostFile(data + "\\QWG\\secret.csv", "secret");
  WriteHostFile(data + "\\QWG\\CSV\\a..b.csv", "dots in a name");
  WriteHostFile(data + "\\QWG\\form.ini", "[DATA_FORMAT]\r\n");
  // "表" ends in the byte 0x5C: no separator inside a double-byte character.
  WriteHostFile(data + "\\QWG\\CSV\\表..\\x.csv", "kanji folder");

  const Seen seen = Run([](host::ParamBlockData& d) {
    PutString(d, "csvp", "..\\form.ini");
    PutString(d, "in01", "..\\secret.csv");
    PutString(d, "in02", "a..b.csv");
    PutString(d, "in03", "\x95\x5c..\\x.csv");
  });
  EXPECT_EQ(seen.dataFormat, "<null>");
  EXPECT_EQ(seen.csv[0], "<null>");
  EXPECT_EQ(seen.csv[1], "dots in a name");
  EXPECT_EQ(seen.csv[2], "kanji folder");
  // Forward slashes, a ".." with a trailing space, and a leading "./" still cannot climb out.
  for (const char* name : {"sub/../../secret.csv", "sub\\.. \\..\\secret.csv", "./../secret.csv"}) {
    // Run expects exactly one merge, so the previous call's merge is cleared first.
    merges.clear();
    const Seen other = Run([name](host::ParamBlockData& d) { PutString(d, "in01", name); });
    EXPECT_EQ(other.csv[0], "<null>") << name;
  }
}

}  // namespace
