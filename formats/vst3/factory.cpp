/*
 * Offers the host one audio effect class and makes its instances. moduleFactory hands out a single
 * static Factory; the host reads the class description through one of the getClassInfo calls, then
 * passes the class id to createInstance. The descriptions share describe, which checks the index
 * and fills the common fields, so id and category agree in each form. Reference counts are kept
 * for the host's sake and never destroy the factory.
 */
#include "factory.h"

#include <atomic>
#include <cstring>

#include "module_edition.h"
#include "plugin.h"

namespace orbivane_vst3 {

using namespace v3;

namespace {

constexpr const char* kInterfaceVersion = "VST 3.7.14";

class Factory final : public IPluginFactory3 {
 public:
  // Edition, ui and identity are kept by reference or pointer, so they must outlive the factory.
  // identity_ is declared before classId_ because the id is built from it.
  Factory(const contract::Edition& edition, const contract::EditionUi* ui)
      : edition_(edition),
        ui_(ui),
        identity_(*edition.identity),
        classId_(makeUid(identity_.vst3ClassId[0], identity_.vst3ClassId[1], identity_.vst3ClassId[2],
                         identity_.vst3ClassId[3])) {}

  tresult V3_API queryInterface(const TUID iid, void** obj) override {
    if (!obj) return kInvalidArgument;
    // One pointer serves these ids, since the newest factory interface extends the older ones.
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
    // The loop stops at zero, so a surplus release answers 0; a plain decrement would wrap to
    // 4294967295.
    uint32_t count = references_.load();
    while (count > 0 && !references_.compare_exchange_weak(count, count - 1)) {
    }
    return count > 0 ? count - 1 : 0;
  }

  tresult V3_API getFactoryInfo(PFactoryInfo* info) override {
    if (!info) return kInvalidArgument;
    std::memset(info, 0, sizeof *info);
    copyToField(identity_.vendor, info->vendor, sizeof info->vendor);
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
    copyToField(identity_.vst3SubCategories, info->subCategories, sizeof info->subCategories);
    copyToField(identity_.vendor, info->vendor, sizeof info->vendor);
    copyToField(contract::kVersionString, info->version, sizeof info->version);
    copyToField(kInterfaceVersion, info->sdkVersion, sizeof info->sdkVersion);
    return kResultOk;
  }
  tresult V3_API getClassInfoUnicode(int32_t index, PClassInfoW* info) override {
    if (!describe(index, info)) return kInvalidArgument;
    copyToUtf16(identity_.name, info->name, 64);
    copyToField(identity_.vst3SubCategories, info->subCategories, sizeof info->subCategories);
    copyToUtf16(identity_.vendor, info->vendor, 64);
    copyToUtf16(contract::kVersionString, info->version, 64);
    copyToUtf16(kInterfaceVersion, info->sdkVersion, 64);
    return kResultOk;
  }
  tresult V3_API createInstance(const char* cid, const char* iid, void** obj) override {
    if (!obj) return kInvalidArgument;
    *obj = nullptr;
    if (!cid || !iid) return kInvalidArgument;
    if (!sameUid(cid, classId_)) return kNoInterface;
    Plugin* plugin = Plugin::create(edition_, ui_);
    if (!plugin) return kOutOfMemory;
    // create returns the plugin with one reference and a successful query adds the host's.
    // Releasing the first leaves the host as sole owner, or deletes the plugin when the interface
    // is unknown.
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
    // Fields not written later stay zero, which reads as empty text.
    std::memset(info, 0, sizeof *info);
    std::memcpy(info->cid, classId_.bytes, sizeof info->cid);
    info->cardinality = kManyInstances;
    copyToField(kAudioEffectCategory, info->category, sizeof info->category);
    copyName(info);
    return true;
  }
  void copyName(PClassInfo* info) { copyToField(identity_.name, info->name, sizeof info->name); }
  void copyName(PClassInfo2* info) { copyToField(identity_.name, info->name, sizeof info->name); }
  // This form has a 16-bit name, which getClassInfoUnicode writes after describe; the empty
  // overload lets the template compile for it.
  void copyName(PClassInfoW*) {}

  const contract::Edition& edition_;
  const contract::EditionUi* ui_;
  const contract::Identity& identity_;
  const Uid classId_;
  std::atomic<uint32_t> references_{0};
};

}  // namespace

IPluginFactory* moduleFactory() {
  // Built on the first call and only then; later calls just add a reference.
  static Factory factory(contract::moduleEdition(), &contract::moduleEditionUi());
  factory.addRef();
  return &factory;
}

}  // namespace orbivane_vst3
