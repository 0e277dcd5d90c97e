// orbivane-screenshot writes the editor as a 695 x 249 PNG that holds exactly
// the offscreen picture of an instance set up as --program and --set ask;
// every mistake on its command line or with its output path gives one line,
// a non-zero status and no file.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "editor_fixture.h"
#include "parameter_index.h"
#include "screenshot.h"

namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own and calls the command in-process, so its status, its
// two texts and the files it leaves can be checked together.
class Screenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    // Inside the build folder, so that builds running at once keep apart.
    dir = fs::current_path() / (std::string("screenshot-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed leaves its folder behind. Tests here count entries or expect none, so
    // they must start empty; removing a folder that isn't there is no error.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  // Runs after a failed ASSERT in the test body too, so a failing test leaves no folder behind.
  void TearDown() override { fs::remove_all(dir); }

  int run(const std::vector<std::string>& args) {
    // The streams are shared by a test's runs. Without the reset a second run's text would follow
    // the first's, and the exact comparisons would fail.
    out.str("");
    err.str("");
    return screenshot::run(args, out, err);
  }

  fs::path dir;
  std::ostringstream out, err;
};

// One state reached by two routes: options on the command line and calls on a plug-in instance.
// Both have to give the same pixels.
struct PictureCase {
  const char* what;
  std::vector<std::string> options;
  std::function<void(vsthost::Plugin&)> setUp;  // the same, through the host calls
  bool differsFromFresh;
};

TEST_F(Screenshot, WritesTheOffscreenPicture) {
  auto fresh = editortest::createLinkedPlugin();
  const std::vector<uint32_t> freshPicture = editortest::offscreenPicture(*fresh);
  const PictureCase cases[] = {
      {"fresh instance", {}, [](vsthost::Plugin&) {}, false},
      {"settings by name and index, in units and by choice names",
       {"--set", "Dry/Wet=25 %", "--set=6=Exponential", "--set", "frequency 1=0.8"},
       [](vsthost::Plugin& p) {
         // 25 % is 0.25 normalised. Exponential is the last of four choices, so 3 / 3 = 1.0.
         p.setParameter(kDryWet, 0.25f);
         p.setParameter(kWaveform2, 1.0f);
         p.setParameter(kFrequency1, 0.8f);
       },
       true},
      {"a program, then a setting", {"--program", "3", "--set", "Phase 3=0.5"},
       [](vsthost::Plugin& p) {
         // The host call counts programs from 0 and --program from 1, so 3 becomes 2. The switch
         // comes first because it replays the program's stored values and would undo an earlier
         // setting.
         p.setProgram(2);
         p.setParameter(kPhase3, 0.5f);
       },
       true},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = (dir / "editor.png").string();
    std::vector<std::string> args = c.options;
    args.push_back(path);
    ASSERT_EQ(run(args), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(out.str(), "");
    int width = 0, height = 0, channels = 0;
    // The last argument asks for three bytes per pixel whatever the file holds, which the index 3
    // * i below relies on; channels receives the file's own count.
    unsigned char* rgb = stbi_load(path.c_str(), &width, &height, &channels, 3);
    ASSERT_TRUE(rgb);
    EXPECT_EQ(width, editortest::kWidth);
    EXPECT_EQ(height, editortest::kHeight);
    // A new instance per case, so that no setting carries over from the case before.
    auto plugin = editortest::createLinkedPlugin();
    c.setUp(*plugin);
    const std::vector<uint32_t> expected = editortest::offscreenPicture(*plugin);
    std::vector<uint32_t> written(expected.size());
    // A wrong size has only been noted by the EXPECTs above, so the test is still running. The
    // size condition then keeps the loop from reading rgb at all, and written stays zero.
    // Otherwise bytes 12 34 56 (hex) become 0x00123456.
    for (size_t i = 0; i < written.size() && width * height == static_cast<int>(written.size()); ++i)
      written[i] = (uint32_t{rgb[3 * i]} << 16) | (uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
    stbi_image_free(rgb);
    EXPECT_TRUE(written == expected);
    // Guards against a match that proves nothing: if options and host calls both had no effect,
    // the two pictures would agree but also equal the fresh one.
    EXPECT_EQ(written != freshPicture, c.differsFromFresh);
    // The picture is the sole entry, so no temporary file was left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    // The next case uses the same path; without this, a run that wrote nothing could pass on the
    // old picture.
    fs::remove(path);
  }
}

// The picture's size and pixels, 0x00RRGGBB; empty when it cannot be read.
std::vector<uint32_t> readPng(const std::string& path, int* width, int* height) {
  int channels = 0;
  unsigned char* rgb = stbi_load(path.c_str(), width, height, &channels, 3);
  std::vector<uint32_t> pixels;
  if (!rgb) return pixels;
  for (int i = 0; i < *width * *height; ++i)
    pixels.push_back((uint32_t{rgb[3 * i]} << 16) | (uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2]);
  stbi_image_free(rgb);
  return pixels;
}

TEST_F(Screenshot, DrawsThePlusModuleAtEachSizeAndSetting) {
#ifdef _WIN32
  const std::string plus = "orbivane-plus.dll";
#else
  const std::string plus = "orbivane-plus.so";
#endif
  // The sizes are 760 x 420 times the percentage: at 150, 760 * 1.5 = 1140 and 420 * 1.5 = 630.
  const struct {
    const char* scale;
    int width, height;
  } sizes[] = {{"100", 760, 420}, {"150", 1140, 630}, {"200", 1520, 840}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(size.scale);
    const std::string path = (dir / "plus.png").string();
    ASSERT_EQ(run({"--plugin", plus, "--scale", size.scale, path}), 0) << err.str();
    int width = 0, height = 0;
    const std::vector<uint32_t> fresh = readPng(path, &width, &height);
    EXPECT_EQ(width, size.width);
    EXPECT_EQ(height, size.height);
    // Writes over the picture just read, which needs no --force because it is a PNG. The first
    // pixels are already held in fresh.
    ASSERT_EQ(run({"--plugin", plus, "--scale", size.scale, "--program", "4", "--set", "Depth=50 %", path}), 0)
        << err.str();
    EXPECT_NE(readPng(path, &width, &height), fresh);
    fs::remove(path);
  }
  // Audio first: the motion display's box is no longer empty.
  const std::string still = (dir / "still.png").string(), moving = (dir / "moving.png").string();
  // The two command lines differ in --run alone, so a difference in the pixels comes from the two
  // seconds of audio.
  ASSERT_EQ(run({"--plugin", plus, still}), 0) << err.str();
  ASSERT_EQ(run({"--plugin", plus, "--run", "2", moving}), 0) << err.str();
  int width = 0, height = 0;
  EXPECT_NE(readPng(still, &width, &height), readPng(moving, &width, &height));
}

TEST_F(Screenshot, VersionIsTheProjects) {
  ASSERT_EQ(run({"--version"}), 0);
  // The literals are joined at compile time, so PROJECT_VERSION has to be defined as a quoted
  // string.
  EXPECT_EQ(out.str(), "orbivane-screenshot " PROJECT_VERSION "\n");
  EXPECT_EQ(err.str(), "");
}

TEST_F(Screenshot, HelpNamesEveryOptionAndWritesNothing) {
  ASSERT_EQ(run({"--help"}), 0);
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(out.str(), screenshot::usage());
  // rfind with position 0 can match at the very start alone, which makes it a test for a prefix.
  EXPECT_EQ(out.str().rfind("usage: orbivane-screenshot [options] FILE.png\n", 0), 0u);
  for (const char* option : {"--plugin FILE", "--scale PERCENT", "--run SECONDS", "--program N", "--set NAME=VALUE",
                             "-h, --help"})
    EXPECT_NE(out.str().find(option), std::string::npos) << option;
  // Help wins over an output path: the status is 0 and a.png is not written, as the check for an
  // empty folder below confirms.
  ASSERT_EQ(run({"-h", (dir / "a.png").string()}), 0);
  ASSERT_EQ(run({"help"}), 0);
  EXPECT_EQ(out.str(), screenshot::usage());
  EXPECT_TRUE(fs::is_empty(dir));
  // A name may be split over two lines, such as "current\nfolder"; with line breaks turned into
  // spaces the search still finds it.
  std::string flowing = out.str();  // the folders' text is wrapped as it comes
  for (char& c : flowing)
    if (c == '\n') c = ' ';
  for (const char* folder : {"the current folder", "beside this program"})
    EXPECT_NE(flowing.find(folder), std::string::npos) << folder;
#ifndef _WIN32
  for (const char* folder : {"~/.vst", "/usr/lib/vst"}) EXPECT_NE(flowing.find(folder), std::string::npos) << folder;
#endif
}

// --list shows what --set and --program take, after them, and writes nothing without a file.
TEST_F(Screenshot, ListsParametersAndPrograms) {
  // Triangle is the third of four choices, so its normalised value is 2 / 3, listed as 0.666667.
  ASSERT_EQ(run({"--list", "--program", "2", "--set", "LFO 1=Triangle"}), 0) << err.str();
  EXPECT_EQ(err.str(), "");
  for (const char* text : {"Orbivane, program 2 \"Init 2\"", "LFO 1        0.666667  Triangle",
                           "Sine, Rectangle, Triangle, Exponential", "    2  Init 2  (current)", "   16  Init 16"})
    EXPECT_NE(out.str().find(text), std::string::npos) << text << " in\n" << out.str();
  EXPECT_TRUE(fs::is_empty(dir));
}

// A picture replaces a PNG; anything else only with --force, and never the module drawn.
TEST_F(Screenshot, ReplacesOnlyPictures) {
  // The capital .PNG passes the check of the name, so the refusal below can come from the contents
  // alone.
  const std::string old = (dir / "old.png").string(), notes = (dir / "notes.PNG").string();
  ASSERT_EQ(run({old}), 0) << err.str();
  const auto picture = fs::file_size(old);
  // 100 bytes keep the PNG signature but not the whole picture. Getting the full size back shows
  // that the file was really replaced.
  fs::resize_file(old, 100);  // still starts as a PNG
  ASSERT_EQ(run({old}), 0) << err.str();
  EXPECT_EQ(fs::file_size(old), picture);

  std::ofstream(notes, std::ios::binary) << "not a picture\n";
  EXPECT_EQ(run({notes}), 2);
  EXPECT_EQ(err.str(), "orbivane-screenshot: '" + notes + "' exists and is not a PNG picture; --force replaces it\n");
  // The 14 bytes are the text with its line break; binary mode keeps that break one byte on every
  // platform.
  EXPECT_EQ(fs::file_size(notes), 14u);
  ASSERT_EQ(run({"--force", notes}), 0) << err.str();
  EXPECT_EQ(fs::file_size(notes), picture);

#ifndef _WIN32
  // As orbivane-render replaces files: through a link, keeping the mode, saying what hard links keep.
  const std::string link = (dir / "link.png").string(), hard = (dir / "hard.png").string();
  fs::create_symlink("old.png", link);
  fs::permissions(old, fs::perms::owner_read | fs::perms::owner_write);
  // Cut before the hard link is made, so both names share the 100-byte file. Afterwards old.png
  // has the full size and hard.png still has 100.
  fs::resize_file(old, 100);
  fs::create_hard_link(old, hard);
  ASSERT_EQ(run({link}), 0) << err.str();
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::file_size(old), picture);
  EXPECT_EQ(fs::status(old).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  // The warning names the path as given, the link, and not the file it leads to. The count leaves
  // out the replaced name itself: two names, one other.
  EXPECT_EQ(err.str(), "orbivane-screenshot: warning: '" + link +
                           "' is a new file now; its 1 other hard link keeps the old contents\n");
  EXPECT_EQ(fs::file_size(hard), 100u);

  const std::string module = (dir / "module.png").string();
  // A copy named .png gets past the check of the name, and --force past that of the contents, so
  // what refuses is the comparison with the module. The built module itself is not put at risk.
  fs::copy_file(vsthost::modulePathBeside("orbivane-plus"), module);
  EXPECT_EQ(run({"--force", "--plugin", module, module}), 2);
  EXPECT_EQ(err.str(), "orbivane-screenshot: the picture '" + module + "' is the module '" + module +
                           "'; choose another file\n");
  EXPECT_EQ(fs::file_size(module), fs::file_size(vsthost::modulePathBeside("orbivane-plus")));
#endif
}

// The message is a part of the expected line, not all of it; the program's name before it is
// checked separately.
struct Mistake {
  std::vector<std::string> args;  // {dir} stands for the scratch directory
  const char* message;
};

TEST_F(Screenshot, MistakesGiveOneLineAndNoFile) {
  // No case creates a file, so one folder serves them all. in.wav doesn't exist either: it is
  // refused for its name.
  const Mistake cases[] = {
      {{}, "no output file given"},
      {{""}, "no output file given"},
      {{"--size", "{dir}/a.png"}, "unknown option '--size'"},
      {{"{dir}/a.png", "{dir}/b.png"}, "unexpected argument '{dir}/b.png'"},
      {{"{dir}/missing/a.png"}, "{dir}/missing/a.png: cannot create"},
      {{"{dir}"}, "'{dir}' is a directory"},
      {{"--program", "17", "{dir}/a.png"}, "program 17 does not exist (1 to 16)"},
      {{"--program", "0", "{dir}/a.png"}, "bad --program '0': programs count from 1"},
      {{"--program", "-1", "{dir}/a.png"}, "bad --program '-1'"},
      {{"--program=two", "{dir}/a.png"}, "bad --program 'two'"},
      {{"{dir}/a.png", "--program"}, "option '--program' needs a value"},
      {{"--set", "Frequency 4=0.5", "{dir}/a.png"}, "unknown parameter 'Frequency 4'"},
      {{"--set", "Dry/Wet=1.5", "{dir}/a.png"}, "value '1.5' for 'Dry/Wet' is outside 0 to 1"},
      {{"--set", "Dry/Wet=half", "{dir}/a.png"}, "value 'half' for 'Dry/Wet' is not a number"},
      {{"--set", "Phase 1=90", "{dir}/a.png"}, "value '90' for 'Phase 1' is outside 0 to 1 (a bare number"},
      {{"--set", "Foo=1", "{dir}/a.png"}, "unknown parameter 'Foo' (--list shows them)"},
      {{"{dir}/in.wav"}, "the picture is a PNG: name it .png, not '{dir}/in.wav'"},
      {{"{dir}/a.png.txt"}, "name it .png"},
      {{"--list", "{dir}/a.png", "{dir}/b.png"}, "unexpected argument '{dir}/b.png'"},
      {{"--set", "Dry/Wet", "{dir}/a.png"}, "bad --set 'Dry/Wet'"},
      {{"--help=yes"}, "option '--help' takes no value"},
      {{"--scale", "125", "{dir}/a.png"}, "bad --scale '125': 100, 150 or 200"},
      {{"--run", "-1", "{dir}/a.png"}, "bad --run '-1': seconds from 0 to 60"},
      {{"--run", "soon", "{dir}/a.png"}, "bad --run 'soon'"},
      {{"--scale", "200", "{dir}/a.png"}, "the plug-in offers no size 200 %"},  // the classic's one size
      {{"--plugin", "{dir}/none.so", "{dir}/a.png"}, "{dir}/none.so"},
      {{"--plugin=", "{dir}/a.png"}, "option '--plugin' needs a value"},
  };
  for (const Mistake& c : cases) {
    std::vector<std::string> args;
    // Taken by value because the placeholder is replaced in place. One replacement is enough, as
    // no argument or message holds {dir} twice.
    for (std::string a : c.args) {
      const size_t at = a.find("{dir}");
      if (at != std::string::npos) a.replace(at, 5, dir.string());
      args.push_back(a);
    }
    std::string message = c.message;
    const size_t at = message.find("{dir}");
    if (at != std::string::npos) message.replace(at, 5, dir.string());
    EXPECT_NE(run(args), 0) << message;
    const std::string line = err.str();
    EXPECT_EQ(line.rfind("orbivane-screenshot: ", 0), 0u) << line;
    EXPECT_NE(line.find(message), std::string::npos) << line;
    // The first line break must be the last character, so there is exactly one line. Empty text
    // would pass here, as npos equals 0 - 1 in size_t, but it fails the prefix check above.
    EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
    EXPECT_TRUE(fs::is_empty(dir)) << message;
  }
}

}  // namespace
