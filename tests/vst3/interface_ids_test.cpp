// The interface layer's ids read, in a host's text form, as the four words
// the interface defines for each; the stored bytes of three ids and the result
// codes are those of the system the build is for.
#include <gtest/gtest.h>

#include <cstring>

#include "uid_text.h"
#include "vst3/vst3_interface.h"

namespace {

// Pins down the constants that a host and the plug-in must agree on to the bit: interface ids and
// result codes. The id table drives a comparison in text form, which is the same on both systems,
// while the second test compares raw memory, whose layout depends on _WIN32. The last test picks
// its expected codes by the same switch. The tests work on constants alone and share no changing
// state.
struct IdCase {
  const char* name;
  v3::Uid id;
  const char* words;  // w1 w2 w3 w4 as written for the interface
};

// The words are 32 upper-case hex digits without separators, because the whole string is compared.
// An interface is covered by the text check only once it has a row here.
const IdCase kIds[] = {
    {"FUnknown", v3::FUnknown::iid, "0000000000000000C000000000000046"},
    {"IPluginBase", v3::IPluginBase::iid, "22888DDB156E45AE8358B34808190625"},
    {"IPluginFactory", v3::IPluginFactory::iid, "7A4D811C52114A1FAED9D2EE0B43BF9F"},
    {"IPluginFactory2", v3::IPluginFactory2::iid, "0007B650F24B4C0BA464EDB9F00B2ABB"},
    {"IPluginFactory3", v3::IPluginFactory3::iid, "4555A2ABC1234E579B12291036878931"},
    {"IComponent", v3::IComponent::iid, "E831FF31F2D54301928EBBEE25697802"},
    {"IAudioProcessor", v3::IAudioProcessor::iid, "42043F99B7DA453CA569E79D9AAEC33D"},
    {"IProcessContextRequirements", v3::IProcessContextRequirements::iid, "2A654303EF764E3D95B5FE83730EF6D0"},
    {"IEditController", v3::IEditController::iid, "DCD7BBE37742448DA874AACC979C759E"},
    {"IUnitInfo", v3::IUnitInfo::iid, "3D4BD6B5913A4FD2A886E768A5EB92C1"},
    {"IPlugView", v3::IPlugView::iid, "5BC32507D06049EAA6151B522B755B29"},
    {"IPlugFrame", v3::IPlugFrame::iid, "367FAF01AFA946938D4DA2A0ED0882A3"},
    {"IPlugViewContentScaleSupport", v3::IPlugViewContentScaleSupport::iid, "65ED96908AC445258AADEF7A72EA703F"},
    {"IBStream", v3::IBStream::iid, "C3BF6EA2309947529B6BF9901EE33E9B"},
    {"IHostApplication", v3::IHostApplication::iid, "58E595CCDB2D49698B6AAF8C36A664E5"},
    {"IComponentHandler", v3::IComponentHandler::iid, "93A0BEA30BD045DB8E890B0CC1E46AC6"},
    {"IParameterChanges", v3::IParameterChanges::iid, "A47796630BB64A56B44384A8466FEB9D"},
    {"IParamValueQueue", v3::IParamValueQueue::iid, "01263A18ED074F6F98C9D3564686F9BA"},
    {"IRunLoop", v3::IRunLoop::iid, "18C3536697764F1A9C5B83857A871389"},
    {"IEventHandler", v3::IEventHandler::iid, "561E65C913A0496F813A2C35654D7983"},
    {"ITimerHandler", v3::ITimerHandler::iid, "10BDD94F41424774821FAD8FECA72CA9"},
};

TEST(InterfaceIds, ReadAsTheirFourWords) {
  // The expected text does not depend on the system although the stored bytes do, so uidText has
  // to undo the storage order.
  for (const IdCase& c : kIds) EXPECT_EQ(uidText(c.id.bytes), c.words) << c.name;
}

TEST(InterfaceIds, StoredInTheSystemsByteOrder) {
  // Serves both systems: the order differs only within the first eight bytes, and those are zero
  // here.
  const unsigned char unknown[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
#ifdef _WIN32
  // The first word E831FF31 is stored low byte first as 31 FF 31 E8; the second, F2D54301, as two
  // 16-bit halves, each reversed: D5 F2, then 01 43. The last eight bytes stay as written.
  const unsigned char component[16] = {0x31, 0xFF, 0x31, 0xE8, 0xD5, 0xF2, 0x01, 0x43,
                                       0x92, 0x8E, 0xBB, 0xEE, 0x25, 0x69, 0x78, 0x02};
#else
  const unsigned char component[16] = {0xE8, 0x31, 0xFF, 0x31, 0xF2, 0xD5, 0x43, 0x01,
                                       0x92, 0x8E, 0xBB, 0xEE, 0x25, 0x69, 0x78, 0x02};
  const unsigned char runLoop[16] = {0x18, 0xC3, 0x53, 0x66, 0x97, 0x76, 0x4F, 0x1A,
                                     0x9C, 0x5B, 0x83, 0x85, 0x7A, 0x87, 0x13, 0x89};
  EXPECT_EQ(std::memcmp(v3::IRunLoop::iid.bytes, runLoop, 16), 0);
#endif
  EXPECT_EQ(std::memcmp(v3::FUnknown::iid.bytes, unknown, 16), 0);
  EXPECT_EQ(std::memcmp(v3::IComponent::iid.bytes, component, 16), 0);
  EXPECT_TRUE(v3::sameUid(component, v3::IComponent::iid));
  EXPECT_FALSE(v3::sameUid(unknown, v3::IComponent::iid));
  // A null id compares as unequal instead of being read.
  EXPECT_FALSE(v3::sameUid(nullptr, v3::FUnknown::iid));
}

TEST(InterfaceIds, ResultCodesOfTheSystem) {
#ifdef _WIN32
  const uint32_t expected[] = {0, 1, 0x80004002u, 0x80070057u, 0x80004001u, 0x80004005u, 0x8000FFFFu, 0x8007000Eu};
#else
  const uint32_t expected[] = {0, 1, 0xFFFFFFFFu, 2, 3, 4, 5, 6};
#endif
  // Paired with the expected values by position, so both branches above must keep this order.
  const v3::tresult codes[] = {v3::kResultOk,       v3::kResultFalse,   v3::kNoInterface,    v3::kInvalidArgument,
                               v3::kNotImplemented, v3::kInternalError, v3::kNotInitialized, v3::kOutOfMemory};
  // The cast compares bit patterns: a signed -1 matches 0xFFFFFFFF.
  for (size_t i = 0; i < sizeof codes / sizeof codes[0]; ++i) EXPECT_EQ(static_cast<uint32_t>(codes[i]), expected[i]);
}

}  // namespace
