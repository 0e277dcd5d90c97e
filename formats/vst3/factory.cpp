#include "factory.h"

#include <atomic>
#include <cstring>

#include "identity.h"
#include "plugin.h"

namespace orbivane_vst3 {

using namespace v3;

namespace {

constexpr const char* kInterfaceVersion = "VST 3.7.14";

class Factory final : public IPluginFactory3 {
 public:
  explicit Factory(const Edition& edition) : edition_(edition), classId_(makeUid(edition.classId[0],
      edition.classId[1], edition.classId[2], edition.classId[3])) {}

  tresult V3_API queryInterface(const TUID iid, void** obj) override {
    if (!obj) return kInvalidArgument;
    if (sameUid(iid, FUnknown::iid) || sameUid(iid, IPluginFactory::iid) || sameUid(iid, IPluginFactory2::iid) ||
        sameUid(iid, IPluginFactory3::iid)) {
      *obj = static_cast<IPluginFactory3*>(this);
      addRef();
      return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  // The factory lives as long as the module; the count only mirrors the host's references.
  uint32_t V3_API addRef() override { return references_.fetch_add(1) + 1; }
  uint32_t V3_API release() override {
    uint32_t count = references_.load();
    while (count > 0 && !references_.compare_exchange_weak(count, count - 1)) {
    }
    return count > 0 ? count - 1 : 0;
  }

  tresult V3_API getFactoryInfo(PFactoryInfo* info) override {
    if (!info) return kInvalidArgument;
    std::memset(info, 0, sizeof *info);
    copyToField(contract::kVendor, info->vendor, sizeof info->vendor);
    info->flags = kUnicode;
    return kResultOk;
  }
  int32_t V3_API countClasses() override { return 1; }
  tresult V3_API getClassInfo(int32_t index, PClassInfo* info) override {
    return describe(index, info) ? kResultOk : kInvalidArgument;
  }
  tresult V3_API getClassInfo2(int32_t index, PClassInfo2* info) override {
    if (!describe(index, info)) return kInvalidArgument;
    info->classFlags = 0;  // one object is processor and controller: not distributable
    copyToField(edition_.subCategories, info->subCategories, sizeof info->subCategories);
    copyToField(contract::kVendor, info->vendor, sizeof info->vendor);
    copyToField(contract::kVersionString, info->version, sizeof info->version);
    copyToField(kInterfaceVersion, info->sdkVersion, sizeof info->sdkVersion);
    return kResultOk;
  }
  tresult V3_API getClassInfoUnicode(int32_t index, PClassInfoW* info) override {
    if (!describe(index, info)) return kInvalidArgument;
    copyToUtf16(edition_.className, info->name, 64);
    copyToField(edition_.subCategories, info->subCategories, sizeof info->subCategories);
    copyToUtf16(contract::kVendor, info->vendor, 64);
    copyToUtf16(contract::kVersionString, info->version, 64);
    copyToUtf16(kInterfaceVersion, info->sdkVersion, 64);
    return kResultOk;
  }
  tresult V3_API createInstance(const char* cid, const char* iid, void** obj) override {
    if (!obj) return kInvalidArgument;
    *obj = nullptr;
    if (!cid || !iid) return kInvalidArgument;
    if (!sameUid(cid, classId_)) return kNoInterface;
    Plugin* plugin = Plugin::create(edition_);
    if (!plugin) return kOutOfMemory;
    const tresult result = plugin->queryInterface(iid, obj);
    plugin->release();
    return result;
  }
  tresult V3_API setHostContext(FUnknown*) override { return kResultOk; }

 private:
  // The fields every class description starts with; the 8-bit name where it is one.
  template <class Info>
  bool describe(int32_t index, Info* info) {
    if (index != 0 || !info) return false;
    std::memset(info, 0, sizeof *info);
    std::memcpy(info->cid, classId_.bytes, sizeof info->cid);
    info->cardinality = kManyInstances;
    copyToField(kAudioEffectCategory, info->category, sizeof info->category);
    copyName(info);
    return true;
  }
  void copyName(PClassInfo* info) { copyToField(edition_.className, info->name, sizeof info->name); }
  void copyName(PClassInfo2* info) { copyToField(edition_.className, info->name, sizeof info->name); }
  void copyName(PClassInfoW*) {}

  const Edition& edition_;
  const Uid classId_;
  std::atomic<uint32_t> references_{0};
};

}  // namespace

IPluginFactory* moduleFactory() {
  static Factory factory(kEdition);
  factory.addRef();
  return &factory;
}

}  // namespace orbivane_vst3
