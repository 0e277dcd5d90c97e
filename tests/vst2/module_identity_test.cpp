// The module as a host first meets it: entry point, descriptor and identity answers.
#include <cstring>

#include "plugin_fixture.h"

// Meets the module as a host does after loading it: fields straight from the AEffect, then text
// and number answers through dispatch. The fixture supplies a plugin that has already been
// created. Three later tests return to creation itself: the first call made to the host, hosts
// that must be refused, and a second instance whose edits must not reach the first.
TEST_F(PluginTest, DescriptorCarriesIdentityAndShape) {
  const AEffect* e = plugin->effect();
  EXPECT_EQ(e->magic, 0x56737450);
  EXPECT_EQ(e->uniqueID, 0x4F726256);  // 'OrbV'
  EXPECT_EQ(e->numInputs, 2);
  EXPECT_EQ(e->numOutputs, 2);
  EXPECT_EQ(e->numPrograms, 16);
  // Three groups of four parameters plus Dry/Wet: 3 * 4 + 1 = 13.
  EXPECT_EQ(e->numParams, 13);
  EXPECT_EQ(e->flags, 25);
  EXPECT_EQ(e->version, 1);
  EXPECT_EQ(e->initialDelay, 0);
  EXPECT_EQ(e->realQualities, 0);
  EXPECT_EQ(e->offQualities, 0);
  EXPECT_EQ(e->ioRatio, 1.0f);
  EXPECT_NE(e->object, nullptr);
  EXPECT_EQ(e->resvd1, 0);
  EXPECT_EQ(e->resvd2, 0);
  EXPECT_EQ(e->user, nullptr);
  EXPECT_NE(e->process, nullptr);
  EXPECT_NE(e->processReplacing, nullptr);
  // process adds to the output buffers while processReplacing overwrites them, so one function
  // cannot serve both slots.
  EXPECT_NE(reinterpret_cast<void*>(e->process), reinterpret_cast<void*>(e->processReplacing));
  EXPECT_EQ(e->processDoubleReplacing, nullptr);
}

TEST_F(PluginTest, IdentityAnswers) {
  EXPECT_EQ(plugin->effectName(), "Orbivane");
  EXPECT_EQ(plugin->productString(), "Orbivane");
  EXPECT_EQ(plugin->vendorString(), "harvelt");
  char buffer[64];
  EXPECT_EQ(plugin->dispatch(effGetEffectName, 0, 0, buffer), 1);
  EXPECT_EQ(plugin->dispatch(effGetVendorString, 0, 0, buffer), 1);
  EXPECT_EQ(plugin->dispatch(effGetProductString, 0, 0, buffer), 1);
  EXPECT_EQ(plugin->vendorVersion(), 1000);
  EXPECT_EQ(plugin->dispatch(effGetPlugCategory), 1);
  EXPECT_EQ(plugin->dispatch(effGetVstVersion), 2300);
}

TEST_F(PluginTest, DefaultAnswersOfTheBase) {
  // 0 is VST's "don't know", as opposed to 1 for yes and -1 for no; known capabilities and made-up
  // ones are answered alike.
  for (const char* query : {"2in2out", "receiveVstTimeInfo", "bypass", "sendVstMidiEvent", "nonsense", ""}) {
    std::string text = query;
    EXPECT_EQ(plugin->dispatch(effCanDo, 0, 0, &text[0]), 0) << query;
  }
  EXPECT_EQ(plugin->dispatch(effGetNumProgramCategories), 1);
  // The answer does not depend on the index: 13 and -1, which name no parameter, also give 1.
  for (VstInt32 i : {0, 12, 13, -1}) EXPECT_EQ(plugin->dispatch(effCanBeAutomated, i), 1);
  char text[] = "0.5";
  EXPECT_EQ(plugin->dispatch(effString2Parameter, 0, 0, text), 0);
  char properties[256];
  EXPECT_EQ(plugin->dispatch(effGetParameterProperties, 0, 0, properties), 0);
  EXPECT_EQ(plugin->dispatch(effGetInputProperties, 0, 0, properties), 0);
  EXPECT_EQ(plugin->dispatch(effGetOutputProperties, 0, 0, properties), 0);
  EXPECT_EQ(plugin->dispatch(effGetTailSize), 0);
  EXPECT_EQ(plugin->dispatch(effSetBypass, 0, 1), 0);
  EXPECT_EQ(plugin->dispatch(effGetErrorText, 0, 0, properties), 0);
  EXPECT_EQ(plugin->dispatch(effProcessEvents, 0, 0, properties), 0);
  EXPECT_EQ(plugin->dispatch(effGetVu), 0);
  void* chunk = nullptr;
  EXPECT_EQ(plugin->dispatch(effGetChunk, 0, 0, &chunk), 0);
  EXPECT_EQ(plugin->dispatch(effKeysRequired), 1);
  // The unknown opcode 9999 gets the same 0 as the named ones. The casts make each element an int,
  // since the loop needs one type to deduce.
  for (int opcode : {int(effOpen), int(effMainsChanged), int(effStartProcess), int(effStopProcess), int(effSetProcessPrecision), 9999})
    EXPECT_EQ(plugin->dispatch(opcode, 0, 1), 0) << opcode;
}

TEST_F(PluginTest, MainAsksTheHostVersionFirst) {
  const auto calls = plugin->calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().opcode, audioMasterVersion);
}

TEST_F(PluginTest, PreVersionTwoHostIsRefused) {
  vsthost::HostOptions old;
  old.versionAnswer = 0;
  std::string error;
  EXPECT_EQ(vsthost::Plugin::create(module(), old, &error), nullptr);
  // With no host callback there is nothing to ask for a version, so the entry has to return null
  // without calling through the pointer.
  EXPECT_EQ(module().entry()(nullptr), nullptr);
}

TEST_F(PluginTest, EachMainCallIsAnIndependentInstance) {
  auto other = createPlugin();
  ASSERT_TRUE(other);
  EXPECT_NE(other->effect(), plugin->effect());
  other->setParameter(1, 0.9f);
  other->setProgramName("Other");
  // 0.4 and "Init 1" are the defaults, so neither the value nor the name set on the other instance
  // has crossed over.
  EXPECT_FLOAT_EQ(plugin->getParameter(1), 0.4f);
  EXPECT_EQ(plugin->programName(), "Init 1");
}

TEST_F(PluginTest, NullTextBuffersAreAnsweredWithZero) {
  // effSetProgramName and effCanDo read their text while the get opcodes write, so null is tried
  // in both directions.
  const int opcodes[] = {effGetProgramName,  effSetProgramName,   effGetParamLabel, effGetParamDisplay,
                         effGetParamName,    effGetProgramNameIndexed, effGetEffectName, effGetVendorString,
                         effGetProductString, effCanDo,            effEditGetRect};
  for (int opcode : opcodes)
    EXPECT_EQ(plugin->dispatch(opcode, 0, 0, nullptr), 0) << opcode;
}
