// An output that exists already is replaced as cp would replace it: never
// where its user could not open it for writing, keeping its mode (and owner),
// through a symbolic link to the file it names, with a line about other hard
// links; and the temporaries of killed writers go at the next write into
// their folder, while those of running ones stay.
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "render_support.h"
#include "replacing_file.h"

namespace {

namespace fs = std::filesystem;
using rendertest::ScratchDir;

std::string contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

struct stat statusOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
  return status;
}

class RenderReplacing : public ::testing::Test {
 protected:
  void SetUp() override { rendertest::writeAudio(dir / "in.wav", rendertest::tones(2, 44100, 1000)); }

  rendertest::Outcome render(const std::string& output) { return rendertest::runRender({dir / "in.wav", output}); }

  ScratchDir dir;
};

TEST_F(RenderReplacing, KeepsTheMode) {
  for (mode_t mode : {0600, 0640, 0604, 0755}) {
    SCOPED_TRACE(mode);
    const std::string out = dir / "out.wav";
    std::ofstream(out) << "old";
    ASSERT_EQ(chmod(out.c_str(), mode), 0);
    const rendertest::Outcome outcome = render(out);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(statusOf(out).st_mode & 07777, mode);
    EXPECT_EQ(rendertest::readAudio(out).left.size(), 1000u);
  }
}

// Run as root, the refusal is seen by another user in a folder all may write.
TEST_F(RenderReplacing, RefusesAFileItsUserMayNotWrite) {
  const std::string out = dir / "out.wav";
  std::ofstream(out) << "old";
  ASSERT_EQ(chmod(out.c_str(), 0444), 0);
  const std::string expected = "orbivane-render: cannot write output '" + out + "': Permission denied\n";
  if (getuid() != 0) {
    const rendertest::Outcome outcome = render(out);
    EXPECT_NE(outcome.status, 0);
    EXPECT_EQ(outcome.err, expected);
    EXPECT_EQ(contents(out), "old");
  } else {
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    ASSERT_EQ(chmod(out.c_str(), 0644), 0);  // root's, readable, not writable by others
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const bool dropped = setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0;
      const rendertest::Outcome outcome = render(out);
      std::ofstream(dir / "err.txt") << outcome.err;
      _exit(dropped ? outcome.status : 99);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(contents(dir / "err.txt"), expected);
    EXPECT_EQ(contents(out), "old");
    fs::remove(dir / "err.txt");

    // Root may replace another user's file, which stays theirs.
    ASSERT_EQ(chown(out.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(out.c_str(), 0600), 0);
    const rendertest::Outcome outcome = render(out);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(statusOf(out).st_uid, 65534u);
    EXPECT_EQ(statusOf(out).st_gid, 65534u);
    EXPECT_EQ(statusOf(out).st_mode & 07777, 0600u);
  }
  EXPECT_EQ(dir.contents(), (std::set<std::string>{"in.wav", "out.wav"}));
}

TEST_F(RenderReplacing, WritesThroughSymbolicLinks) {
  fs::create_directory(dir / "takes");
  std::ofstream(dir / "takes/real.wav") << "old";
  ASSERT_EQ(chmod((dir / "takes/real.wav").c_str(), 0600), 0);
  fs::create_symlink("takes/real.wav", dir / "out.wav");  // relative to the link's folder
  fs::create_symlink(dir / "out.wav", dir / "again.wav");  // a link to a link
  fs::create_symlink("takes/new.wav", dir / "dangling.wav");
  for (const char* name : {"out.wav", "again.wav", "dangling.wav"}) {
    SCOPED_TRACE(name);
    const rendertest::Outcome outcome = render(dir / name);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(S_ISLNK(statusOf(dir / name).st_mode));
  }
  EXPECT_EQ(rendertest::readAudio(dir / "takes/real.wav").left.size(), 1000u);
  EXPECT_EQ(statusOf(dir / "takes/real.wav").st_mode & 07777, 0600u);
  EXPECT_EQ(rendertest::readAudio(dir / "takes/new.wav").left.size(), 1000u);
  std::set<std::string> names;  // as they are: contents() names a link by what it leads to
  for (const auto& entry : fs::directory_iterator(dir.path())) names.insert(entry.path().filename().string());
  for (const auto& entry : fs::directory_iterator(dir / "takes")) names.insert(entry.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"in.wav", "out.wav", "again.wav", "dangling.wav", "takes", "real.wav",
                                          "new.wav"}));
}

TEST_F(RenderReplacing, SaysWhenHardLinksKeepTheOldContents) {
  const std::string out = dir / "out.wav";
  std::ofstream(out) << "old";
  fs::create_hard_link(out, dir / "copy.wav");
  fs::create_hard_link(out, dir / "second copy.wav");
  const rendertest::Outcome outcome = render(out);
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "orbivane-render: warning: '" + out +
                             "' is a new file now; its 2 other hard links keep the old contents\n");
  EXPECT_EQ(contents(dir / "copy.wav"), "old");
  EXPECT_EQ(rendertest::readAudio(out).left.size(), 1000u);
  // Replaced again, it has no other link.
  EXPECT_EQ(render(out).err, "");
}

// Temporaries named as ours: one of a process that ended, one of a process
// that ended but whose file someone holds locked, one of a running process.
TEST_F(RenderReplacing, RemovesOnlyStaleTemporaries) {
  const std::string dead = ".take.wav.2147483-0.tmp";  // above any process number the system gives out
  const std::string locked = ".take.wav.2147484-3.tmp";
  const std::string running = ".take.wav." + std::to_string(getppid()) + "-0.tmp";
  for (const std::string& name : {dead, locked, running, std::string(".notes.tmp"), std::string(".a.b-1.tmp~")})
    std::ofstream(dir / name) << "partial";
  const int holder = open((dir / locked).c_str(), O_RDONLY);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);

  const rendertest::Outcome outcome = render(dir / "out.wav");
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  close(holder);
  EXPECT_EQ(dir.contents(), (std::set<std::string>{"in.wav", "out.wav", locked, running, ".notes.tmp", ".a.b-1.tmp~"}));

  // Two writers into one folder at once: neither takes the other's temporary.
  files::ReplacingFile first(dir / "first.wav"), second(dir / "second.wav");
  std::string reason;
  ASSERT_TRUE(first.create(&reason)) << reason;
  ASSERT_TRUE(first.write("1", 1, &reason)) << reason;
  ASSERT_TRUE(second.create(&reason)) << reason;
  EXPECT_FALSE(fs::exists(dir / locked));  // released, it went when the first one was created
  EXPECT_EQ(files::removeStaleTemporaries(dir.path() + "/"), 0);
  EXPECT_TRUE(fs::exists(first.temporaryPath()));
  EXPECT_TRUE(fs::exists(second.temporaryPath()));
  ASSERT_TRUE(first.commit(&reason)) << reason;
  EXPECT_EQ(contents(dir / "first.wav"), "1");
}

}  // namespace
