// The preset file: every factory program of both editions comes back as
// written, the header sits where its layout says, and each kind of damaged,
// foreign or newer file is refused with its reason and leaves the target as it
// was; files on disc are never overwritten unless asked, and the user folder
// is made on demand where each OS keeps it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "bit_cast.h"
#include "parameters.h"
#include "plus_chunk.h"
#include "preset_files.h"
#include "preset_format.h"
#include "scratch_dir.h"
#include "user_presets.h"

namespace {

// Reads n bytes from offset at as a little-endian number, lowest byte first: 58 00 00 00 (hex)
// gives 88. Nothing checks the range, so at + n must not pass the end of b.
uint32_t le(const std::vector<uint8_t>& b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
  return v;
}

// The inverse of le: stores the low n bytes of v in place and drops the higher ones. It never
// resizes b, so the bytes must already be there.
void setLe(std::vector<uint8_t>& b, size_t at, int n, uint32_t v) {
  for (int i = 0; i < n; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// After an edit of the payload, so that only the edit is wrong.
void fixCrc(std::vector<uint8_t>& b) { setLe(b, 20, 4, crc32(b.data() + 24, b.size() - 24)); }

// Stores the raw bit pattern, so NaN and infinity go in unchanged. The checksums are left stale;
// the caller has to renew them afterwards.
void setFloat(std::vector<uint8_t>& b, size_t at, float f) { setLe(b, at, 4, bitcast::bits(f)); }

// Values are compared bit for bit, so even 0 and -0 count as different. Only the first
// presetValueCount entries are looked at, because the array may be longer than the edition needs,
// and names are compared up to their terminating zero.
bool samePreset(const Preset& a, const Preset& b) {
  if (a.edition != b.edition || std::strcmp(a.name, b.name) != 0) return false;
  return std::memcmp(a.values, b.values, sizeof(float) * presetValueCount(a.edition)) == 0;
}

constexpr PresetEdition kEditions[] = {PresetEdition::kOrbivane, PresetEdition::kOrbivanePlus};

TEST(PresetFormat, EveryFactoryProgramRoundTrips) {
  for (PresetEdition edition : kEditions) {
    for (int p = 0; p < kNumPrograms; ++p) {
      SCOPED_TRACE(std::string(presetEditionName(edition)) + " program " + std::to_string(p));
      const Preset preset = factoryPreset(edition, p);
      const std::vector<uint8_t> bytes = encodePreset(preset);
      // A 24-byte header plus the payload. The classic's 88 bytes are 4 + 32 for count and name
      // and 13 floats of 4; the Plus's 152 are a 16-byte chunk header, the same 4 + 32, and 25
      // floats.
      ASSERT_EQ(bytes.size(), edition == PresetEdition::kOrbivane ? 24u + 88u : 24u + 152u);
      Preset back;
      ASSERT_EQ(decodePreset(bytes.data(), bytes.size(), &back), PresetError::kNone);
      EXPECT_TRUE(samePreset(back, preset));
      // Encoding again also covers bytes that samePreset ignores, such as those after the name's
      // zero.
      EXPECT_EQ(encodePreset(back), bytes);
    }
  }
}

// The documented layout, read here by offsets.
TEST(PresetFormat, HeaderAndPayloadSitWhereTheLayoutSays) {
  Preset classic = factoryPreset(PresetEdition::kOrbivane, 2);
  EXPECT_STREQ(classic.name, "Init 3");
  // Index 12 is the last of the 13 values, so finding it at offset 28 + 32 + 48 = 108 proves that
  // the values run to the end of the 112-byte file. 0.75 is exact in binary, which makes its bit
  // pattern easy to state.
  classic.values[12] = 0.75f;
  const std::vector<uint8_t> b = encodePreset(classic);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 12), "OrbvPsetOrbV");
  EXPECT_EQ(le(b, 12, 2), 1u);
  EXPECT_EQ(le(b, 14, 2), 0u);
  EXPECT_EQ(le(b, 16, 4), 88u);
  EXPECT_EQ(le(b, 24, 2), 13u);
  // Building the string from a bare pointer stops at the first zero, so this also needs the name
  // to be terminated in its 32-byte field.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[28])), "Init 3");
  EXPECT_EQ(le(b, 28 + 32 + 4 * 12, 4), 0x3F400000u);  // 0.75f
  EXPECT_EQ(le(b, 28 + 32, 4), 0x3DB851ECu);           // 0.09f, the first default

  const Preset plus = factoryPreset(PresetEdition::kOrbivanePlus, 4);
  const std::vector<uint8_t> p = encodePreset(plus);
  EXPECT_EQ(std::string(p.begin(), p.begin() + 12), "OrbvPsetOrbP");
  EXPECT_EQ(le(p, 16, 4), 152u);
  // A Plus payload is itself a complete program chunk with its own header and CRC, so the chunk
  // reader must accept it once the 24 header bytes are cut off.
  const std::vector<uint8_t> chunk(p.begin() + 24, p.end());
  PlusProgram program;
  ASSERT_TRUE(readProgramChunk(chunk.data(), chunk.size(), &program));
  EXPECT_STREQ(program.name, plus.name);
}

// A Plus preset file of the 20-parameter chunk version, laid out by hand,
// loads with the later parameters at their defaults.
TEST(PresetFormat, PlusFilesOfTheFirstChunkVersionLoad) {
  // The inner chunk's first 20 bytes. 116 is the size after the first 16: 4 for the count, 32 for
  // the name and 20 floats of 4. Bytes 12 to 15 are zero until the CRC is known.
  std::vector<uint8_t> chunk = {'O', 'r', 'b', 'P', 1, 0, 2, 0, 116, 0, 0, 0, 0, 0, 0, 0, 20, 0, 0, 0};
  // The array's unused tail is zero-filled, so copying all 32 bytes gives a terminated, padded
  // name field.
  const char name[32] = "Old One";
  chunk.insert(chunk.end(), name, name + 32);
  for (int i = 0; i < 20; ++i) {
    const uint32_t bits = bitcast::bits(0.5f);
    for (int k = 0; k < 4; ++k) chunk.push_back(static_cast<uint8_t>(bits >> (8 * k)));
  }
  // The inner CRC starts at byte 16 and so leaves out the chunk header that holds it.
  const uint32_t crc = crc32(chunk.data() + 16, chunk.size() - 16);
  for (int k = 0; k < 4; ++k) chunk[12 + k] = static_cast<uint8_t>(crc >> (8 * k));
  // The outer header without its CRC, which is appended next as bytes 20 to 23. The payload length
  // is 16 + 116 = 132.
  std::vector<uint8_t> file = {'O', 'r', 'b', 'v', 'P', 's', 'e', 't', 'O', 'r', 'b', 'P', 1, 0, 0, 0, 132, 0, 0, 0};
  // This CRC covers the whole chunk, the inner CRC included, so it can only be taken once that one
  // is stored.
  const uint32_t fileCrc = crc32(chunk.data(), chunk.size());
  for (int k = 0; k < 4; ++k) file.push_back(static_cast<uint8_t>(fileCrc >> (8 * k)));
  file.insert(file.end(), chunk.begin(), chunk.end());
  Preset read;
  ASSERT_EQ(decodePreset(file.data(), file.size(), &read), PresetError::kNone);
  EXPECT_STREQ(read.name, "Old One");
  for (int i = 0; i < kNumPlusParams; ++i)
    EXPECT_EQ(read.values[i], i < kFirstPlusParams ? 0.5f : kPlusParameters[i].defaultValue) << i;
}

// Each case makes one edit to a valid file and expects one particular error. The outer CRC covers
// only the payload, so header edits leave it matching; payload edits meant to reach a later check
// must renew it, or the checksum would refuse them first.
TEST(PresetFormat, DamagedForeignAndNewerFilesAreRefused) {
  const std::vector<uint8_t> classic = encodePreset(factoryPreset(PresetEdition::kOrbivane, 0));
  const std::vector<uint8_t> plus = encodePreset(factoryPreset(PresetEdition::kOrbivanePlus, 1));
  using Edit = std::function<void(std::vector<uint8_t>&)>;
  // base points at one of the two encoded files above and is const, so a case cannot spoil the
  // input of the next.
  struct Case {
    const char* what;
    const std::vector<uint8_t>* base;
    Edit edit;
    PresetError expected;
  };
  const Case kCases[] = {
      {"empty", &classic, [](std::vector<uint8_t>& b) { b.clear(); }, PresetError::kNotAPreset},
      {"a header cut short", &classic, [](std::vector<uint8_t>& b) { b.resize(23); }, PresetError::kNotAPreset},
      {"another magic", &classic, [](std::vector<uint8_t>& b) { b[3] = 'V'; }, PresetError::kNotAPreset},
      {"a RIFF file", &classic, [](std::vector<uint8_t>& b) { std::memcpy(b.data(), "RIFF", 4); },
       PresetError::kNotAPreset},
      {"another plug-in's id", &classic, [](std::vector<uint8_t>& b) { b[11] = 'X'; }, PresetError::kOtherPlugin},
      {"version 2", &classic, [](std::vector<uint8_t>& b) { setLe(b, 12, 2, 2); }, PresetError::kNewerVersion},
      {"version 2, longer", &plus,
       [](std::vector<uint8_t>& b) {
         // The length is made to agree with the 40 added bytes but the CRC is not renewed. The
         // answer must still be kNewerVersion, so the version has to be judged before the
         // checksum.
         setLe(b, 12, 2, 2);
         b.resize(b.size() + 40);
         setLe(b, 16, 4, static_cast<uint32_t>(b.size() - 24));
       },
       PresetError::kNewerVersion},
      {"version 0", &classic, [](std::vector<uint8_t>& b) { setLe(b, 12, 2, 0); }, PresetError::kDamaged},
      {"reserved field set", &classic, [](std::vector<uint8_t>& b) { setLe(b, 14, 2, 1); }, PresetError::kDamaged},
      {"payload cut short", &classic, [](std::vector<uint8_t>& b) { b.pop_back(); }, PresetError::kDamaged},
      {"a byte past the end", &plus, [](std::vector<uint8_t>& b) { b.push_back(0); }, PresetError::kDamaged},
      {"length says more", &classic, [](std::vector<uint8_t>& b) { setLe(b, 16, 4, 89); }, PresetError::kDamaged},
      {"length of 4 GiB", &classic, [](std::vector<uint8_t>& b) { setLe(b, 16, 4, 0xFFFFFFFFu); },
       PresetError::kDamaged},
      {"a flipped value bit", &classic, [](std::vector<uint8_t>& b) { b[70] ^= 0x10; }, PresetError::kDamaged},
      {"a flipped CRC bit", &plus, [](std::vector<uint8_t>& b) { b[21] ^= 1; }, PresetError::kDamaged},
      {"12 parameters", &classic,
       [](std::vector<uint8_t>& b) {
         // The payload still has room for 13 values, so the count contradicts the length.
         setLe(b, 24, 2, 12);
         fixCrc(b);
       },
       PresetError::kDamaged},
      {"the classic's layout under the Plus id", &classic,
       [](std::vector<uint8_t>& b) {
         // Only the id changes. The payload still opens with the count 13 where a Plus payload has
         // its own chunk header, so reading the payload must refuse it.
         b[11] = 'P';
         fixCrc(b);
       },
       PresetError::kDamaged},
      {"a name without its zero", &classic,
       [](std::vector<uint8_t>& b) {
         // Fills bytes 28 to 59, the whole name field. A search for the zero that ran on into the
         // values could still find one, so the check has to stay inside the field.
         std::memset(&b[28], 'a', 32);
         fixCrc(b);
       },
       PresetError::kDamaged},
      {"a NaN value", &classic,
       [](std::vector<uint8_t>& b) {
         // Offset 60 is value 0. NaN compares false with both 0 and 1, so a test for "below 0 or
         // above 1" alone would let it through.
         setFloat(b, 60, std::nanf(""));
         fixCrc(b);
       },
       PresetError::kDamaged},
      {"a value above 1", &classic,
       [](std::vector<uint8_t>& b) {
         // The nearest float above 1, placed in the last value: the upper limit has no tolerance
         // and the check must reach the end of the array.
         setFloat(b, 60 + 4 * 12, 1.0000001f);
         fixCrc(b);
       },
       PresetError::kDamaged},
      {"a value below 0", &plus,
       [](std::vector<uint8_t>& b) {
         // The inner chunk's value 0, with both CRCs made to agree.
         setFloat(b, 24 + 16 + 4 + 32, -0.0001f);
         // The inner CRC is part of the outer payload, so it must be written before fixCrc runs.
         setLe(b, 24 + 12, 4, crc32(b.data() + 24 + 16, b.size() - 24 - 16));
         fixCrc(b);
       },
       PresetError::kDamaged},
      {"an infinite Plus value", &plus,
       [](std::vector<uint8_t>& b) {
         // Value 19, the last of the twenty that the first chunk version also holds.
         setFloat(b, 24 + 16 + 4 + 32 + 4 * 19, INFINITY);
         setLe(b, 24 + 12, 4, crc32(b.data() + 24 + 16, b.size() - 24 - 16));
         fixCrc(b);
       },
       PresetError::kDamaged},
      {"a Plus bank chunk instead of a program", &plus,
       [](std::vector<uint8_t>& b) {
         // A well-formed bank chunk replaces the payload, with outer length and CRC renewed, so
         // that only the kind of chunk is wrong.
         PlusBank bank;
         for (int p = 0; p < kNumPrograms; ++p) bank.programs[p] = factoryProgram(p);
         bank.current = 0;
         bank.editorScale = 100;
         const std::vector<uint8_t> chunk = bankChunk(bank);
         b.resize(24);
         b.insert(b.end(), chunk.begin(), chunk.end());
         setLe(b, 16, 4, static_cast<uint32_t>(chunk.size()));
         fixCrc(b);
       },
       PresetError::kDamaged},
      {"the Plus chunk's inner CRC wrong", &plus,
       [](std::vector<uint8_t>& b) {
         // The outer CRC is renewed over the flipped bit, so only the chunk's own check can notice
         // it.
         b[24 + 12] ^= 1;
         fixCrc(b);
       },
       PresetError::kDamaged},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = *c.base;
    c.edit(bytes);
    // Filled with a program that neither base file holds, so that even a partly written target
    // would differ from before.
    Preset target = factoryPreset(PresetEdition::kOrbivanePlus, 7);
    const Preset before = target;
    // Starts as null, so the check below proves that the decoder set it for this refusal.
    const char* detail = nullptr;
    EXPECT_EQ(decodePreset(bytes.data(), bytes.size(), &target, &detail), c.expected);
    EXPECT_TRUE(samePreset(target, before));
    ASSERT_TRUE(detail);
    EXPECT_GT(std::strlen(detail), 0u);
  }
  Preset target;
  EXPECT_EQ(decodePreset(nullptr, 0, &target), PresetError::kNotAPreset);
}

TEST(PresetFormat, EditionsAreKnownByTheirIds) {
  PresetEdition edition;
  // The id is one number with the first letter in the top byte, although in the file the letters
  // stand in reading order.
  ASSERT_TRUE(presetEditionOfId(('O' << 24) | ('r' << 16) | ('b' << 8) | 'V', &edition));
  EXPECT_EQ(edition, PresetEdition::kOrbivane);
  ASSERT_TRUE(presetEditionOfId(('O' << 24) | ('r' << 16) | ('b' << 8) | 'P', &edition));
  EXPECT_EQ(edition, PresetEdition::kOrbivanePlus);
  EXPECT_FALSE(presetEditionOfId(('O' << 24) | ('r' << 16) | ('b' << 8) | 'X', &edition));
  EXPECT_STREQ(presetFileSuffix(PresetEdition::kOrbivane), ".orbivane");
  EXPECT_STREQ(presetFileSuffix(PresetEdition::kOrbivanePlus), ".orbivaneplus");
}

// A file that cannot be opened gives an empty string.
std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PresetFiles, WritesReadsAndOverwritesOnlyWhenAsked) {
  ScratchDir dir;
  const std::string path = dir / "a.orbivaneplus";
  const Preset first = factoryPreset(PresetEdition::kOrbivanePlus, 3);
  const Preset second = factoryPreset(PresetEdition::kOrbivanePlus, 9);
  std::string reason;
  ASSERT_TRUE(presets::writePresetFile(path, first, false, &reason)) << reason;
  Preset read;
  ASSERT_TRUE(presets::readPresetFile(path, &read, &reason)) << reason;
  EXPECT_TRUE(samePreset(read, first));

  // The bytes are kept so that a refused write which had already truncated or touched the file
  // would show.
  const std::string before = contents(path);
  EXPECT_FALSE(presets::writePresetFile(path, second, false, &reason));
  EXPECT_EQ(reason, "exists");
  EXPECT_EQ(contents(path), before);
  ASSERT_TRUE(presets::writePresetFile(path, second, true, &reason)) << reason;
  ASSERT_TRUE(presets::readPresetFile(path, &read, &reason));
  EXPECT_TRUE(samePreset(read, second));
  // Only the file itself is left: no temporary beside it.
  EXPECT_EQ(presets::presetFilesIn(dir.path(), PresetEdition::kOrbivanePlus), std::vector<std::string>{path});
  // ".orbivane" is also the beginning of ".orbivaneplus", so the listing must match the whole
  // suffix.
  EXPECT_TRUE(presets::presetFilesIn(dir.path(), PresetEdition::kOrbivane).empty());
}

TEST(PresetFiles, ReadingRefusesWithAOneLineReason) {
  ScratchDir dir;
  std::vector<uint8_t> damaged = encodePreset(factoryPreset(PresetEdition::kOrbivane, 0));
  // Byte 40 lies in the payload, inside the name field, and the stored CRC is left as it was.
  damaged[40] ^= 1;
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // read back.
  std::ofstream(dir / "damaged.orbivane", std::ios::binary)
      .write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));
  std::ofstream(dir / "big.orbivane", std::ios::binary) << std::string(70000, 'x');
  struct Case {
    std::string path, reason;
  };
  const Case kCases[] = {
      {dir / "damaged.orbivane", "damaged (checksum mismatch)"},
      {dir / "big.orbivane", "not an Orbivane preset"},
      {dir / "missing.orbivane", "No such file or directory"},
      {dir.path(), "is a folder"},
  };
  for (const Case& c : kCases) {
    Preset target;
    std::string reason;
    EXPECT_FALSE(presets::readPresetFile(c.path, &target, &reason)) << c.path;
    EXPECT_EQ(reason, c.reason) << c.path;
  }
}

// Saves an environment variable and puts it back on destruction, also when a failed ASSERT leaves
// the test early. Only the pointer to the name is kept, so the name must outlive the object;
// string literals do.
struct Environment {
  explicit Environment(const char* name) : name(name) {
    const char* v = std::getenv(name);
    // Tells an unset variable from an empty one, so that an unset one is removed again rather than
    // restored as empty.
    had = v != nullptr;
    if (v) value = v;
  }
  ~Environment() { had ? setenv(name, value.c_str(), 1) : unsetenv(name); }
  const char* name;
  bool had;
  std::string value;
};

TEST(PresetFiles, TheUserFolderFollowsXdgAndIsMadeOnDemand) {
  // Saved before the first setenv, so that the restored values are those from before the test.
  Environment home("HOME"), data("XDG_DATA_HOME");
  ScratchDir dir;
  std::string reason;
  setenv("HOME", (dir / "home").c_str(), 1);
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(presets::userPresetFolder(&reason), dir / "home/.local/share/orbivane/presets");
  setenv("XDG_DATA_HOME", "relative/data", 1);  // not absolute: ignored
  EXPECT_EQ(presets::userPresetFolder(&reason), dir / "home/.local/share/orbivane/presets");
  setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
  const std::string folder = presets::userPresetFolder(&reason);
  EXPECT_EQ(folder, dir / "data/orbivane/presets");
  struct stat status;
  // Asking for the folder only works out its path; nothing is on disc until createFolders runs.
  EXPECT_NE(stat(folder.c_str(), &status), 0);
  // Three levels are missing here: data, orbivane and presets.
  ASSERT_TRUE(presets::createFolders(folder, &reason)) << reason;
  ASSERT_EQ(stat(folder.c_str(), &status), 0);
  EXPECT_TRUE(S_ISDIR(status.st_mode));
  EXPECT_TRUE(presets::createFolders(folder, &reason));  // already there
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  EXPECT_EQ(presets::userPresetFolder(&reason), "");
  EXPECT_FALSE(reason.empty());

  // A plain file stands where a parent folder is needed, so nothing can be made below it.
  std::ofstream(dir / "file") << "x";
  EXPECT_FALSE(presets::createFolders(dir / "file/below", &reason));
}

// What an editor saves under a typed (Latin-1) name: a file name every OS
// takes, in UTF-8 here, listed again under the name as typed.
TEST(UserPresets, TypedNamesMakeFileNamesOnEveryOSAndComeBackAsTyped) {
  // Device names are refused in either case, with an extension or with a trailing space, but
  // "Console" and "Con Brio" merely begin with one and pass. \x85 is a control code in Latin-1.
  const struct {
    const char* name;
    bool takes;
  } names[] = {
      {"Drift", true},         {"Con Brio", true},   {"Console", true},    {"A-B test 2", true},
      {"", false},             {"a/b", false},       {"a\\b", false},      {"x:y", false},
      {"what?", false},        {"say \"hi\"", false}, {"a*", false},        {"<b>", false},
      {"a|b", false},          {"tab\there", false}, {"c\x85", false},     {".hidden", false},
      {"end.", false},         {"CON", false},       {"con.txt", false},   {"Lpt9", false},
      {"com1 ", false},        {"NUL", false},       {"aux", false},       {"prn", false},
  };
  for (const auto& n : names) EXPECT_EQ(presets::presetNameFault(n.name).empty(), n.takes) << n.name;

  Environment home("HOME"), data("XDG_DATA_HOME");
  ScratchDir dir;
  setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
  presets::UserPresets user(PresetEdition::kOrbivanePlus);
  // The folder does not exist yet, which counts as an empty list.
  EXPECT_EQ(user.rescan(), 0);
  float values[kMaxPresetValues] = {};
  std::string reason;
  // In UTF-8 the Latin-1 bytes E9 and BD become C3 A9 and C2 BD, as the path below spells them.
  ASSERT_EQ(user.save("  Caf\xe9 \xbd  ", values, false, &reason), presets::SaveOutcome::kSaved) << reason;
  std::ifstream made(dir / "data/orbivane/presets/Caf\xc3\xa9 \xc2\xbd.orbivaneplus", std::ios::binary);
  EXPECT_TRUE(made.good()) << "UTF-8 on disc, the spaces at the ends dropped";
  std::ofstream(dir / "data/orbivane/presets/\xe2\x82\xac \xff.orbivaneplus") << "x";  // the euro sign; no UTF-8
  // The listing goes by file name: the second file holds just "x" and is still counted, and only
  // load finds that it is no preset.
  ASSERT_EQ(user.rescan(), 2);
  EXPECT_EQ(user.name(0), "Caf\xe9 \xbd");
  // One question mark stands for the three-byte euro sign, which Latin-1 lacks, and one for the
  // byte FF, which is never valid in UTF-8.
  EXPECT_EQ(user.name(1), "? ?");
  EXPECT_EQ(user.save("Caf\xe9 \xbd", values, false, &reason), presets::SaveOutcome::kExists);
  // Values must lie in 0 to 1, and asking to overwrite does not get round that.
  values[3] = 1.5f;
  EXPECT_EQ(user.save("Other", values, true, &reason), presets::SaveOutcome::kRefused);
  EXPECT_EQ(reason, "a value is out of range");
  Preset preset;
  EXPECT_FALSE(user.load(1, &preset, &reason));
  EXPECT_EQ(reason, "not an Orbivane preset");
  // Two presets are listed, so index 2 is one past the end.
  EXPECT_FALSE(user.load(2, &preset, &reason));
}

}  // namespace
