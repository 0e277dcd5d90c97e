// The module as a CLAP host meets it: one factory with both editions and
// their descriptors, exact ids, the extensions each offers (and none it does
// not), the ports, the parameter table with its flags, ranges and texts, the
// remote-control pages, the factory programs for the host's preset browser,
// and a thousand instances leaving the heap where it was.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
// mallinfo2 belongs to glibc, and AddressSanitizer puts its own allocator in place of glibc's, so
// the count means something only when both conditions hold. On other builds heapInUse returns 0
// and the thousand-instance test still runs its cycles but compares 0 with 0.
#define HEAP_IN_USE 1
#endif

#include "clap_fixture.h"

namespace {

// The descriptor's feature list is a C array ended by a null pointer, with no count. A null array
// gives an empty list instead of a crash.
std::vector<std::string> features(const clap::PluginDescriptor& d) {
  std::vector<std::string> list;
  for (const char* const* f = d.features; f && *f; ++f) list.push_back(*f);
  return list;
}

TEST(ClapModule, OneFactoryWithBothEditions) {
  const claphost::Module& module = clapModule();
  EXPECT_GE(module.entry().clap_version.major, 1u);
  // Fatal, because the loop below reads descriptors 0 and 1. The order matters too: the classic is
  // index 0 and Plus is index 1, and the preset browser test pairs provider p with descriptor p.
  ASSERT_EQ(module.count(), 2u);
  const struct {
    const char* id;
    const char* name;
  } want[] = {{kClassicId, "Orbivane"}, {kPlusId, "Orbivane Plus"}};
  for (uint32_t i = 0; i < 2; ++i) {
    const clap::PluginDescriptor* d = module.descriptor(i);
    ASSERT_TRUE(d);
    EXPECT_STREQ(d->id, want[i].id);
    EXPECT_STREQ(d->name, want[i].name);
    EXPECT_STREQ(d->vendor, "harvelt");
    // Every text is there, blank where there is nothing to say.
    for (const char* text : {d->url, d->manual_url, d->support_url, d->version, d->description}) EXPECT_TRUE(text);
    EXPECT_STREQ(d->version, "1.0.0");
    const std::vector<std::string> f = features(*d);
    EXPECT_EQ(f.front(), "audio-effect");
    // A set drops repeats, so the sizes agree only when every feature is listed once.
    EXPECT_EQ(std::set<std::string>(f.begin(), f.end()).size(), f.size()) << "a feature twice";
    EXPECT_NE(std::find(f.begin(), f.end(), "stereo"), f.end());
  }
  // Two descriptors have indices 0 and 1, so 2 is the first one out of range and must give null.
  EXPECT_FALSE(module.descriptor(2));
  EXPECT_FALSE(module.factory("clap.no-such-factory"));
  EXPECT_TRUE(module.factory(clap::kPresetDiscoveryFactoryId));

  // Ids compare whole; an instance's descriptor is the factory's.
  claphost::Host host;
  // Each string catches a different loose comparison: a trailing space, a missing last letter, an
  // extra last character, an empty id and a change of case. Matching by prefix or ignoring case
  // would let one of them through.
  for (const char* id : {"harvelt.orbivane ", "harvelt.orbivan", "harvelt.orbivane-plus2", "", "HARVELT.ORBIVANE"})
    EXPECT_FALSE(module.factory().create_plugin(&module.factory(), host.host(), id)) << id;
  EXPECT_FALSE(module.factory().create_plugin(&module.factory(), host.host(), nullptr));
  EXPECT_FALSE(module.factory().create_plugin(&module.factory(), nullptr, kClassicId));
  for (uint32_t i = 0; i < 2; ++i) {
    auto instance = createClap(host, module.descriptor(i)->id);
    ASSERT_TRUE(instance);
    // This compares addresses, not text: the instance must point at the very descriptor the
    // factory hands out, not at a copy with equal contents.
    EXPECT_EQ(instance->plugin()->desc, module.descriptor(i));
  }
}

TEST(ClapModule, InitAndDeinitMayComeMoreThanOnce) {
  const claphost::Module& module = clapModule();
  // Two inits are matched by two deinits, so the calls balance. Creating an instance afterwards
  // shows that the extra pair did not shut down a module that is still in use.
  ASSERT_TRUE(module.entry().init(module.path().c_str()));
  ASSERT_TRUE(module.entry().init(module.path().c_str()));
  module.entry().deinit();
  module.entry().deinit();
  claphost::Host host;
  EXPECT_TRUE(createClap(host));
}

TEST(ClapModule, TheExtensionsEachEditionOffers) {
  const char* offered[] = {clap::kExtAudioPorts, clap::kExtParams,        clap::kExtState,
                           clap::kExtStateContext, clap::kExtLatency,     clap::kExtTail,
                           clap::kExtRender,     clap::kExtRemoteControls, clap::kExtRemoteControlsCompat,
                           clap::kExtPresetLoad, clap::kExtPresetLoadCompat, clap::kExtGui,
                           clap::kExtTimerSupport,
#ifndef _WIN32
                           clap::kExtPosixFdSupport,  // for the editor's X11 connection
#endif
  };
  // Besides extensions that are not offered, the list holds a known id with a trailing space and
  // an empty id, so a lookup that does not compare the whole string fails here.
  const char* absent[] = {clap::kExtNotePorts, "clap.audio-ports-config", "clap.params ", "clap.voice-info",
#ifdef _WIN32
                          clap::kExtPosixFdSupport,
#endif
                          ""};
  for (const char* id : {kClassicId, kPlusId}) {
    claphost::Host host;
    auto instance = createClap(host, id);
    ASSERT_TRUE(instance);
    for (const char* ext : offered) EXPECT_TRUE(instance->plugin()->get_extension(instance->plugin(), ext)) << id << ": " << ext;
    for (const char* ext : absent) EXPECT_FALSE(instance->plugin()->get_extension(instance->plugin(), ext)) << id << ": " << ext;
    EXPECT_FALSE(instance->plugin()->get_extension(instance->plugin(), nullptr));

    auto latency = instance->extension<clap::PluginLatency>(clap::kExtLatency);
    auto tail = instance->extension<clap::PluginTail>(clap::kExtTail);
    auto render = instance->extension<clap::PluginRender>(clap::kExtRender);
    // Latency, tail, render and the ports are all asked between this activate and the deactivate
    // further down, so the answers checked are those of an active plug-in.
    ASSERT_TRUE(instance->activate(48000.0, 32, 4096));
    EXPECT_EQ(latency->get(instance->plugin()), 0u);
    EXPECT_EQ(tail->get(instance->plugin()), 0u);
    EXPECT_FALSE(render->has_hard_realtime_requirement(instance->plugin()));
    EXPECT_TRUE(render->set(instance->plugin(), clap::kRenderOffline));
    EXPECT_TRUE(render->set(instance->plugin(), clap::kRenderRealtime));
    // 7 is neither of the two render modes accepted above, so it must be refused and not taken as
    // one of them.
    EXPECT_FALSE(render->set(instance->plugin(), 7));

    // One stereo bus each way, in place, answered while active as clap-info asks.
    auto ports = instance->extension<clap::PluginAudioPorts>(clap::kExtAudioPorts);
    for (bool input : {true, false}) {
      ASSERT_EQ(ports->count(instance->plugin(), input), 1u);
      clap::AudioPortInfo info;
      ASSERT_TRUE(ports->get(instance->plugin(), 0, input, &info));
      EXPECT_EQ(info.id, 0u);
      EXPECT_EQ(info.flags, uint32_t{clap::kPortIsMain});
      EXPECT_EQ(info.channel_count, 2u);
      EXPECT_STREQ(info.port_type, clap::kPortStereo);
      // The pair is named by the id of the port on the other side. Both ports have id 0, so each
      // names the other and the host may pass one buffer for input and output.
      EXPECT_EQ(info.in_place_pair, 0u);
      EXPECT_FALSE(ports->get(instance->plugin(), 1, input, &info));
    }
    // The refused call must leave the first activation standing, which the deactivate after it
    // then ends. The two calls with bad rates therefore start from an inactive plug-in and fail
    // for their rate alone.
    EXPECT_FALSE(instance->activate(48000.0, 32, 4096)) << "a second activate";
    instance->deactivate();
    EXPECT_FALSE(instance->activate(0.0, 32, 4096));
    // NaN fails every ordered comparison, so a check written as rate <= 0 would accept it. Zero
    // and NaN need separate cases.
    EXPECT_FALSE(instance->activate(NAN, 32, 4096));
    instance->deactivate();  // after a failed activate: harmless
    EXPECT_TRUE(host.threadFaults.empty());
  }
}

// The table as the editions define it: names, the classic's thirteen first.
TEST(ClapModule, ParametersWithTheirFlagsRangesAndTexts) {
  for (const char* id : {kClassicId, kPlusId}) {
    claphost::Host host;
    auto instance = createClap(host, id);
    ASSERT_TRUE(instance);
    const uint32_t count = instance->paramCount();
    // The id is wrapped in a std::string so that the text is compared; two character pointers
    // would compare by address.
    ASSERT_EQ(count, std::string(id) == kClassicId ? 13u : 25u);
    std::set<std::string> names;
    for (uint32_t i = 0; i < count; ++i) {
      const clap::ParamInfo info = instance->paramInfo(i);
      // The rest of the loop relies on this, passing the index i wherever a parameter id is
      // wanted. It also makes count the first unknown id in the checks after the loop.
      EXPECT_EQ(info.id, i) << "ids are the parameters' indices, for ever";
      names.insert(info.name);
      EXPECT_NE(info.flags & clap::kParamIsAutomatable, 0u) << info.name;
      const bool stepped = (info.flags & clap::kParamIsStepped) != 0;
      // Parameters fall into two kinds: a stepped one is a list with whole values from 0 to its
      // maximum and takes no modulation, while any other must accept modulation.
      if (stepped) {
        EXPECT_NE(info.flags & clap::kParamIsEnum, 0u) << info.name;
        EXPECT_EQ(info.flags & clap::kParamIsModulatable, 0u) << info.name;
        EXPECT_EQ(info.min_value, 0.0);
        EXPECT_EQ(info.max_value, std::floor(info.max_value));
        // Every choice has its own non-blank name.
        std::set<std::string> choices;
        // With a maximum of 3 the loop asks for the texts of 0, 1, 2 and 3, and the set reaches
        // size 4 only if they all differ. A single blank name would still be distinct, hence the
        // separate check for it.
        for (int c = 0; c <= static_cast<int>(info.max_value); ++c) choices.insert(instance->text(i, c));
        EXPECT_EQ(choices.size(), static_cast<size_t>(info.max_value) + 1) << info.name;
        EXPECT_EQ(choices.count(""), 0u);
      } else {
        EXPECT_NE(info.flags & clap::kParamIsModulatable, 0u) << info.name;
      }
      // The two sides must agree both ways: a parameter with Phase in its name has to be periodic,
      // and no other parameter may be.
      EXPECT_EQ((info.flags & clap::kParamIsPeriodic) != 0, std::strstr(info.name, "Phase") != nullptr) << info.name;
      EXPECT_EQ(info.flags & (clap::kParamIsReadonly | clap::kParamIsBypass | clap::kParamIsHidden), 0u);
      EXPECT_LT(info.min_value, info.max_value);
      EXPECT_GE(info.default_value, info.min_value);
      EXPECT_LE(info.default_value, info.max_value);
      // A fresh instance holds the defaults.
      EXPECT_EQ(instance->value(i), info.default_value) << info.name;
      EXPECT_TRUE(info.module[0]);
      EXPECT_NE(info.module[0], '/');
      // Text and value round trips, at both ends and inside.
      for (double x : {0.0, 0.37, 1.0}) {
        // List values are rounded to a whole entry: with a maximum of 3, 0.37 gives floor(1.11 +
        // 0.5) = 1 and 1.0 gives 3. Other parameters take the point that far along their range.
        const double v = stepped ? std::floor(x * info.max_value + 0.5) : info.min_value + x * (info.max_value - info.min_value);
        const std::string text = instance->text(i, v);
        ASSERT_FALSE(text.empty()) << info.name;
        double back = 0.0;
        ASSERT_TRUE(instance->fromText(i, text, &back)) << info.name << ": " << text;
        // The text may show fewer digits than the value has, so back need not equal v. What must
        // hold is that the parsed value prints as the same text.
        EXPECT_EQ(instance->text(i, back), text) << id << " " << info.name << " at " << v;
        double again = 0.0;
        ASSERT_TRUE(instance->fromText(i, instance->text(i, back), &again));
        // Parsing that text a second time must give exactly the same number, so a value typed in
        // again from its own display does not drift.
        EXPECT_EQ(again, back) << id << " " << info.name;
      }
    }
    EXPECT_EQ(names.size(), count) << "names are distinct";
    // Unknown ids and bad arguments.
    double v = 0;
    auto params = instance->extension<clap::PluginParams>(clap::kExtParams);
    EXPECT_FALSE(params->get_value(instance->plugin(), count, &v));
    EXPECT_FALSE(params->get_value(instance->plugin(), clap::kInvalidId, &v));
    EXPECT_FALSE(params->get_info(instance->plugin(), count, nullptr));
    char tiny[1];
    // A buffer of one byte has room for the terminating null and nothing else, so the call has to
    // report failure.
    EXPECT_FALSE(params->value_to_text(instance->plugin(), 0, 0.5, tiny, 1));
    EXPECT_FALSE(params->text_to_value(instance->plugin(), 0, "no such value", &v));
  }
  claphost::Host host;
  auto classic = createClap(host);
  EXPECT_EQ(classic->paramInfo(0).name, std::string("Frequency 1"));
}

TEST(ClapModule, RemoteControlPagesPerLfoAndTheOutputStage) {
  for (const char* id : {kClassicId, kPlusId}) {
    claphost::Host host;
    auto instance = createClap(host, id);
    ASSERT_TRUE(instance);
    auto remote = instance->extension<clap::PluginRemoteControls>(clap::kExtRemoteControls);
    ASSERT_TRUE(remote);
    const uint32_t pages = remote->count(instance->plugin());
    // Three pages for the LFOs, whose names are checked below, and at least one more for the
    // remaining parameters.
    ASSERT_GE(pages, 4u);
    std::set<clap::Id> seen;
    for (uint32_t p = 0; p < pages; ++p) {
      clap::RemoteControlsPage page;
      ASSERT_TRUE(remote->get(instance->plugin(), p, &page));
      EXPECT_EQ(page.page_id, p);
      EXPECT_TRUE(page.page_name[0]);
      if (p < 3) {
        EXPECT_EQ(std::string(page.page_name), "LFO " + std::to_string(p + 1));
      }
      for (clap::Id param : page.param_ids) {
        // A page has a fixed number of slots, and an unused one holds the invalid id. Without this
        // skip the range check below would fail on it.
        if (param == clap::kInvalidId) continue;
        EXPECT_LT(param, instance->paramCount());
        EXPECT_TRUE(seen.insert(param).second) << "parameter " << param << " on two pages";
      }
    }
    // The ids seen are distinct and below the parameter count, so reaching that count means none
    // is left out. For the classic, 13 different ids below 13 must be all of 0 to 12.
    EXPECT_EQ(seen.size(), instance->paramCount()) << "every parameter on a page";
    clap::RemoteControlsPage page;
    EXPECT_FALSE(remote->get(instance->plugin(), pages, &page));
  }
}

// The preset browser's crawl: each edition's factory programs inside the
// module, and loading one by its key.
struct Crawl {
  std::vector<clap::PresetDiscoveryLocation> locations;
  // The locations above are shallow copies whose pointers still belong to the provider. Names,
  // keys and plug-in ids are kept as strings so that they can be read after the provider is
  // destroyed.
  std::vector<std::string> locationNames;
  std::vector<std::pair<std::string, std::string>> presets;  // name, key
  std::vector<std::string> pluginIds;
  std::vector<uint32_t> flags;
};

bool CLAP_CC declareLocation(const clap::PresetDiscoveryIndexer* i, const clap::PresetDiscoveryLocation* l) {
  // The callbacks are plain functions without captures, so the test's Crawl travels through the
  // indexer's data pointer, and through the receiver's in the ones below.
  auto& crawl = *static_cast<Crawl*>(i->indexer_data);
  crawl.locations.push_back(*l);
  crawl.locationNames.push_back(l->name ? l->name : "");
  return true;
}
bool CLAP_CC declareFiletype(const clap::PresetDiscoveryIndexer*, const clap::PresetDiscoveryFiletype*) { return true; }
bool CLAP_CC declareSoundpack(const clap::PresetDiscoveryIndexer*, const clap::PresetDiscoverySoundpack*) { return true; }
const void* CLAP_CC indexerExtension(const clap::PresetDiscoveryIndexer*, const char*) { return nullptr; }
bool CLAP_CC beginPreset(const clap::PresetDiscoveryMetadataReceiver* r, const char* name, const char* key) {
  // Building a std::string from a null pointer is undefined, so a missing name or key is recorded
  // as a visible marker.
  static_cast<Crawl*>(r->receiver_data)->presets.emplace_back(name ? name : "(null)", key ? key : "(null)");
  return true;
}
void CLAP_CC addPluginId(const clap::PresetDiscoveryMetadataReceiver* r, const clap::UniversalPluginId* id) {
  // The ABI and the id are joined with a colon, giving the "clap:" plus plug-in id form that the
  // test compares with.
  static_cast<Crawl*>(r->receiver_data)->pluginIds.push_back(std::string(id->abi) + ":" + id->id);
}
void CLAP_CC setFlags(const clap::PresetDiscoveryMetadataReceiver* r, uint32_t flags) {
  static_cast<Crawl*>(r->receiver_data)->flags.push_back(flags);
}
void CLAP_CC onError(const clap::PresetDiscoveryMetadataReceiver*, int32_t, const char*) {}
// The receiver needs a function in each slot the provider may call, even where the test ignores
// the data. This one fills several slots that share its signature.
void CLAP_CC setText(const clap::PresetDiscoveryMetadataReceiver*, const char*) {}
void CLAP_CC setTimes(const clap::PresetDiscoveryMetadataReceiver*, uint64_t, uint64_t) {}
void CLAP_CC setPair(const clap::PresetDiscoveryMetadataReceiver*, const char*, const char*) {}

TEST(ClapModule, FactoryProgramsForTheHostsPresetBrowser) {
  auto factory = static_cast<const clap::PresetDiscoveryFactory*>(clapModule().factory(clap::kPresetDiscoveryFactoryId));
  ASSERT_TRUE(factory);
  ASSERT_EQ(factory->count(factory), 2u);
  for (uint32_t p = 0; p < 2; ++p) {
    const clap::PresetDiscoveryProviderDescriptor* d = factory->get_descriptor(factory, p);
    ASSERT_TRUE(d);
    Crawl crawl;
    clap::PresetDiscoveryIndexer indexer = {clap::kVersion, "test", "", "", "1", &crawl, &declareFiletype,
                                            &declareLocation, &declareSoundpack, &indexerExtension};
    EXPECT_FALSE(factory->create(factory, &indexer, "no.such.provider"));
    const clap::PresetDiscoveryProvider* provider = factory->create(factory, &indexer, d->id);
    ASSERT_TRUE(provider);
    // The provider declares its location to the indexer during init, so crawl.locations is checked
    // only after this call.
    ASSERT_TRUE(provider->init(provider));
    ASSERT_EQ(crawl.locations.size(), 1u);
    EXPECT_EQ(crawl.locations[0].kind, uint32_t{clap::kPresetLocationPlugin});
    EXPECT_FALSE(crawl.locations[0].location);
    EXPECT_EQ(crawl.locations[0].flags, uint32_t{clap::kPresetIsFactory});
    // The slots are filled by position, and those with the same signature could be swapped without
    // an error from the compiler.
    clap::PresetDiscoveryMetadataReceiver receiver = {&crawl,   &onError,  &beginPreset, &addPluginId,
                                                      &setText, &setFlags, &setText,     &setText,
                                                      &setTimes, &setText, &setPair};
    // Presets inside the module have no path, so a file location is refused. The count of 16 below
    // also shows that this call reported nothing to the receiver.
    EXPECT_FALSE(provider->get_metadata(provider, clap::kPresetLocationFile, "/tmp", &receiver));
    ASSERT_TRUE(provider->get_metadata(provider, clap::kPresetLocationPlugin, nullptr, &receiver));
    provider->destroy(provider);

    const char* pluginId = clapModule().descriptor(p)->id;
    ASSERT_EQ(crawl.presets.size(), 16u);
    ASSERT_EQ(crawl.pluginIds.size(), 16u);
    EXPECT_EQ(crawl.pluginIds[0], std::string("clap:") + pluginId);

    // Each key loads its program; a key that names none is refused.
    claphost::Host host;
    auto instance = createClap(host, pluginId);
    ASSERT_TRUE(instance);
    auto load = instance->extension<clap::PluginPresetLoad>(clap::kExtPresetLoad);
    ASSERT_TRUE(load);
    std::vector<uint8_t> before;
    ASSERT_TRUE(instance->save(&before, clap::kStateForProject));
    ASSERT_TRUE(load->from_location(instance->plugin(), clap::kPresetLocationPlugin, nullptr,
                                    crawl.presets[5].second.c_str()));
    // Loading from the plug-in's side must be announced: the host hears which key was loaded, is
    // told to read the parameters again, and is told that the state has changed.
    EXPECT_EQ(host.presetsLoaded, std::vector<std::string>{crawl.presets[5].second});
    EXPECT_FALSE(host.paramRescans.empty());
    EXPECT_GE(host.dirtyMarks, 1);
    std::vector<uint8_t> after;
    ASSERT_TRUE(instance->save(&after, clap::kStateForProject));
    EXPECT_NE(after, before);
    // With 16 programs, "16" is one past the last when counting from 0. The others are a negative
    // number, a number with a letter after it, an empty key and a number too large for 32 bits.
    for (const char* key : {"16", "-1", "5x", "", "99999999999"})
      EXPECT_FALSE(load->from_location(instance->plugin(), clap::kPresetLocationPlugin, nullptr, key)) << key;
    EXPECT_FALSE(load->from_location(instance->plugin(), clap::kPresetLocationFile, "/tmp/x", "1"));
    // Five bad keys and one wrong location kind make six refusals, and each must reach the host as
    // exactly one error.
    EXPECT_EQ(host.presetErrors.size(), 6u);
  }
}

size_t heapInUse() {
#ifdef HEAP_IN_USE
  return mallinfo2().uordblks;
#else
  return 0;
#endif
}

void cycle(const char* id) {
  // The host is declared before the instance, so it is destroyed after it and stays valid while
  // the instance shuts down.
  claphost::Host host;
  auto instance = createClap(host, id);
  ASSERT_TRUE(instance);
  ASSERT_TRUE(instance->start(44100.0, 1, 64));
  std::vector<float> l(64, 0.5f), r(64, 0.25f);
  // The same pointers serve as input and output, so the block is processed in place.
  float* io[2] = {l.data(), r.data()};
  claphost::EventList events;
  // Parameter 12 is the classic's last and exists in Plus as well, so one event suits both
  // editions. Frame 3 lies inside the 64-frame block.
  events.value(3, 12, instance->paramInfo(12).min_value);
  ASSERT_EQ(instance->process(io, io, 64, &events), clap::kProcessContinue);
  std::vector<uint8_t> state;
  ASSERT_TRUE(instance->save(&state));
  ASSERT_TRUE(instance->load(state));
}

TEST(ClapModule, AThousandInstancesLeaveTheHeapWhereItWas) {
  // Five rounds of each edition come first, so that memory allocated once and then kept is already
  // part of the starting figure and does not count as a leak.
  for (int i = 0; i < 10; ++i) cycle(i % 2 ? kPlusId : kClassicId);
  const size_t before = heapInUse();
  for (int i = 0; i < 1000; ++i) {
    cycle(i % 2 ? kPlusId : kClassicId);
    // A failed ASSERT returns only from cycle, not from this test, so the loop has to stop itself
    // here.
    if (HasFatalFailure()) return;
  }
  const size_t after = heapInUse();
  // A leak of even one small allocation per instance would pass 16 KiB here.
  EXPECT_LT(after, before + 16384) << before << " -> " << after;
}

TEST(ClapModule, TheModuleLoadsAndUnloadsAgain) {
  for (int i = 0; i < 20; ++i) {
    std::string error;
    // Each round loads the module for itself instead of using clapModule(). Locals are destroyed
    // in reverse order, so the instance goes first, then the host, and the module last, while its
    // code is no longer needed.
    auto module = claphost::Module::load(claphost::builtModule(), &error);
    ASSERT_TRUE(module) << error;
    claphost::Host host;
    auto instance = claphost::Instance::create(*module, kPlusId, host, &error);
    ASSERT_TRUE(instance) << error;
  }
}

}  // namespace

namespace {

// The host's UI scale picks the Plus editor's nearest size; the classic has one size.
TEST(ClapModule, SetScaleTakesThePlusEditorsNearestSize) {
  struct Case {
    const char* id;
    double scale;
    bool taken;
    uint32_t width, height;  // px after it
  };
  // A scale of 1.3 is 0.3 from 1.0 but 0.2 from 1.5, so it gives 760 x 1.5 = 1140 by 420 x 1.5 =
  // 630. A scale of 4.0 ends at the largest size, that of 2.0. The classic refuses and keeps 695
  // by 249.
  const Case cases[] = {
      {kPlusId, 1.0, true, 760, 420},  {kPlusId, 1.5, true, 1140, 630}, {kPlusId, 2.0, true, 1520, 840},
      {kPlusId, 1.3, true, 1140, 630}, {kPlusId, 4.0, true, 1520, 840}, {kClassicId, 2.0, false, 695, 249},
  };
  for (const Case& c : cases) {
    claphost::Host host;
    auto instance = createClap(host, c.id);
    ASSERT_TRUE(instance);
    auto gui = instance->extension<clap::PluginGui>(clap::kExtGui);
    const clap::Plugin* p = instance->plugin();
    EXPECT_FALSE(gui->set_scale(p, c.scale)) << "before create";
    ASSERT_TRUE(gui->create(p, claphost::kNativeApi, false));
    EXPECT_EQ(gui->set_scale(p, c.scale), c.taken) << c.id << " at " << c.scale;
    // The size is read after these two refusals, so the checks below also show that a bad scale
    // leaves the chosen size alone.
    EXPECT_FALSE(gui->set_scale(p, 0.0));
    EXPECT_FALSE(gui->set_scale(p, NAN));
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(gui->get_size(p, &w, &h));
    EXPECT_EQ(w, c.width) << c.id << " at " << c.scale;
    EXPECT_EQ(h, c.height) << c.id << " at " << c.scale;
    gui->destroy(p);
  }
}

}  // namespace
