// A scan and a first run in each of the call orders that hosts use work the
// same: the descriptor is sound before and after effOpen, the identity answers
// hold, silence in gives silence out, the host's own descriptor fields are left
// alone and the plug-in calls the host for nothing but its version.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "audio_blocks.h"
#include "parameter_index.h"
#include "plugin_fixture.h"

namespace {

// Each step is one host action that run() turns into dispatcher or audio calls with their checks.
// Steps keep no state of their own, so an order may repeat them or leave them out.
enum Step {
  kIdentify,
  kBlockSizeAndRate,
  kSampleRate,
  kBlockSize,
  kPrecision,
  kOpen,
  kProgram0,  // bracketed by effBeginSetProgram / effEndSetProgram
  kNames,
  kMainsOn,
  kMainsOff,
  kStart,
  kStop,
  kSilence,  // one 512-frame block through processReplacing
};

struct HostOrder {
  const char* name;
  std::vector<Step> steps;
};

// The last two orders break the usual pairing: one switches on, starts and stops twice in a row,
// the other processes audio without effOpen or effMainsChanged at all.
const HostOrder kOrders[] = {
    {"rate and size first, then open",
     {kBlockSizeAndRate, kSampleRate, kBlockSize, kPrecision, kOpen, kProgram0, kNames, kMainsOn, kStart, kSilence,
      kStop, kMainsOff}},
    {"identify, precision, rate and size, open",
     {kIdentify, kPrecision, kBlockSizeAndRate, kSampleRate, kBlockSize, kOpen, kNames, kMainsOn, kStart, kSilence,
      kStop, kMainsOff}},
    {"open first, rate and size after",
     {kOpen, kSampleRate, kBlockSize, kNames, kMainsOn, kStart, kSilence, kMainsOff, kMainsOn, kSilence, kStop,
      kMainsOff}},
    {"rate and size before and after open",
     {kSampleRate, kBlockSize, kIdentify, kOpen, kSampleRate, kBlockSize, kProgram0, kNames, kMainsOn, kSilence,
      kMainsOff}},
    {"repeated and unpaired switching",
     {kMainsOff, kOpen, kMainsOn, kMainsOn, kStart, kStart, kSilence, kStop, kStop, kMainsOff, kMainsOff}},
    {"process without open or switching on", {kSilence, kNames, kSilence}},
};

constexpr VstInt32 kBeginSetProgram = 67;
constexpr VstInt32 kEndSetProgram = 68;
// A non-zero pattern, so a plug-in that cleared or reused a host field would be noticed. The three
// fields get this value, +1 and +2, so a swap between them shows too.
constexpr VstIntPtr kHostWord = 0x5A5A5A5A;

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HostOrder. Failures then show the order's name.
void PrintTo(const HostOrder& order, std::ostream* out) { *out << order.name; }

class ScanTest : public PluginTest, public ::testing::WithParamInterface<HostOrder> {};

void expectSoundDescriptor(const AEffect* e) {
  EXPECT_EQ(e->magic, kEffectMagic);
  EXPECT_NE(e->uniqueID, 0);
  EXPECT_NE(e->object, nullptr);
  EXPECT_EQ(e->numInputs, 2);
  EXPECT_EQ(e->numOutputs, 2);
}

// Sends a text opcode and returns what was written; the dispatcher's own return value goes to
// answer so that both can be checked. The zeroed buffer makes an opcode that writes nothing read
// as an empty string.
std::string text(vsthost::Plugin& p, VstInt32 opcode, VstIntPtr* answer) {
  char buffer[256];
  std::memset(buffer, 0, sizeof(buffer));
  *answer = p.dispatch(opcode, 0, 0, buffer);
  return buffer;
}

// The EXPECT checks let the order go on after a mismatch, while the ASSERT checks in the silence
// step leave only this function, so the caller has to look for a fatal failure itself.
void run(vsthost::Plugin& p, Step step) {
  VstIntPtr answer = 0;
  switch (step) {
    case kIdentify:
      p.dispatch(effIdentify);
      break;
    case kBlockSizeAndRate:
      EXPECT_EQ(p.dispatch(effSetBlockSizeAndSampleRate, 0, 512, nullptr, 48000.0f), 0);
      break;
    case kSampleRate:
      EXPECT_EQ(p.dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f), 0);
      break;
    case kBlockSize:
      EXPECT_EQ(p.dispatch(effSetBlockSize, 0, 512), 0);
      break;
    case kPrecision:
      EXPECT_EQ(p.dispatch(effSetProcessPrecision, 0, 0), 0);
      break;
    case kOpen:
      EXPECT_EQ(p.dispatch(effOpen), 0);
      expectSoundDescriptor(p.effect());
      break;
    case kProgram0:
      p.dispatch(kBeginSetProgram);
      EXPECT_EQ(p.dispatch(effSetProgram, 0, 0), 0);
      p.dispatch(kEndSetProgram);
      EXPECT_EQ(p.program(), 0);
      break;
    case kNames:
      EXPECT_EQ(text(p, effGetEffectName, &answer), "Orbivane");
      EXPECT_EQ(answer, 1);
      EXPECT_EQ(text(p, effGetVendorString, &answer), "harvelt");
      EXPECT_EQ(answer, 1);
      EXPECT_EQ(text(p, effGetProductString, &answer), "Orbivane");
      EXPECT_EQ(answer, 1);
      EXPECT_EQ(p.dispatch(effGetPlugCategory), kPlugCategEffect);
      EXPECT_EQ(p.dispatch(effGetVendorVersion), 1000);
      EXPECT_EQ(p.dispatch(effGetVstVersion), 2300);
      for (VstInt32 i = 0; i < p.effect()->numParams; ++i) EXPECT_FALSE(p.paramName(i).empty()) << i;
      // No step renames a program, so every slot must still read "Init", whether or not program 0
      // was selected before.
      for (VstInt32 i = 0; i < p.effect()->numPrograms; ++i) {
        bool ok = false;
        EXPECT_EQ(p.programNameIndexed(i, &ok), "Init") << i;
        EXPECT_TRUE(ok);
      }
      break;
    case kMainsOn:
    case kMainsOff:
      EXPECT_EQ(p.dispatch(effMainsChanged, 0, step == kMainsOn ? 1 : 0), 0);
      break;
    case kStart:
    case kStop:
      EXPECT_EQ(p.dispatch(step == kStart ? effStartProcess : effStopProcess), 0);
      break;
    case kSilence: {
      audio::StereoBlock block(512);
      block.prepare(512, false, 1.0f);
      // Zeroing has to follow prepare, so that the inputs are silent whatever prepare put there.
      std::memset(block.left(), 0, 512 * sizeof(float));
      std::memset(block.right(), 0, 512 * sizeof(float));
      p.processReplacing(block.inputs(), block.outputs(), 512);
      EXPECT_TRUE(block.guardsIntact());
      for (int i = 0; i < 512; ++i) {
        // Comparing bits demands +0.0: a -0.0 has the sign bit set (0x80000000) and would pass a
        // plain == 0.0f.
        ASSERT_EQ(bitcast::bits(block.outLeft()[i]), 0u) << i;
        ASSERT_EQ(bitcast::bits(block.outRight()[i]), 0u) << i;
      }
      break;
    }
  }
}

TEST_P(ScanTest, HostOrderWorks) {
  AEffect* e = plugin->effect();
  // Checked before any step, since a host may read the descriptor ahead of effOpen; the order that
  // never opens gets only this check.
  expectSoundDescriptor(e);
  EXPECT_EQ(e->resvd1, 0);
  EXPECT_EQ(e->resvd2, 0);
  EXPECT_EQ(e->user, nullptr);
  // Hosts keep their own pointers in these fields.
  e->resvd1 = kHostWord;
  e->resvd2 = kHostWord + 1;
  e->user = reinterpret_cast<void*>(kHostWord + 2);

  for (Step step : GetParam().steps) {
    run(*plugin, step);
    // Without this, a failed ASSERT inside run() would not stop the remaining steps.
    if (HasFatalFailure()) return;
  }

  EXPECT_EQ(e->resvd1, kHostWord);
  EXPECT_EQ(e->resvd2, kHostWord + 1);
  EXPECT_EQ(e->user, reinterpret_cast<void*>(kHostWord + 2));
  // Read before close(), so calls to the host made while closing are not covered.
  for (const vsthost::HostCall& call : plugin->calls())
    EXPECT_EQ(call.opcode, audioMasterVersion) << vsthost::hostOpcodeName(call.opcode);
  plugin->close();
}

INSTANTIATE_TEST_SUITE_P(Orders, ScanTest, ::testing::ValuesIn(kOrders),
                         [](const ::testing::TestParamInfo<HostOrder>& info) {
                           // GoogleTest allows only letters, digits and underscores here, so "open
                           // first, rate and size after" becomes "openfirstrateandsizeafter".
                           // Names must still differ once stripped, or the suite gets duplicate
                           // test names.
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

}  // namespace
