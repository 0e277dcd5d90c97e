// The release packages that scripts/package.sh wrote into dist/ hold exactly
// the files contents.txt lists, carry the project's version and the runtime
// dependencies read off their binaries, pass lintian, and work once unpacked:
// each module loads from there through our host libraries and answers exactly
// as the tested build, and the tools find the module installed beside them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <utility>

#include "audio_blocks.h"
#include "lv2_host.h"
#include "lv2/atom/atom.h"
#include "lv2/urid/urid.h"
#include "real_window.h"
#include "vst3_host.h"
#include "vst_host.h"

namespace {

namespace fs = std::filesystem;

// Has to stay above kDeb and kArchives: globals of one source file are initialised in the order
// they are written, and those two are built from it.
const std::string kVersion = PROJECT_VERSION;
const fs::path kDist = ORBIVANE_DIST;
const std::string kDeb = "orbivane_" + kVersion + "_amd64.deb";

// The VST 2 modules in the .deb, each beside the build the tests ran.
struct Vst2Module {
  const char* installed;
  const char* built;
  const char* name;
};
const Vst2Module kVst2Modules[] = {
    {"/usr/lib/vst/orbivane.so", CLASSIC_MODULE, "Orbivane"},
    {"/usr/lib/vst/orbivane-plus.so", PLUS_MODULE, "Orbivane Plus"},
};

// The VST3 bundles in the .deb, by the name of the bundle built beside this test.
struct Vst3Bundle {
  const char* installed;
  // A bundle name for vst3host::builtBundle, where the VST 2 table above has a path.
  const char* built;
  const char* name;
};
const Vst3Bundle kVst3Bundles[] = {
    {"/usr/lib/vst3/Orbivane.vst3", "Orbivane", "Orbivane"},
    {"/usr/lib/vst3/OrbivanePlus.vst3", "OrbivanePlus", "Orbivane Plus"},
    {"/usr/lib/vst3/OrbivanePlus.vst3", "OrbivanePlus", "Orbivane Plus"},
};

// The LV2 plug-ins in the .deb's /usr/lib/lv2, by URI; the tested ones are in
// the bundle folder built beside this test.
struct Lv2Plugin {
  // The row's numbers must add up to the plug-in's whole port count: 13 + 4 = 17 for the classic
  // one, 20 + 4 + 1 + 5 = 30 for Plus. In Plus, controls 0 to 19 are ports 0 to 19, the audio
  // ports are 20 to 23, the transport port is 24, and controls 20 to 24 are ports 25 to 29.
  const char* uri;
  uint32_t controls;  // control ports come first, then in L, in R, out L, out R
  bool timePort;      // then an atom port for the host's transport
  const char* description;  // the bundle's file that gives its release
  uint32_t trailing;  // then more control ports
  // The port of control j.
  uint32_t controlPort(uint32_t j) const { return j < controls ? j : j + 4 + (timePort ? 1 : 0); }
};
const Lv2Plugin kLv2Plugins[] = {
    {"urn:harvelt:orbivane", 13, false, "/usr/lib/lv2/orbivane.lv2/orbivane.ttl", 0},
    {"urn:harvelt:orbivane-plus", 20, true, "/usr/lib/lv2/orbivane-plus.lv2/orbivane-plus.ttl", 5},
};

struct Archive {
  std::string name;
  const char* objdumpFormat;  // what objdump -f says of its DLLs
};
const Archive kArchives[] = {
    {"orbivane-" + kVersion + "-windows-x86.zip", "pei-i386"},
    {"orbivane-" + kVersion + "-windows-x64.zip", "pei-x86-64"},
};

struct Result {
  // The exit code, or -1 if the command could not be started or did not end by exiting, as after a
  // signal.
  int status;
  std::string output;  // stdout and stderr
};

// Runs the command through the shell and waits for it. Arguments that are paths go through
// quoted() first.
Result run(const std::string& command) {
  Result result{-1, ""};
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  // Reads to the end before pclose, so the child never waits on a full pipe. Appending by length
  // keeps zero bytes, which matters where the output is a file's content.
  for (size_t n; (n = fread(buffer, 1, sizeof(buffer), pipe)) > 0;) result.output.append(buffer, n);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Within single quotes the shell takes spaces and $ literally; the path itself must not hold a
// single quote.
std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  // Empty lines are dropped, so callers may use front() and back() on what they get.
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) result.push_back(line);
  return result;
}

// contents.txt: "[name]" starts a section, "#" a comment; {version} is replaced.
std::map<std::string, std::set<std::string>> expectedContents() {
  // The sets ignore order and repeated lines. If the file cannot be read the map is empty, and the
  // at() calls of the tests throw, which fails them.
  std::map<std::string, std::set<std::string>> sections;
  std::ifstream file(CONTENTS_FILE);
  std::string section;
  for (std::string line; std::getline(file, line);) {
    // Replaced before the line is looked at, so section names can hold the version as well; that
    // is how a section comes to match kDeb or an archive's name. The 9 is the length of
    // "{version}".
    for (size_t at; (at = line.find("{version}")) != std::string::npos;) line.replace(at, 9, kVersion);
    if (line.empty() || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']')
      section = line.substr(1, line.size() - 2);
    else
      sections[section].insert(line);
  }
  return sections;
}

// Owns a new folder and removes it with all it holds. It must not be copied, or the first copy to
// go would take the folder from the other.
class ScratchDir {
 public:
  ScratchDir() {
    char pattern[] = "/tmp/orbivane-package-XXXXXX";
    // mkdtemp writes the name it chose over the X's in pattern. An empty path means that it
    // failed.
    path_ = mkdtemp(pattern) ? pattern : "";
  }
  ~ScratchDir() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The .deb unpacked as dpkg would install it, into a scratch root.
class UnpackedPackage : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so each gets a fresh tree. A failed assertion here keeps
  // the test's body from running.
  void SetUp() override {
    ASSERT_FALSE(root.path().empty());
    const Result unpacked = run("dpkg -x " + quoted(kDist / kDeb) + " " + quoted(root.path()));
    ASSERT_EQ(unpacked.status, 0) << unpacked.output;
  }
  // The leading slash has to go, since joining an absolute path would replace the root: "/usr/bin"
  // becomes the scratch folder's "usr/bin", not the system's.
  fs::path installed(const std::string& path) const { return root.path() / fs::path(path).relative_path(); }
  ScratchDir root;
};

// Compares whole sets, so a file too many fails as well as one missing. In the .deb, owner and
// mode are checked too, for folders as well as files.
TEST(Packages, HoldExactlyTheListedFiles) {
  const auto expected = expectedContents();

  const Result listing = run("dpkg-deb -c " + quoted(kDist / kDeb));
  ASSERT_EQ(listing.status, 0) << listing.output;
  std::set<std::string> files;
  for (const std::string& line : lines(listing.output)) {
    std::istringstream fields(line);
    std::string mode, owner, size, date, time, path;
    // Reads the five columns before the path: mode, owner and group, size, date and time.
    fields >> mode >> owner >> size >> date >> time;
    std::getline(fields >> std::ws, path);  // the rest: a name may hold spaces
    EXPECT_EQ(owner, "root/root") << line;
    const bool program = path.rfind("./usr/bin/", 0) == 0;
    // Only what is in /usr/bin may be executable; modules are plain 0644 files. A symbolic link
    // would fail here, as its mode starts with "l".
    EXPECT_EQ(mode, mode[0] == 'd' ? "drwxr-xr-x" : program ? "-rwxr-xr-x" : "-rw-r--r--") << line;
    if (mode[0] != 'd') files.insert(path.substr(1));  // "./usr/..." -> "/usr/..."
  }
  EXPECT_EQ(files, expected.at(kDeb));

  for (const Archive& archive : kArchives) {
    // -Z1 prints bare names, one to a line; folders end in a slash and are left out below.
    const Result zipped = run("unzip -Z1 " + quoted(kDist / archive.name));
    ASSERT_EQ(zipped.status, 0) << zipped.output;
    std::set<std::string> entries;
    for (const std::string& entry : lines(zipped.output))
      if (entry.back() != '/') entries.insert(entry);
    EXPECT_EQ(entries, expected.at(archive.name)) << archive.name;
  }
}

TEST(Packages, ControlDataVersionAndChecksums) {
  const auto field = [](const char* name) {
    // A single field asked for by name is printed without the name. The check is an EXPECT because
    // an ASSERT cannot be used in a function that returns a value.
    Result r = run("dpkg-deb -f " + quoted(kDist / kDeb) + " " + name);
    EXPECT_EQ(r.status, 0) << r.output;
    while (!r.output.empty() && r.output.back() == '\n') r.output.pop_back();
    return r.output;
  };
  EXPECT_EQ(field("Package"), "orbivane");
  EXPECT_EQ(field("Version"), kVersion);
  EXPECT_EQ(field("Architecture"), "amd64");
  EXPECT_EQ(field("Section"), "sound");
  // The line end in the pattern makes it match the whole synopsis, not just its beginning.
  EXPECT_EQ(field("Description").rfind("stereo auto-panner audio plug-in\n", 0), 0u);

  // Names only: the versions come from the build machine's libraries.
  std::set<std::string> depends;
  std::istringstream list(field("Depends"));
  for (std::string item; std::getline(list, item, ',');) {
    // From "liba (>= 1), libb" the items are "liba (>= 1)" and " libb". The first is cut at the
    // space after 4 characters; the second starts at 1 and, with no space or bracket after it,
    // runs to its end.
    const size_t start = item.find_first_not_of(' ');
    depends.insert(item.substr(start, item.find_first_of(" (", start) - start));
  }
  EXPECT_EQ(depends, expectedContents().at("Depends"));

  // SHA256SUMS is checked from within dist/, so the names in it are relative to that folder.
  // --strict also fails on a malformed line.
  const Result sums = run("cd " + quoted(kDist) + " && sha256sum --strict -c SHA256SUMS");
  EXPECT_EQ(sums.status, 0) << sums.output;
  std::set<std::string> summed;
  // A good line reads "name: OK"; the part before the colon is the file. The comparison below then
  // shows that no package lacks a sum and that no other file has one.
  for (const std::string& line : lines(sums.output)) summed.insert(line.substr(0, line.find(':')));
  std::set<std::string> packages{kDeb};
  for (const Archive& archive : kArchives) packages.insert(archive.name);
  EXPECT_EQ(summed, packages);
}

TEST(Packages, LintianFindsNoErrorOrWarning) {
  // Errors and warnings fail the run through its status. Pedantic tags do not, but are printed at
  // the end, so a passing run still shows them in the log.
  const Result lintian = run("lintian --fail-on error,warning --info --pedantic " + quoted(kDist / kDeb));
  EXPECT_EQ(lintian.status, 0) << lintian.output;
  for (const std::string& line : lines(lintian.output)) {
    EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
    EXPECT_NE(line.rfind("W: ", 0), 0u) << line;
  }
  std::cout << "lintian:\n" << lintian.output;
}

// The DLLs (VST 2 modules, VST3 binaries, the CLAP module) are of the archive's word size and
// export only what their format's hosts call; the texts have Windows line ends.
TEST(Packages, WindowsArchivesHoldTheirArchitecturesModules) {
  for (const Archive& archive : kArchives) {
    ScratchDir dir;
    const Result unzipped = run("unzip -q " + quoted(kDist / archive.name) + " -d " + quoted(dir.path()));
    ASSERT_EQ(unzipped.status, 0) << unzipped.output;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      const std::string extension = entry.path().extension().string();
      // A VST3 bundle's folder may end in .vst3 like the binary inside it, so the check for a
      // regular file is needed to pass objdump binaries only.
      if (entry.is_regular_file() && (extension == ".dll" || extension == ".vst3" || extension == ".clap")) {
        // The one objdump reads both word sizes; the format it names tells them apart.
        const Result header = run("x86_64-w64-mingw32-objdump -p " + quoted(entry.path()));
        EXPECT_NE(header.output.find(std::string("file format ") + archive.objdumpFormat), std::string::npos)
            << archive.name << " " << name;
        std::vector<std::string> exports;
        // Matches a line of the export name table, an index in brackets and then a name: "[   0]
        // main" gives "main". The whole line has to match, so a line with more text after the name
        // is passed over.
        const std::regex exported(R"(\s*\[\s*\d+\] (\S+))");
        std::smatch match;
        for (const std::string& line : lines(header.output))
          if (std::regex_match(line, match, exported)) exports.push_back(match[1]);
        const std::vector<std::string> expected =
            extension == ".dll"    ? std::vector<std::string>{"main"}
            : extension == ".clap" ? std::vector<std::string>{"clap_entry"}
                                   : std::vector<std::string>{"ExitDll", "GetPluginFactory", "InitDll"};
        // Compared in order as well: the expected VST3 names are in alphabetical order, as a DLL's
        // name table is.
        EXPECT_EQ(exports, expected) << archive.name << " " << name;
      } else if (extension == ".txt") {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        size_t bare = 0;
        // Counts line feeds with no carriage return before them: "a\r\nb\n" gives 1, for the
        // second. Testing i == 0 first keeps the look back inside the text.
        for (size_t i = 0; i < text.size(); ++i) bare += text[i] == '\n' && (i == 0 || text[i - 1] != '\r');
        EXPECT_EQ(bare, 0u) << name << " in " << archive.name << " has lines without Windows line ends";
      }
    }
    std::ifstream readme(dir.path() / "README.txt");
    std::string first;
    // Takes the first line off the stream, so the text read below starts at the second. The line
    // keeps its carriage return, which does no harm as only its beginning is compared.
    std::getline(readme, first);
    EXPECT_EQ(first.rfind("Orbivane " + kVersion + " for ", 0), 0u) << first;
    // It names every module and bundle the archive holds, as the archive's paths.
    const std::string text((std::istreambuf_iterator<char>(readme)), std::istreambuf_iterator<char>());
    std::set<std::string> named;
    const auto contents = expectedContents();
    for (const std::string& entry : contents.at(archive.name)) {
      // Cuts an entry after its second part: "VST3/X.vst3/Contents/y" gives "VST3/X.vst3", so all
      // files of a bundle fall together in the set. An entry with one slash has no second to find
      // and is kept whole.
      const size_t slash = entry.find('/');
      if (entry.rfind("VST", 0) == 0 || entry.rfind("CLAP", 0) == 0)
        named.insert(entry.substr(0, entry.find('/', slash + 1)));
    }
    EXPECT_EQ(named.size(), 5u) << archive.name;
    // Taken by value, because a set's elements are const and the slashes are changed.
    for (std::string path : named) {
      std::replace(path.begin(), path.end(), '/', '\\');
      EXPECT_NE(text.find(path), std::string::npos) << archive.name << "'s README.txt does not name " << path;
    }
  }
}

// Sends the same parameter changes and the same noise through both modules and compares the
// outputs bit by bit. The instances live through all eight blocks, so a difference in state left
// by one block can show in a later one.
TEST_F(UnpackedPackage, ModulesAnswerExactlyAsTheTestedBuild) {
  constexpr int kFrames = 512;
  for (const Vst2Module& row : kVst2Modules) {
    std::string error;
    auto packaged = vsthost::Module::load(installed(row.installed).string(), &error);
    ASSERT_TRUE(packaged) << error;
    auto tested = vsthost::Module::load(row.built, &error);
    ASSERT_TRUE(tested) << error;
    auto a = vsthost::Plugin::create(*packaged, vsthost::HostOptions(), &error);
    ASSERT_TRUE(a) << error;
    auto b = vsthost::Plugin::create(*tested, vsthost::HostOptions(), &error);
    ASSERT_TRUE(b) << error;
    EXPECT_EQ(a->effectName(), row.name);
    EXPECT_EQ(a->vendorVersion(), b->vendorVersion());

    // The fixed seed repeats the same run each time, so a reported block and frame can be found
    // again.
    audio::Noise noise(7);
    for (auto* p : {a.get(), b.get()}) {
      p->setSampleRate(48000.0f);
      p->setBlockSize(kFrames);
      // Switched on last, once the sample rate and the block size are set.
      p->dispatch(effMainsChanged, 0, 1);
    }
    for (int block = 0; block < 8; ++block) {
      const VstInt32 index = static_cast<VstInt32>(noise.below(static_cast<uint32_t>(a->effect()->numParams)));
      // Steps of a thousandth from 0 to 1, both ends included.
      const float value = static_cast<float>(noise.below(1001)) / 1000.0f;
      a->setParameter(index, value);
      b->setParameter(index, value);
      std::vector<float> inL(kFrames), inR(kFrames);
      for (int i = 0; i < kFrames; ++i) inL[i] = noise.sample(), inR[i] = noise.sample();
      std::vector<float> outA[2], outB[2];
      for (auto* out : {outA, outB})
        for (int c = 0; c < 2; ++c) out[c].assign(kFrames, 0.25f);  // process adds to what is there
      float* in[2] = {inL.data(), inR.data()};
      float* pa[2] = {outA[0].data(), outA[1].data()};
      float* pb[2] = {outB[0].data(), outB[1].data()};
      // The flag alternates, false in even blocks and true in odd ones, so both ways of processing
      // get four blocks.
      audio::processBlock(*a, block % 2 != 0, in, pa, kFrames);
      audio::processBlock(*b, block % 2 != 0, in, pb, kFrames);
      for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kFrames; ++i)
          ASSERT_EQ(bitcast::bits(outA[c][i]), bitcast::bits(outB[c][i]))
              << row.installed << " block " << block << " channel " << c << " frame " << i;
    }
  }
}

TEST_F(UnpackedPackage, Vst3BundlesAnswerExactlyAsTheTestedBuild) {
  constexpr int kFrames = 512;
  for (const Vst3Bundle& row : kVst3Bundles) {
    std::string error;
    auto packaged = vst3host::Module::load(installed(row.installed).string(), &error);
    ASSERT_TRUE(packaged) << error;
    auto tested = vst3host::Module::load(vst3host::builtBundle(row.built), &error);
    ASSERT_TRUE(tested) << error;
    v3::PClassInfo2 info;
    ASSERT_TRUE(packaged->factory2());
    // The name and version are read from the packaged bundle's class 0, the same class that is
    // created below.
    ASSERT_EQ(packaged->factory2()->getClassInfo2(0, &info), v3::kResultOk);
    EXPECT_STREQ(info.name, row.name);
    EXPECT_EQ(info.version, kVersion);

    auto a = vst3host::Instance::create(*packaged, 0, &error);
    ASSERT_TRUE(a) << error;
    auto b = vst3host::Instance::create(*tested, 0, &error);
    ASSERT_TRUE(b) << error;
    ASSERT_TRUE(a->start(48000.0, kFrames));
    ASSERT_TRUE(b->start(48000.0, kFrames));
    audio::Noise noise(11);
    for (int block = 0; block < 8; ++block) {
      // One list of changes for each instance, filled alike, so neither can use up or alter what
      // the other gets.
      vst3host::ParamChanges changes[2];
      // One change a block, to an id from 0 to 12, for every bundle in the table.
      const auto id = static_cast<v3::ParamID>(noise.below(13));
      const double value = noise.below(1001) / 1000.0;
      // The change falls on some frame within the block, so its timing is compared too and not
      // just its value.
      const auto offset = static_cast<int32_t>(noise.below(kFrames));
      for (auto& c : changes) c.add(id, offset, value);
      std::vector<float> inL(kFrames), inR(kFrames), out[2][2];
      for (int i = 0; i < kFrames; ++i) inL[i] = noise.sample(), inR[i] = noise.sample();
      float* in[2] = {inL.data(), inR.data()};
      for (int k = 0; k < 2; ++k) {
        out[k][0].assign(kFrames, 0.0f);
        out[k][1].assign(kFrames, 0.0f);
        float* o[2] = {out[k][0].data(), out[k][1].data()};
        // k = 0 is the packaged instance and 1 the tested one; both read the same input buffers.
        ASSERT_EQ((k ? b : a)->process(in, o, kFrames, &changes[k]), v3::kResultOk);
      }
      for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kFrames; ++i)
          ASSERT_EQ(bitcast::bits(out[0][c][i]), bitcast::bits(out[1][c][i]))
              << row.installed << " block " << block << " channel " << c << " frame " << i;
    }
  }
}

TEST_F(UnpackedPackage, Lv2PluginsAnswerExactlyAsTheTestedBuild) {
  constexpr int kFrames = 512;
  std::string error;
  // Loads the whole folder, from which the plug-ins are then created by URI.
  auto packaged = lv2host::World::load(installed("/usr/lib/lv2").string(), &error);
  ASSERT_TRUE(packaged) << error;
  auto tested = lv2host::World::load(lv2host::defaultBundleFolder(), &error);
  ASSERT_TRUE(tested) << error;
  // A URID map as hosts keep one, and a transport port that hears nothing.
  lv2host::UridMap uridMap;
  LV2_URID_Map& map = *uridMap.map();
  // Both builds get the same map, so a URID means the same to each. The null ends the list.
  const LV2_Feature* features[] = {uridMap.feature(), nullptr};
  LV2_Atom_Sequence silence[2];
  // An atom's size leaves out its own header, so a sequence with no events has just the size of
  // its body.
  for (auto& s : silence) s = {{sizeof(LV2_Atom_Sequence_Body), map.map(map.handle, LV2_ATOM__Sequence)}, {0, 0}};
  for (const Lv2Plugin& row : kLv2Plugins) {
    std::ifstream ttl(installed(row.description));
    const std::string description((std::istreambuf_iterator<char>(ttl)), std::istreambuf_iterator<char>());
    EXPECT_NE(description.find("doap:revision \"" + kVersion + "\""), std::string::npos) << row.description;
    std::unique_ptr<lv2host::Instance> instances[2];
    std::vector<float> controls[2];
    // As in the arrays below, 0 is the packaged plug-in and 1 the tested one.
    for (int k = 0; k < 2; ++k) {
      instances[k] = lv2host::Instance::create(k ? *tested : *packaged, row.uri, 48000.0, &error, features);
      ASSERT_TRUE(instances[k]) << row.uri << ": " << error;
      ASSERT_EQ(instances[k]->ports().size(), row.controls + 4u + row.timePort + row.trailing) << row.uri;
      if (row.timePort) instances[k]->connect(row.controls + 4, &silence[k]);
      // All values are pushed before any port is connected: the ports keep pointers into the
      // vector, and a push that made it grow would leave them dangling. It must not grow later
      // either.
      for (uint32_t j = 0; j < row.controls + row.trailing; ++j)
        controls[k].push_back(instances[k]->ports()[row.controlPort(j)].defaultValue);
      for (uint32_t j = 0; j < row.controls + row.trailing; ++j) instances[k]->connect(row.controlPort(j), &controls[k][j]);
      // Comes after the control ports are connected, and the transport port where there is one.
      instances[k]->activate();
    }
    audio::Noise noise(13);
    for (int block = 0; block < 8; ++block) {
      const uint32_t port = noise.below(row.controls + row.trailing);
      const lv2host::Port& info = instances[0]->ports()[row.controlPort(port)];
      // Spreads 0 to 1000 over the port's own range: for a range of -1 to 1, a draw of 250 gives
      // -1 + 2 * 0.25 = -0.5.
      const float value = info.minimum + (info.maximum - info.minimum) * static_cast<float>(noise.below(1001)) / 1000.0f;
      std::vector<float> inL(kFrames), inR(kFrames), out[2][2];
      for (int i = 0; i < kFrames; ++i) inL[i] = noise.sample(), inR[i] = noise.sample();
      for (int k = 0; k < 2; ++k) {
        // The port is connected to this float, so storing the value is all it takes. The other
        // controls keep what earlier blocks gave them.
        controls[k][port] = value;
        for (auto& channel : out[k]) channel.assign(kFrames, 0.0f);
        // The audio buffers are new in each block, so their four ports have to be connected again
        // before each run.
        instances[k]->connect(row.controls, inL.data());
        instances[k]->connect(row.controls + 1, inR.data());
        instances[k]->connect(row.controls + 2, out[k][0].data());
        instances[k]->connect(row.controls + 3, out[k][1].data());
        instances[k]->run(kFrames);
      }
      for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kFrames; ++i)
          ASSERT_EQ(bitcast::bits(out[0][c][i]), bitcast::bits(out[1][c][i]))
              << row.uri << " block " << block << " channel " << c << " frame " << i;
    }
  }
}

TEST_F(UnpackedPackage, EditorsShowAsTheTestedBuilds) {
  if (!realwindow::HostWindow::haveDisplay()) GTEST_SKIP() << "no DISPLAY";
  for (const Vst2Module& row : kVst2Modules) {
    std::vector<uint32_t> pictures[2];  // packaged, tested
    const std::string paths[2] = {installed(row.installed).string(), row.built};
    // The tested build goes first, because the packaged one is then awaited until it shows that
    // same picture.
    for (int k : {1, 0}) {
      std::string error;
      auto module = vsthost::Module::load(paths[k], &error);
      ASSERT_TRUE(module) << error;
      auto plugin = vsthost::Plugin::create(*module, vsthost::HostOptions(), &error);
      ASSERT_TRUE(plugin) << error;
      ERect* rect = nullptr;
      ASSERT_NE(plugin->dispatch(effEditGetRect, 0, 0, &rect), 0);
      const int width = rect->right - rect->left, height = rect->bottom - rect->top;
      auto window = realwindow::HostWindow::open(width, height, &error);
      ASSERT_TRUE(window) << error;
      ASSERT_TRUE(plugin->openEditor(window->handle())) << paths[k];
      // On a busy machine the window system may show the picture late: the
      // tested editor's is taken once a look 300 ms on agrees, the packaged
      // one's once it is that (or after 3 s).
      const auto look = [&] { return pictures[k] = window->capture(width, height); };
      const auto idle = [&] { plugin->idleEditor(); };
      if (k == 1) {
        std::vector<uint32_t> before;
        // exchange puts the new look into before and returns the previous one, which is compared
        // with the new. The first round compares with an empty vector and so always goes on; ten
        // rounds end it even if the picture never settles.
        for (int tries = 0; tries < 10 && std::exchange(before, look()) != pictures[k]; ++tries)
          window->pump(300, idle);
      } else {
        window->pumpUntil([&] { return look() == pictures[1]; }, idle);
      }
      plugin->closeEditor();
    }
    ASSERT_FALSE(pictures[1].empty());
    // Two blank windows would agree as well, so the tested picture must hold some pixel that
    // differs from its first. The assertion above makes reading that first pixel valid.
    EXPECT_NE(std::count(pictures[1].begin(), pictures[1].end(), pictures[1][0]),
              static_cast<std::ptrdiff_t>(pictures[1].size()))
        << row.built << ": the tested editor showed one colour only";
    // Not EXPECT_EQ, which would try to print the pixels on failure.
    EXPECT_TRUE(pictures[0] == pictures[1]) << row.installed;
  }
}

// Ardour runs these tools on each file of its plug-in folders (/usr/lib/vst and
// /usr/lib/vst3 are among them by default) and lists what they indexed.
// Skipped where Ardour is not installed.
TEST_F(UnpackedPackage, ArdoursScannersIndexEachModule) {
  const std::string ardour = "/usr/lib/ardour7";
  if (!fs::exists(ardour + "/ardour-vst-scanner")) GTEST_SKIP() << "Ardour 7 is not installed";
  const auto scan = [&](const char* scanner, const std::string& path) {
    // HOME points into the scratch root, so what the scanner keeps under the home folder stays out
    // of the user's own and goes when the test ends. The library path lets it find Ardour's
    // libraries.
    return run("HOME=" + quoted(root.path()) + " LD_LIBRARY_PATH=" + ardour + " " + ardour + "/" + scanner +
               " -f -v " + quoted(installed(path)));
  };
  for (const Vst2Module& row : kVst2Modules) {
    const Result r = scan("ardour-vst-scanner", row.installed);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(std::string("name=\"") + row.name + "\" creator=\"harvelt\""), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("Saved VST2 plugin cache"), std::string::npos) << r.output;
  }
  for (const Vst3Bundle& row : kVst3Bundles) {
    const Result r = scan("ardour-vst3-scanner", row.installed);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(std::string("name=\"") + row.name + "\" vendor=\"harvelt\""), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("version=\"" + kVersion + "\""), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Saved VST3 plugin cache"), std::string::npos) << r.output;
  }
}

TEST_F(UnpackedPackage, ToolsAndDocumentsFromTheirInstalledPlaces) {
  const struct {
    const char* command;  // run from the unpacked /usr/bin
    const char* output;   // what its output starts with
  } kCases[] = {
      {"orbivane-render --version", "orbivane-render {version}\n"},
      {"orbivane-screenshot --version", "orbivane-screenshot {version}\n"},
      // No --plugin: the module installed with the tool, found from where the tool is.
      {"orbivane-render --list", "Orbivane, program 1"},
      // A bare module name: looked for where the same install put the modules too.
      {"orbivane-render --plugin orbivane-plus.so --list", "Orbivane Plus, program 1"},
  };
  for (const auto& c : kCases) {
    std::string expected = c.output;
    // Replaces one {version} at most, which is as many as a row above holds.
    const size_t at = expected.find("{version}");
    if (at != std::string::npos) expected.replace(at, 9, kVersion);
    // Only the folder is quoted. The shell joins it with the tool's name that follows, and the
    // options stay words of their own.
    const Result result = run(quoted(installed("/usr/bin")) + "/" + c.command);
    EXPECT_EQ(result.status, 0) << c.command << ": " << result.output;
    EXPECT_EQ(result.output.substr(0, expected.size()), expected) << c.command << ": " << result.output;
  }

  // Debian changelogs start with the newest entry, so the text has to begin with this release.
  const Result changelog = run("zcat " + quoted(installed("/usr/share/doc/orbivane/changelog.gz")));
  EXPECT_EQ(changelog.output.rfind("orbivane (" + kVersion + ") ", 0), 0u) << changelog.output;
  // The release's entry says what it ships: each module and bundle by name.
  for (const char* shipped : {"orbivane.so", "orbivane-plus.so", "Orbivane.vst3", "OrbivanePlus.vst3",
                              "orbivane.lv2", "orbivane-plus.lv2", "orbivane-render", "orbivane-screenshot"})
    EXPECT_NE(changelog.output.find(shipped), std::string::npos) << "the changelog does not name " << shipped;
  // The README as the source tree has it.
  const Result readme = run("zcat " + quoted(installed("/usr/share/doc/orbivane/README.md.gz")));
  // Compared byte for byte. As run() gathers error output too, a message from zcat would also make
  // it differ.
  std::ifstream source(PROJECT_README, std::ios::binary);
  EXPECT_EQ(readme.output, std::string((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>()));
  // Run without naming a module, so the tool has to find one by itself. The picture goes into the
  // scratch root and is removed with it.
  const Result picture = run(quoted(installed("/usr/bin/orbivane-screenshot")) + " " +
                             quoted(root.path() / "editor.png"));
  EXPECT_EQ(picture.status, 0) << picture.output;
  // A floor that an empty or cut-off file would miss; what the picture shows is not checked here.
  EXPECT_GT(fs::file_size(root.path() / "editor.png"), 1000u);
}

}  // namespace
