// The generator redraws exactly the committed bitmaps and previews, and turns
// a bad command line into a one-line error, a non-zero exit and no output.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "bmp_image.h"

namespace {

// One run of the generator: its exit code, or -1 if it did not exit normally, and the text it
// wrote to stderr.
struct Outcome {
  int status;
  std::string err;
};

// Skips names that begin with a dot, which drops "." and ".." too. A folder that cannot be opened
// gives an empty list, and the order is whatever readdir yields, so callers that compare lists
// must sort them.
std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(d);
  }
  return names;
}

class DrawSkin : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/orbivane-skin-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    out = root + "/out";
    ASSERT_EQ(mkdir(out.c_str(), 0755), 0);
  }
  void TearDown() override { EXPECT_EQ(std::system(("rm -rf " + root).c_str()), 0); }

  // The command goes through the shell, which splits args at spaces. The stderr file lies in root,
  // not in out, so that it does not count among the drawn files.
  Outcome drawSkin(const std::string& args) const {
    const std::string errPath = root + "/stderr.txt";
    const int status = std::system((std::string(DRAW_SKIN) + " " + args + " 2>" + errPath).c_str());
    const std::vector<uint8_t> err = readFile(errPath);
    std::remove(errPath.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(err.begin(), err.end())};
  }

  std::string root, out;
};

TEST_F(DrawSkin, RedrawsTheCommittedFiles) {
  const std::string preview = root + "/preview";
  ASSERT_EQ(mkdir(preview.c_str(), 0755), 0);
  const Outcome run = drawSkin(out + " " + preview);
  ASSERT_EQ(run.status, 0) << run.err;
  // With the comparison by name below, the count shows that nothing extra was drawn; the previews
  // go to their own folder and do not disturb it.
  EXPECT_EQ(entries(out).size(), std::size(kSkinBitmaps));
  for (const SkinBitmap& b : kSkinBitmaps)
    EXPECT_TRUE(readFile(out + "/" + b.file) == readFile(skinPath(b))) << b.file << " differs from the committed one";
  for (const char* name : {"background.png", "panel.png", "controls.png"})
    EXPECT_TRUE(readFile(preview + "/" + name) == readFile(std::string(ORBIVANE_PREVIEW_DIR) + "/" + name)) << name;
}

TEST_F(DrawSkin, RedrawsTheCommittedPlusBitmaps) {
  const std::string plus = root + "/plus";
  ASSERT_EQ(mkdir(plus.c_str(), 0755), 0);
  const Outcome run = drawSkin("--plus " + plus + " " + out);
  ASSERT_EQ(run.status, 0) << run.err;
  // Whole name lists are compared, so a missing or an extra file is reported by name before the
  // contents are looked at.
  std::vector<std::string> drawn = entries(plus), committed = entries(ORBIVANE_PLUS_BITMAP_DIR);
  std::sort(drawn.begin(), drawn.end());
  std::sort(committed.begin(), committed.end());
  EXPECT_EQ(drawn, committed);
  EXPECT_EQ(drawn.size(), 36u);  // twelve pieces at three sizes
  for (const std::string& name : committed)
    EXPECT_TRUE(readFile(plus + "/" + name) == readFile(std::string(ORBIVANE_PLUS_BITMAP_DIR) + "/" + name))
        << name << " differs from the committed one";
}

TEST_F(DrawSkin, RefusesBadCommandLines) {
  // A text file under the font's name can be opened but not parsed, which sets this error apart
  // from that of the missing font.
  const std::string notAFont = root + "/fonts";
  ASSERT_EQ(mkdir(notAFont.c_str(), 0755), 0);
  ASSERT_EQ(std::system(("echo text > " + notAFont + "/LiberationSans-Regular.ttf").c_str()), 0);
  const struct {
    std::string args, message;
  } cases[] = {
      {"", "usage: orbivane-draw-skin"},
      {out + " " + out + " " + out, "usage: orbivane-draw-skin"},
      {"--fonts", "--fonts needs a directory"},
      {out + " --plus", "--plus needs a directory"},
      {"--size 2 " + out, "unknown option --size"},
      {"--fonts /nonexistent " + out, "cannot read font /nonexistent/LiberationSans-Regular.ttf"},
      {"--fonts " + notAFont + " " + out, "not a TrueType font: " + notAFont + "/LiberationSans-Regular.ttf"},
      {root + "/missing", "cannot write " + root + "/missing/101_track.bmp"},
  };
  // The cases share one output folder, so a file left by one would fail the later ones as well.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome run = drawSkin(c.args);
    EXPECT_EQ(run.status, 1);
    // rfind from position 0 can only match at the very start, so this tests for a prefix.
    EXPECT_EQ(run.err.rfind("orbivane-draw-skin: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(entries(out).empty());
  }
}

}  // namespace
