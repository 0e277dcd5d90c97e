// The bundle as a host scans and lists it: one audio effect class with the
// VST 2 form's identity, a stereo bus pair, 32-bit processing only, the
// thirteen parameters with the VST 2 form's names, units, defaults and value
// texts (the waveforms as lists of their four names), and the sixteen
// programs as a program list with its own parameter.
#include <cfloat>
#include <cmath>
#include <cstring>

#include "uid_text.h"
#include "vst3_fixture.h"

namespace {

using namespace v3;

// Checks the built bundle from the outside, through the calls a host would make. The factory tests
// use the shared module directly; the others take a new instance from the fixture and, beside it,
// the VST 2 plug-in, which supplies many of the expected values. The two hold separate state, so
// setting a value in one leaves the other alone, and comparisons are exact rather than within a
// tolerance. Later tests depend on the order of their own steps, as edits and program switches
// build on one another.
TEST(Bundle, FactoryListsOneAudioEffectClass) {
  IPluginFactory* factory = bundleModule().factory();
  PFactoryInfo info;
  ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
  EXPECT_STREQ(info.vendor, "harvelt");
  // Only this bit is required; the factory may set other flags too.
  EXPECT_EQ(info.flags & kUnicode, kUnicode);
  ASSERT_EQ(factory->countClasses(), 1);

  PClassInfo one;
  ASSERT_EQ(factory->getClassInfo(0, &one), kResultOk);
  EXPECT_STREQ(one.category, "Audio Module Class");
  EXPECT_STREQ(one.name, "Orbivane");
  EXPECT_EQ(one.cardinality, 0x7FFFFFFF);
  EXPECT_EQ(uidText(one.cid), "4F726256105D5F6CAB44EECFB05AAC5D");

  IPluginFactory2* factory2 = bundleModule().factory2();
  ASSERT_TRUE(factory2);
  PClassInfo2 two;
  ASSERT_EQ(factory2->getClassInfo2(0, &two), kResultOk);
  // A host may read whichever description it knows, so the three must name the same class id.
  EXPECT_EQ(std::memcmp(two.cid, one.cid, 16), 0);
  EXPECT_STREQ(two.subCategories, "Fx|Spatial");
  EXPECT_STREQ(two.vendor, "harvelt");
  EXPECT_STREQ(two.version, "1.0.0");

  IPluginFactory3* factory3 = bundleModule().factory3();
  ASSERT_TRUE(factory3);
  PClassInfoW wide;
  ASSERT_EQ(factory3->getClassInfoUnicode(0, &wide), kResultOk);
  EXPECT_EQ(vst3host::utf8(wide.name), "Orbivane");
  EXPECT_EQ(vst3host::utf8(wide.vendor), "harvelt");
  EXPECT_EQ(std::memcmp(wide.cid, one.cid, 16), 0);
}

TEST(Bundle, FactoryRefusesWhatItDoesNotMake) {
  IPluginFactory* factory = bundleModule().factory();
  PClassInfo info;
  // Fetches the real class id, so that the calls below can fail for one wrong argument at a time.
  ASSERT_EQ(factory->getClassInfo(0, &info), kResultOk);
  const Uid otherClass = makeUid(1, 2, 3, 4);
  // Starts non-null, so the check after the call proves that the factory cleared it on refusal.
  void* obj = &info;
  EXPECT_EQ(factory->createInstance(otherClass.bytes, IComponent::iid.bytes, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(factory->createInstance(info.cid, IPlugView::iid.bytes, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_NE(factory->createInstance(nullptr, IComponent::iid.bytes, &obj), kResultOk);
  EXPECT_NE(factory->createInstance(info.cid, IComponent::iid.bytes, nullptr), kResultOk);
  // With one class, index 1 is the first past the end.
  EXPECT_NE(factory->getClassInfo(1, &info), kResultOk);
  EXPECT_NE(factory->getClassInfo(-1, &info), kResultOk);
  EXPECT_NE(factory->getClassInfo(0, nullptr), kResultOk);
}

TEST_F(Vst3Test, OneInterfaceObjectAnswersForAllFour) {
  // Each interface asked for is the same instance: asking any one gives the others.
  void* obj = nullptr;
  // A successful query adds a reference, which the test must give back. The void pointer is cast
  // to exactly the interface asked for, because the interfaces of one object can lie at different
  // addresses.
  ASSERT_EQ(instance->controller->queryInterface(IComponent::iid.bytes, &obj), kResultOk);
  EXPECT_EQ(obj, instance->component);
  static_cast<IComponent*>(obj)->release();
  ASSERT_EQ(instance->processor->queryInterface(IEditController::iid.bytes, &obj), kResultOk);
  EXPECT_EQ(obj, instance->controller);
  static_cast<IEditController*>(obj)->release();
  ASSERT_NE(instance->unitInfo, nullptr);
  // The view is not part of this object, and a refused query must also null the pointer left over
  // from the query before.
  EXPECT_EQ(instance->component->queryInterface(IPlugView::iid.bytes, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  TUID cid;
  // A refusal here tells the host that there is no separate controller class to create: the
  // component is queried for its controller instead.
  EXPECT_NE(instance->component->getControllerClassId(cid), kResultOk);
}

TEST_F(Vst3Test, StereoBusesIn32And64BitSamples) {
  IComponent* c = instance->component;
  EXPECT_EQ(c->getBusCount(kAudio, kInput), 1);
  EXPECT_EQ(c->getBusCount(kAudio, kOutput), 1);
  EXPECT_EQ(c->getBusCount(kEvent, kInput), 0);
  EXPECT_EQ(c->getBusCount(kEvent, kOutput), 0);
  for (int32_t direction : {kInput, kOutput}) {
    BusInfo bus;
    ASSERT_EQ(c->getBusInfo(kAudio, direction, 0, &bus), kResultOk);
    EXPECT_EQ(bus.channelCount, 2);
    EXPECT_EQ(bus.busType, kMain);
    EXPECT_EQ(bus.flags & kDefaultActive, kDefaultActive);
    // There is one bus in each direction, so index 1 is out of range; the event type has none, so
    // even index 0 fails.
    EXPECT_NE(c->getBusInfo(kAudio, direction, 1, &bus), kResultOk);
    EXPECT_NE(c->getBusInfo(kEvent, direction, 0, &bus), kResultOk);
    SpeakerArrangement arrangement = 0;
    ASSERT_EQ(instance->processor->getBusArrangement(direction, 0, &arrangement), kResultOk);
    EXPECT_EQ(arrangement, kStereo);
  }

  IAudioProcessor* p = instance->processor;
  // The buses field is passed as both the input and the output count. The last case has valid
  // arrangements but a count of 0, which must be refused as well.
  struct ArrangementCase {
    SpeakerArrangement in, out;
    int32_t buses;
    tresult expected;
  };
  const ArrangementCase cases[] = {
      {kStereo, kStereo, 1, kResultTrue}, {kMono, kStereo, 1, kResultFalse}, {kMono, kMono, 1, kResultFalse},
      {0, 0, 1, kResultFalse},            {kStereo, kStereo, 0, kResultFalse},
  };
  for (const ArrangementCase& a : cases) {
    // Copies, because the table is const and the call takes pointers to writable arrangements.
    SpeakerArrangement in = a.in, out = a.out;
    EXPECT_EQ(p->setBusArrangements(&in, a.buses, &out, a.buses), a.expected) << a.in << " " << a.out;
  }
  EXPECT_EQ(p->canProcessSampleSize(kSample32), kResultTrue);
  EXPECT_EQ(p->canProcessSampleSize(kSample64), kResultTrue);
  // The value 2 is neither of the two sample size constants.
  EXPECT_EQ(p->canProcessSampleSize(2), kResultFalse);

  // Size and rate are judged independently: size 2 fails at a good rate, and rate 0 fails at
  // either good size. The limits themselves pass, while the float just below 1 and the double
  // 1e300, which is finite but beyond FLT_MAX, do not. NaN needs its own case because it compares
  // false with both limits, so a test for "too low or too high" would let it through.
  struct SetupCase {
    int32_t sampleSize;
    double rate;
    tresult expected;
  };
  // The effect runs from 1 Hz to the largest float and refuses the rest.
  const SetupCase setups[] = {{kSample32, 48000.0, kResultOk},  {kSample64, 48000.0, kResultOk},
                              {2, 48000.0, kResultFalse},       {kSample64, 0.0, kResultFalse},
                              {kSample32, 0.0, kResultFalse},   {kSample32, -44100.0, kResultFalse},
                              {kSample32, NAN, kResultFalse},   {kSample32, 1e300, kResultFalse},
                              {kSample32, 1.0, kResultOk},      {kSample32, std::nextafter(1.0f, 0.0f), kResultFalse},
                              {kSample32, 0.5, kResultFalse},   {kSample32, 1e-40, kResultFalse},
                              {kSample32, FLT_MAX, kResultOk},  {kSample32, INFINITY, kResultFalse}};
  for (const SetupCase& s : setups) {
    ProcessSetup setup{kRealtime, s.sampleSize, 512, s.rate};
    EXPECT_EQ(p->setupProcessing(&setup), s.expected) << s.sampleSize << " " << s.rate;
  }
  EXPECT_NE(p->setupProcessing(nullptr), kResultOk);
  EXPECT_EQ(p->getLatencySamples(), 0u);
}

TEST_F(Vst3Test, ParametersAreTheVst2Forms) {
  vsthost::Plugin* vst2 = plugin.get();
  // The thirteen effect parameters come first, then the program at index 13 and the bypass at
  // index 14.
  ASSERT_EQ(instance->controller->getParameterCount(), 15);
  // A step count is the number of choices less one: 3 for the four waveforms, 0 for a continuous
  // value.
  const int32_t steps[13] = {0, 0, 3, 0, 0, 0, 3, 0, 0, 0, 3, 0, 0};
  for (int32_t i = 0; i < 13; ++i) {
    const ParameterInfo info = instance->info(i);
    EXPECT_EQ(info.id, static_cast<ParamID>(i));
    EXPECT_EQ(vst3host::utf8(info.title), vst2->paramName(i));
    EXPECT_EQ(vst3host::utf8(info.units), vst2->paramLabel(i));
    // The VST 2 plug-in has not been touched yet, so its current values are its defaults. They are
    // floats, and the double must be exactly the widened float.
    EXPECT_EQ(info.defaultNormalizedValue, static_cast<double>(vst2->getParameter(i))) << i;
    EXPECT_EQ(info.stepCount, steps[i]) << i;
    // The whole flag word is compared, so an extra flag on an effect parameter fails too.
    EXPECT_EQ(info.flags, kCanAutomate | (steps[i] ? kIsList : 0)) << i;
    EXPECT_EQ(info.unitId, kRootUnitId);
  }
  // Fixed texts, so that the two forms cannot pass by agreeing on a wrong name.
  EXPECT_EQ(instance->title(0), "Frequency 1");
  EXPECT_EQ(instance->units(0), "Hz");
  EXPECT_EQ(instance->title(12), "Dry/Wet");

  const ParameterInfo program = instance->info(13);
  // Index and id part ways here: the program sits at index 13 but is addressed by its own id.
  EXPECT_EQ(program.id, kProgramParameter);
  EXPECT_EQ(program.stepCount, 15);
  EXPECT_EQ(program.flags & (kIsProgramChange | kIsList), kIsProgramChange | kIsList);

  // The host's bypass switch, the VST3 form's own: the VST 2 module keeps its thirteen.
  const ParameterInfo bypass = instance->info(14);
  EXPECT_EQ(bypass.id, kBypassParameter);
  EXPECT_EQ(vst3host::utf8(bypass.title), "Bypass");
  EXPECT_EQ(bypass.stepCount, 1);
  EXPECT_EQ(bypass.defaultNormalizedValue, 0.0);
  EXPECT_EQ(bypass.flags, kCanAutomate | kIsList | kIsBypass);
  // The bypass must not show up as a fourteenth parameter in the VST 2 form.
  EXPECT_EQ(vst2->effect()->numParams, 13);
  EXPECT_EQ(instance->text(kBypassParameter, 0.0), "Off");
  EXPECT_EQ(instance->text(kBypassParameter, 1.0), "On");

  ParameterInfo info;
  EXPECT_NE(instance->controller->getParameterInfo(15, &info), kResultOk);
  EXPECT_NE(instance->controller->getParameterInfo(-1, &info), kResultOk);
  EXPECT_NE(instance->controller->getParameterInfo(0, nullptr), kResultOk);
}

TEST_F(Vst3Test, ValueTextsAreTheVst2FormsAtAnyValue) {
  vsthost::Plugin* vst2 = plugin.get();
  const float values[] = {0.0f, 0.09f, 0.25f, 1.0f / 3.0f, 0.5f, 0.6666667f, 0.83f, 0.9999f, 1.0f};
  for (int32_t i = 0; i < 13; ++i)
    for (float v : values) {
      // The VST 2 form can only show the value it holds, so it is set first; the VST3 form is
      // given the value with the question.
      vst2->setParameter(i, v);
      EXPECT_EQ(instance->text(static_cast<ParamID>(i), v), vst2->paramDisplay(i)) << i << " at " << v;
    }
  // Asking for a text changes nothing.
  EXPECT_EQ(instance->controller->getParamNormalized(0), 0.09f);

  struct Choice {
    double value;
    const char* name;
  };
  // Choice k of four sits at k / 3, so the last one lands on 1.0.
  const Choice choices[] = {{0.0, "Sine"}, {1.0 / 3, "Rectangle"}, {2.0 / 3, "Triangle"}, {1.0, "Exponential"}};
  for (const Choice& c : choices) {
    EXPECT_EQ(instance->text(2, c.value), c.name);
    // Outside 0..1, so a call that reports success without writing a value is noticed.
    double back = -1.0;
    auto name = vst3host::utf16(c.name);
    ASSERT_EQ(instance->controller->getParamValueByString(2, name.data(), &back), kResultOk) << c.name;
    EXPECT_EQ(back, c.value);
    // The plain value of a list is its index: 2/3 gives 2, and 2 must give back exactly the double
    // 2.0 / 3. Parameter 6 is another of the waveform lists.
    EXPECT_EQ(instance->controller->normalizedParamToPlain(6, c.value), std::round(c.value * 3));
    EXPECT_EQ(instance->controller->plainParamToNormalized(6, std::round(c.value * 3)), c.value);
  }
  auto unknown = vst3host::utf16("Square");
  double back = -1.0;
  EXPECT_NE(instance->controller->getParamValueByString(2, unknown.data(), &back), kResultOk);
  // For a continuous parameter the plain value is the normalised one, unchanged.
  EXPECT_EQ(instance->controller->normalizedParamToPlain(0, 0.3), 0.3);
  EXPECT_EQ(instance->text(kProgramParameter, 0.0), "Init");
  EXPECT_EQ(instance->text(99, 0.5), "(none)");
}

TEST_F(Vst3Test, HostValuesReachTheEffectAsTheVst2FormStoresThem) {
  IEditController* c = instance->controller;
  struct Case {
    double given;
    double held;
  };
  // A host's double becomes the nearest float; the range is the normalised one.
  const Case cases[] = {{0.3, 0.3f}, {1.0 / 3, 1.0f / 3}, {1.5, 1.0}, {-0.5, 0.0}, {1e-30, 1e-30f}};
  // The comparison is between doubles, so a stored 0.3 would not match: 0.3f widens to about
  // 0.30000001. The 1e-30 case shows that a tiny value is not flushed to zero, and it must stay
  // last, as the check after the NaN relies on it.
  for (const Case& k : cases) {
    ASSERT_EQ(c->setParamNormalized(1, k.given), kResultOk);
    EXPECT_EQ(c->getParamNormalized(1), k.held) << k.given;
  }
  // NaN is refused rather than clamped, and the value from the last case stays.
  EXPECT_NE(c->setParamNormalized(1, NAN), kResultOk);
  EXPECT_EQ(c->getParamNormalized(1), 1e-30f);
  // 13 is the program's index, not an id. Setting an unknown id fails, and reading one gives 0.0.
  EXPECT_NE(c->setParamNormalized(13, 0.5), kResultOk);
  EXPECT_EQ(c->getParamNormalized(13), 0.0);
  // Setting a value tells the host nothing.
  EXPECT_TRUE(instance->handler.edits.empty());
}

TEST_F(Vst3Test, SixteenProgramsAsAProgramList) {
  IUnitInfo* units = instance->unitInfo;
  ASSERT_EQ(units->getUnitCount(), 1);
  UnitInfo unit;
  ASSERT_EQ(units->getUnitInfo(0, &unit), kResultOk);
  EXPECT_EQ(unit.id, kRootUnitId);
  ASSERT_EQ(units->getProgramListCount(), 1);
  ProgramListInfo list;
  ASSERT_EQ(units->getProgramListInfo(0, &list), kResultOk);
  // The unit refers to its program list by id, which is how a host finds the programs that belong
  // to it.
  EXPECT_EQ(unit.programListId, list.id);
  EXPECT_EQ(list.programCount, 16);
  String128 name;
  for (int32_t p = 0; p < 16; ++p) {
    ASSERT_EQ(units->getProgramName(list.id, p, name), kResultOk);
    EXPECT_EQ(vst3host::utf8(name), "Init");
  }
  EXPECT_NE(units->getProgramName(list.id, 16, name), kResultOk);
  EXPECT_NE(units->getProgramName(list.id, -1, name), kResultOk);
  // Both parts are checked: a valid index with an unknown list id fails as well.
  EXPECT_NE(units->getProgramName(list.id + 1, 0, name), kResultOk);
  EXPECT_NE(units->getUnitInfo(1, &unit), kResultOk);

  // Switching programs: the program's values come back, and the host is told
  // the new values as output changes at the switch's offset.
  IEditController* c = instance->controller;
  ASSERT_EQ(c->setParamNormalized(1, 0.75), kResultOk);  // edits program 0 in place
  ASSERT_TRUE(instance->start(44100.0, 512));
  std::vector<float> l(64), r(64);
  // The same buffers serve as input and output, so the block is processed in place.
  float* in[2] = {l.data(), r.data()};
  vst3host::ParamChanges changes, reported;
  // Sixteen programs make 15 steps, so program 3 is 3 / 15.
  changes.add(kProgramParameter, 20, 3.0 / 15);
  ASSERT_EQ(instance->process(in, in, 64, &changes, &reported), kResultOk);
  EXPECT_EQ(c->getParamNormalized(kProgramParameter), 3.0 / 15);
  // Program 3 has its own value; the 0.75 set before belongs to program 0 and must not carry over.
  EXPECT_EQ(c->getParamNormalized(1), 0.4f);
  // A switch inside a block reports thirteen queues of one point each, whereas the controller path
  // in the next test tells only the values that changed.
  ASSERT_EQ(reported.queues.size(), 13u);
  for (const auto& queue : reported.queues) {
    ASSERT_EQ(queue->points.size(), 1u);
    EXPECT_EQ(queue->points[0].first, 20);
    EXPECT_EQ(queue->points[0].second, c->getParamNormalized(queue->id));
  }
  // Going back to program 0 brings its edited value with it, so a switch does not discard edits.
  ASSERT_EQ(c->setParamNormalized(kProgramParameter, 0.0), kResultOk);
  EXPECT_EQ(c->getParamNormalized(1), 0.75f);
}

// A program switched through the controller reaches the host's own values at
// once: each value that changed as a begin, perform and end edit, before any
// block runs; never a restart, which a host that holds its processing lock
// while switching (Ardour 7.3) would wait on for ever.
TEST_F(Vst3Test, AProgramSwitchFromTheControllerTellsTheHostEachChangedValue) {
  IEditController* c = instance->controller;
  // A reference to the handler's own log, so clearing it below empties the record itself.
  std::vector<vst3host::Edit>& edits = instance->handler.edits;
  ASSERT_EQ(c->setParamNormalized(1, 0.75), kResultOk);  // program 0 edited in place
  ASSERT_EQ(c->setParamNormalized(12, 0.3), kResultOk);
  vsthost::Plugin* vst2 = plugin.get();
  // The VST 2 form's untouched program 3 supplies the values that the switch should report.
  vst2->setProgram(3);
  const double fresh1 = vst2->getParameter(1), fresh12 = vst2->getParameter(12);
  // If the two were equal, the switch would not change parameter 1 and the first step would expect
  // an edit that never comes.
  ASSERT_NE(fresh1, static_cast<double>(0.75f));

  struct Step {
    double program;
    std::vector<std::pair<ParamID, double>> told;  // in order
  };
  // The steps run in order, each from the program the last one left: 0 to 3, 3 to 3, then back to
  // 0, where the two edited values are reported again as floats.
  const Step steps[] = {
      {3.0 / 15, {{1, fresh1}, {12, fresh12}}},
      {3.0 / 15, {}},  // already the program
      {0.0, {{1, static_cast<double>(0.75f)}, {12, static_cast<double>(0.3f)}}},
  };
  for (const Step& step : steps) {
    edits.clear();
    ASSERT_EQ(c->setParamNormalized(kProgramParameter, step.program), kResultOk);
    // Three edits for each value told: two values make six, with the performs at 1 and 4. It has
    // to be an ASSERT, since the loop below indexes by this count.
    ASSERT_EQ(edits.size(), 3 * step.told.size()) << step.program;
    for (size_t k = 0; k < step.told.size(); ++k) {
      const auto [id, value] = step.told[k];
      EXPECT_EQ(edits[3 * k].kind, vst3host::Edit::kBegin);
      EXPECT_EQ(edits[3 * k + 1].kind, vst3host::Edit::kPerform);
      EXPECT_EQ(edits[3 * k + 2].kind, vst3host::Edit::kEnd);
      for (int e = 0; e < 3; ++e) EXPECT_EQ(edits[3 * k + e].id, id);
      EXPECT_EQ(edits[3 * k + 1].value, value) << id;
      // The controller already holds the value that the host was told.
      EXPECT_EQ(c->getParamNormalized(id), value) << id;
    }
  }
  // Without a handler the switch happens all the same.
  ASSERT_EQ(c->setComponentHandler(nullptr), kResultOk);
  // The last step ended on program 0, so this is a real switch and not a repeat.
  ASSERT_EQ(c->setParamNormalized(kProgramParameter, 3.0 / 15), kResultOk);
  EXPECT_EQ(c->getParamNormalized(1), fresh1);
}

}  // namespace
