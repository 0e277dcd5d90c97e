// The pictures of docs/ that docs/pictures.txt lists are what the built
// orbivane-screenshot draws from the built Plus module with their arguments:
// a picture left stale by a change of the editor fails here (docs/make-pictures.sh
// draws them again).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Picture {
  std::string file, arguments;
};

std::vector<Picture> listed() {
  std::vector<Picture> pictures;
  std::istringstream lines(readFile(ORBIVANE_DOCS_DIR "/pictures.txt"));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    const size_t space = line.find(' ');
    Picture p{line.substr(0, space), space == std::string::npos ? "" : line.substr(space + 1)};
    for (size_t at; (at = p.arguments.find("MODULE")) != std::string::npos;)
      p.arguments.replace(at, 6, PLUS_MODULE);
    pictures.push_back(p);
  }
  return pictures;
}

TEST(DocPictures, EveryListedPictureIsWhatTheBuildDraws) {
  const std::vector<Picture> pictures = listed();
  ASSERT_GE(pictures.size(), 3u) << "cannot read " ORBIVANE_DOCS_DIR "/pictures.txt";
  char dir[] = "/tmp/orbivane-doc-pictures-XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  for (const Picture& p : pictures) {
    const std::string drawn = std::string(dir) + "/" + p.file;
    const std::string command = std::string(SCREENSHOT) + " " + p.arguments + " " + drawn;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string committed = readFile(ORBIVANE_DOCS_DIR "/" + p.file);
    EXPECT_FALSE(committed.empty()) << "docs/" << p.file << " is missing";
    EXPECT_TRUE(readFile(drawn) == committed)
        << "docs/" << p.file << " is stale: bash docs/make-pictures.sh draws it again";
    std::remove(drawn.c_str());
  }
  rmdir(dir);
}

}  // namespace
