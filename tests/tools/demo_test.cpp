// The built orbivane-render itself: without files it renders the built-in
// demo, an 8-second stereo file at 44.1 kHz and its plot, into the current
// directory, the same on every run; --help and --version render nothing; a
// failure reaches its exit status and stderr.
#include <fstream>
#include <iterator>

#include "render_support.h"

namespace {

using rendertest::ScratchDir;

std::string contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Runs the built tool in `dir`; its output streams land in files there.
int runTool(const ScratchDir& dir, const std::string& args) {
  const std::string command = "cd '" + dir.path() + "' && '" RENDER_TOOL "' " + args + " >stdout.txt 2>stderr.txt";
  return std::system(command.c_str());
}

TEST(RenderDemo, WritesBothFilesInTheCurrentDirectory) {
  ScratchDir first, second;
  ASSERT_EQ(runTool(first, ""), 0) << contents(first / "stderr.txt");
  ASSERT_EQ(runTool(second, ""), 0);
  EXPECT_EQ(first.contents(), (std::set<std::string>{"orbivane-demo.svg", "orbivane-demo.wav", "stderr.txt",
                                                       "stdout.txt"}));
  EXPECT_EQ(contents(first / "stderr.txt"), "");
  EXPECT_EQ(contents(first / "stdout.txt"),
            "wrote orbivane-demo.wav (352800 frames, 8.00 s at 44100 Hz, 32-bit float WAV) and orbivane-demo.svg\n");

  const rendertest::Audio demo = rendertest::readAudio(first / "orbivane-demo.wav");
  EXPECT_EQ(demo.channels, 2);
  EXPECT_EQ(demo.rate, 44100);
  EXPECT_EQ(demo.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  ASSERT_EQ(demo.left.size(), 8u * 44100u);
  float peak = 0.0f;
  double difference = 0.0;
  for (size_t i = 0; i < demo.left.size(); ++i) {
    peak = std::max({peak, std::fabs(demo.left[i]), std::fabs(demo.right[i])});
    difference += std::fabs(demo.left[i] - demo.right[i]);
  }
  EXPECT_GT(peak, 0.1f);
  EXPECT_LT(peak, 1.0f);
  EXPECT_GT(difference / demo.left.size(), 0.001) << "the panning moves the sound";

  EXPECT_TRUE(contents(first / "orbivane-demo.wav") == contents(second / "orbivane-demo.wav"));
  EXPECT_TRUE(contents(first / "orbivane-demo.svg") == contents(second / "orbivane-demo.svg"));
  EXPECT_NE(contents(first / "orbivane-demo.svg").find("built-in demo, 44100 Hz, 8.00 s"), std::string::npos);
}

TEST(RenderDemo, HelpAndFailuresFromTheToolItself) {
  ScratchDir dir;
  EXPECT_EQ(runTool(dir, "--help"), 0);
  const std::string usage = contents(dir / "stdout.txt");
  EXPECT_EQ(usage.rfind("usage: orbivane-render [options] [IN OUT]\n", 0), 0u);
  for (const char* words : {"help", "-h", "-h in.wav"}) {
    EXPECT_EQ(runTool(dir, words), 0) << words;
    EXPECT_EQ(contents(dir / "stdout.txt"), usage) << words;
  }
  std::string flowing = usage;  // the folders' text is wrapped as it comes
  for (char& c : flowing)
    if (c == '\n') c = ' ';
  for (const char* folder : {"the current folder", "beside this program", "lib/vst from this program's folder",
                             "~/.vst", "/usr/local/lib/vst", "/usr/lib/vst"})
    EXPECT_NE(flowing.find(folder), std::string::npos) << folder;
  EXPECT_EQ(runTool(dir, "--version"), 0);
  EXPECT_EQ(contents(dir / "stdout.txt"), "orbivane-render " PROJECT_VERSION "\n");

  EXPECT_NE(runTool(dir, "--block-size -3"), 0);
  EXPECT_EQ(contents(dir / "stderr.txt"), "orbivane-render: bad --block-size '-3': must be 1 to 1048576\n");
  EXPECT_EQ(dir.contents(), (std::set<std::string>{"stderr.txt", "stdout.txt"}));
}

// After `cmake --install`, both tools take a module by its bare name from
// where the install put it, for a prefix and for one user (~/.vst), run from
// a folder without modules; the man pages name those folders.
TEST(RenderInstalled, FindsModulesByBareName) {
  ScratchDir dir;
  const std::string prefix = dir / "prefix", home = dir / "home", work = dir / "work";
  ASSERT_EQ(std::system(("'" CMAKE_COMMAND "' --install '" BUILD_DIR "' --prefix '" + prefix + "' >/dev/null").c_str()),
            0);
  std::filesystem::create_directories(work);
  std::filesystem::create_directories(home + "/.vst");
  std::filesystem::create_directories(home + "/.local/bin");
  auto run = [&](const std::string& command) {
    return std::system(("cd '" + work + "' && HOME='" + home + "' " + command + " >out.txt 2>err.txt").c_str());
  };
  const std::string render = prefix + "/bin/orbivane-render", screenshot = prefix + "/bin/orbivane-screenshot";
  EXPECT_EQ(run("'" + render + "' --plugin orbivane-plus.so --list"), 0) << contents(work + "/err.txt");
  EXPECT_EQ(contents(work + "/out.txt").rfind("Orbivane Plus, program 1 ", 0), 0u);
  EXPECT_EQ(run("'" + screenshot + "' --plugin orbivane-plus.so plus.png"), 0) << contents(work + "/err.txt");
  EXPECT_TRUE(std::filesystem::exists(work + "/plus.png"));

  // One user's install: the tools in ~/.local/bin, the modules in ~/.vst.
  for (const char* module : {"orbivane.so", "orbivane-plus.so"})
    std::filesystem::copy_file(prefix + "/lib/vst/" + module, home + "/.vst/" + module);
  std::filesystem::copy_file(render, home + "/.local/bin/orbivane-render");
  std::filesystem::remove_all(prefix);
  EXPECT_EQ(run("'" + home + "/.local/bin/orbivane-render' --plugin orbivane-plus --list"), 0)
      << contents(work + "/err.txt");
  EXPECT_EQ(contents(work + "/out.txt").rfind("Orbivane Plus, program 1 ", 0), 0u);
  EXPECT_EQ(run("'" + home + "/.local/bin/orbivane-render' --list"), 0) << contents(work + "/err.txt");
  EXPECT_EQ(contents(work + "/out.txt").rfind("Orbivane, program 1 ", 0), 0u);
  EXPECT_NE(run("'" + home + "/.local/bin/orbivane-render' --plugin orbivane-none.so --list"), 0);
  EXPECT_EQ(contents(work + "/err.txt"), "orbivane-render: cannot load plug-in 'orbivane-none.so': No such file or directory\n");

#ifdef MAN_PAGES
  for (const char* page : {"tools/render/orbivane-render.1.gz", "tools/screenshot/orbivane-screenshot.1.gz"}) {
    SCOPED_TRACE(page);
    ASSERT_EQ(std::system(("zcat '" BUILD_DIR "/" + std::string(page) + "' | tr '\\n' ' ' >'" + work + "/page.txt'").c_str()), 0);
    const std::string text = contents(work + "/page.txt");
    for (const char* folder : {"../lib/vst from this program", "~/.vst", "/usr/local/lib/vst", "/usr/lib/vst"})
      EXPECT_NE(text.find(folder), std::string::npos) << folder;
  }
#endif
}

}  // namespace
