// The image link store: the first placement moves an image into the shared folder and writes its
// link file; later ones follow the link. Unsafe names touch nothing.
#include "engine/artdb/ImageLink.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/requests/EngineGlobals.h"
#include "win/testing/WinScript.h"

namespace {

// Every path here is a Windows path in the scripted file system; Host turns it into a file on the
// test machine.
const std::string kOrba = "C:\\Users\\standin\\Documents\\Adobe\\Illustrator\\ORBA";
// The shared folder that a first placement moves images into; every path the store resolves starts
// with it.
const std::string kImages = kOrba + "\\_%%image";
// Record 3's own folder, where images and link files start out; Resolve's default record number
// points here.
const std::string kRecord3 = kOrba + "\\Parts.DAT\\3";

// Lets tests plant and inspect files directly, outside the store under test.
std::filesystem::path Host(const std::string& windowsPath) { return win::WinScript::HostPath(windowsPath); }

// Windows paths are Shift-JIS bytes; the sandbox names files in UTF-8.
std::string Utf8(const std::string& shiftJis) {
  // Only the two Shift-JIS names the tests use are mapped to their UTF-8 host names; any other
  // name passes through unchanged.
  return shiftJis == "\x83\x5C.png" ? "\xE3\x82\xBD.png" : shiftJis == "\x83\x5C.lnk" ? "\xE3\x82\xBD.lnk" : shiftJis;
}

void Write(const std::string& windowsPath, const std::string& bytes) {
  // Missing parent folders are created first, so a test can plant a file in a record or shared
  // folder that does not exist yet.
  std::filesystem::create_directories(Host(windowsPath).parent_path());
  std::ofstream(Host(windowsPath), std::ios::binary) << bytes;
}

std::string Read(const std::string& windowsPath) {
  std::ifstream in(Host(windowsPath), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every file of the sandbox's ORBA folder, as relative paths.
std::string Listing() {
  std::string out;
  const auto root = Host(kOrba);
  // Gives an empty listing when the folder was never created, so a before-and-after comparison
  // still works.
  if (!std::filesystem::exists(root)) return out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    // Relative generic paths make listings comparable between calls. Equal listings show that no
    // file was created, moved or deleted, though file contents are not compared.
    out += std::filesystem::relative(e.path(), root).generic_string() + "\n";
  }
  return out;
}

class ImageLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts from an empty scripted file system and fresh engine globals, so no state
    // carries over between tests.
    win::WinScript::Reset();
    SetEngineStartupValues(*g);
    gPluginGlobals = g.get();
  }
  void TearDown() override {
    gPluginGlobals = nullptr;
    // Every handle the store opens must be closed by the end of the test, on failure paths too.
    EXPECT_EQ(win::WinScript::OpenHandleCount(), 0u);
  }
  int32_t Resolve(const std::string& name, std::string* path = nullptr, int32_t n = 3) {
    // The name goes in as a counted string, with its length in the first byte and then its bytes,
    // so it must stay under 256 bytes.
    unsigned char counted[256];
    counted[0] = static_cast<unsigned char>(name.size());
    std::memcpy(counted + 1, name.data(), name.size());
    char resolved[kImagePathSize];
    const int32_t result = ResolveImageLink("Parts", n, counted, resolved);
    // The buffer is copied even when the call fails; the tests expect it to hold an empty string
    // then.
    if (path != nullptr) *path = resolved;
    return result;
  }
  std::unique_ptr<EngineGlobals> g = std::make_unique<EngineGlobals>();
};

TEST_F(ImageLinkTest, FirstPlacementMovesTheImageAndWritesItsLink) {
  Write(kRecord3 + "\\photo.jpg", "JPEG");
  std::string path;
  // The first call moves the image out of the record folder and leaves a link file with CRLF-ended
  // orgn_fname and copy_fname lines.
  EXPECT_EQ(Resolve("photo.jpg", &path), 0);
  EXPECT_EQ(path, kImages + "\\photo.jpg");
  EXPECT_EQ(Read(kImages + "\\photo.jpg"), "JPEG");
  EXPECT_FALSE(std::filesystem::exists(Host(kRecord3 + "\\photo.jpg")));
  EXPECT_EQ(Read(kRecord3 + "\\photo.lnk"), "orgn_fname = \"photo.jpg\"\r\ncopy_fname = \"photo.jpg\"\r\n");

  // A second placement follows the link and moves nothing.
  const std::string before = Listing();
  EXPECT_EQ(Resolve("photo.jpg", &path), 0);
  EXPECT_EQ(path, kImages + "\\photo.jpg");
  EXPECT_EQ(Listing(), before);
}

TEST_F(ImageLinkTest, ATakenNameGetsANumber) {
  Write(kImages + "\\photo.jpg", "other");
  Write(kRecord3 + "\\photo.jpg", "JPEG");
  std::string path;
  // The shared folder already holds a photo.jpg with other bytes, so the copy becomes photo_1.jpg.
  // The link keeps the requested name as orgn_fname and the numbered one as copy_fname.
  EXPECT_EQ(Resolve("photo.jpg", &path), 0);
  EXPECT_EQ(path, kImages + "\\photo_1.jpg");
  EXPECT_EQ(Read(kImages + "\\photo_1.jpg"), "JPEG");
  EXPECT_EQ(Read(kImages + "\\photo.jpg"), "other");
  EXPECT_EQ(Read(kRecord3 + "\\photo.lnk"), "orgn_fname = \"photo.jpg\"\r\ncopy_fname = \"photo_1.jpg\"\r\n");
}

TEST_F(ImageLinkTest, ANameWithTrailByte5CRoundTrips) {
  const std::string so = "\x83\x5C.png";  // ソ
  Write(kRecord3 + "\\" + Utf8(so), "PNG");
  std::string path;
  // The trail byte 0x5C is also a backslash. The link file stores it doubled, yet both this call
  // and the second one, which follows the link, return the single byte.
  EXPECT_EQ(Resolve(so, &path), 0);
  EXPECT_EQ(path, kImages + "\\" + so);
  EXPECT_EQ(Read(kRecord3 + "\\" + Utf8("\x83\x5C.lnk")),
            "orgn_fname = \"\x83\x5C\x5C.png\"\r\ncopy_fname = \"\x83\x5C\x5C.png\"\r\n");
  EXPECT_EQ(Resolve(so, &path), 0);
  EXPECT_EQ(path, kImages + "\\" + so);
  EXPECT_EQ(Read(kImages + "\\" + Utf8(so)), "PNG");
}

TEST_F(ImageLinkTest, UnsafeNamesTouchNothing) {
  Write(kRecord3 + "\\x.png", "PNG");
  Write(kOrba + "\\x.png", "PNG");
  const std::string before = Listing();
  // x.png sits both in the record folder and in kOrba itself, so a name that escaped the record
  // folder would find a file to move. The names are a parent step, an inner backslash, a drive
  // prefix, a slash, a bare parent, a 64-byte name and an empty one.
  for (const std::string& name : {std::string("..\\x.png"), std::string("a\\b.png"), std::string("c:x.png"),
                                  std::string("a/b.png"), std::string(".."), std::string(60, 'n') + ".png",
                                  std::string()}) {
    std::string path = "unchanged";
    EXPECT_EQ(Resolve(name, &path), -1) << name;
    EXPECT_EQ(path, "") << name;
    EXPECT_EQ(Listing(), before) << name;
  }
  // A link file that names a file outside the shared folder.
  Write(kRecord3 + "\\y.lnk", "orgn_fname = \"y.png\"\r\ncopy_fname = \"..\\\\..\\\\x.png\"\r\n");
  const std::string withLink = Listing();
  EXPECT_EQ(Resolve("y.png"), -1);
  EXPECT_EQ(Listing(), withLink);
  // A leading backslash is allowed.
  std::string path;
  // The leading backslash is dropped, and the record's own x.png moves into the shared folder.
  EXPECT_EQ(Resolve("\\x.png", &path), 0);
  EXPECT_EQ(path, kImages + "\\x.png");
}

TEST_F(ImageLinkTest, ALinkForAnotherImageOrWithoutCopyFails) {
  Write(kRecord3 + "\\a.lnk", "orgn_fname = \"b.png\"\r\ncopy_fname = \"b.png\"\r\n");
  // The link file exists, but its orgn_fname names b.png, so it does not serve a.png.
  EXPECT_EQ(Resolve("a.png"), -1);
  Write(kRecord3 + "\\c.lnk", "orgn_fname = \"c.png\"\r\n");
  EXPECT_EQ(Resolve("c.png"), -1);
  // Old link files with single backslashes still read as they always have.
  Write(kRecord3 + "\\d.lnk", "orgn_fname = \"d.png\"\ncopy_fname = \"d_2.png\"\n");
  std::string path;
  // d_2.png was never written, so following a link returns the copy's path whether or not the
  // image is there.
  EXPECT_EQ(Resolve("d.png", &path), 0);
  EXPECT_EQ(path, kImages + "\\d_2.png");
}

TEST_F(ImageLinkTest, AnImageWhoseLinkCannotBeWrittenIsMovedBack) {
  Write(kRecord3 + "\\photo.jpg", "JPEG");
  // Only the creation of the link file fails, so the image has already been moved when the error
  // comes.
  win::WinScript::FailFiles("*photo.lnk", ERROR_ACCESS_DENIED, 0, win::kFileCreate);
  std::string path;
  EXPECT_EQ(Resolve("photo.jpg", &path), -1);
  win::WinScript::ClearFailures();
  EXPECT_EQ(path, "");
  EXPECT_EQ(Read(kRecord3 + "\\photo.jpg"), "JPEG");
  EXPECT_FALSE(std::filesystem::exists(Host(kImages + "\\photo.jpg")));

  // A missing image: the move's own error.
  EXPECT_GT(Resolve("absent.png"), 0);
}

}  // namespace
