/*
 * Runs a contract instance as a VST 2 effect by translating the base class's virtual calls into
 * calls on that instance. The constructor creates the instance, copies its counts and identity
 * into the descriptor and attaches an editor through EditorBridge. Parameter, program and state
 * changes go to the instance first and are then announced to the editor by parameter index. Audio
 * blocks reach the instance through processBlock, with the host's transport if the edition reads
 * it. The methods use the instance without a null check, so made() has to be true before the
 * effect is handed to a host.
 */
#include "edition_effect.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "editor_bridge.h"
#include "host_scale.h"
#include "time_info.h"

namespace {

// The rates an edition can run at, as the float a host hands over.
bool usableRate(float rate) { return rate >= 1.0f && rate <= std::numeric_limits<float>::max(); }

}  // namespace

// The base starts with zero programs and parameters because the real counts are known only once
// the instance exists. identity_ is a reference, so the edition's identity must outlive the
// effect.
EditionEffect::EditionEffect(audioMasterCallback audioMaster, const contract::Edition& edition,
                             const contract::EditionUi& ui)
    : AudioEffectX(audioMaster, 0, 0), identity_(*edition.identity), instance_(edition.createInstance()) {
  // Leaves made_ false and both counts at zero.
  if (!instance_) return;
  // Sets the descriptor's copy and the member together: the host reads the first, the range checks
  // here use the second.
  cEffect.numPrograms = numPrograms = instance_->programCount();
  cEffect.numParams = numParams = instance_->parameterCount();
  setNumInputs(identity_.inputs);
  setNumOutputs(identity_.outputs);
  setUniqueID(identity_.vst2Id);
  canMono(identity_.acceptsMono);
  canProcessReplacing(true);
  programsAreChunks(identity_.savesChunks);
  contract::Instance* instance = instance_.get();
  made_ = EditorBridge::attach(this, numParams, [&ui, instance](EditorBridge* link) {
    return ui.createEditor(link, instance, 0.0);
  });
}

// The editor goes first: closing, it may still use its link and the instance.
EditionEffect::~EditionEffect() {
  // Left to the base destructor, this would happen too late, since instance_ is destroyed before
  // the base destructor runs.
  delete editor;
  // The base destructor deletes editor as well, and null turns that into a no-op.
  editor = nullptr;
}

bool EditionEffect::isIndex(VstInt32 index) const {
  // The unsigned comparison covers both ends at once: with 8 parameters 7 passes and 8 fails, and
  // -1 becomes 4294967295 and fails too.
  return static_cast<uint32_t>(index) < static_cast<uint32_t>(numParams);
}

void EditionEffect::setParameter(VstInt32 index, float value) {
  instance_->setParameter(index, value);
  // Posted after the value is stored, so an editor reacting to the index reads the new value. The
  // cast relies on the registered editor being an EditorBridge.
  if (editor) static_cast<EditorBridge*>(editor)->parameterChanged(index);
}

float EditionEffect::getParameter(VstInt32 index) { return instance_->parameter(index); }

VstInt32 EditionEffect::getProgram() { return instance_->program(); }

void EditionEffect::setProgram(VstInt32 program) {
  // The dispatcher filters host requests; the instance ignores a direct call out of range.
  if (static_cast<uint32_t>(program) >= static_cast<uint32_t>(numPrograms)) return;
  instance_->setProgram(program);
  // A new program can change any parameter, so each index is announced.
  if (editor)
    for (VstInt32 i = 0; i < numParams; ++i) static_cast<EditorBridge*>(editor)->parameterChanged(i);
}

void EditionEffect::setProgramName(char* name) { instance_->setProgramName(name); }

void EditionEffect::getProgramName(char* name) {
  instance_->currentProgramName(name, static_cast<size_t>(identity_.programNameBytes));
}

bool EditionEffect::getProgramNameIndexed(VstInt32, VstInt32 index, char* text) {
  return instance_->programName(index, text, static_cast<size_t>(identity_.programNameBytes));
}

void EditionEffect::getParameterLabel(VstInt32 index, char* label) {
  if (isIndex(index)) std::strcpy(label, instance_->parameterSpec(index).unit);
}

void EditionEffect::getParameterDisplay(VstInt32 index, char* text) {
  if (isIndex(index))
    instance_->parameterText(index, instance_->parameter(index), contract::TextForm::kShort, text,
                             contract::kTextSize);
}

void EditionEffect::getParameterName(VstInt32 index, char* text) {
  if (isIndex(index)) std::strcpy(text, instance_->parameterSpec(index).name);
}

void EditionEffect::setSampleRate(float rate) {
  // An unusable rate leaves the stored rate and the instance as they were. NaN is refused too,
  // since it fails both comparisons.
  if (!usableRate(rate)) return;
  AudioEffectX::setSampleRate(rate);
  instance_->prepare(rate, blockSize);
}

VstInt32 EditionEffect::getChunk(void** data, bool isPreset) {
  if (!identity_.savesChunks) return AudioEffectX::getChunk(data, isPreset);
  // The state is saved before the lock is taken, so a slow save does not hold up other threads
  // collecting their chunks.
  std::vector<uint8_t> bytes =
      instance_->saveState(isPreset ? contract::StateScope::kProgram : contract::StateScope::kBank);
  std::lock_guard<std::mutex> lock(chunkMutex_);
  const std::thread::id self = std::this_thread::get_id();
  HandedChunk* mine = nullptr;
  // A thread that has asked before gets its own slot again, which ends the life of the bytes it
  // was handed last time.
  for (HandedChunk& h : handed_)
    if (h.thread == self) mine = &h;
  if (!mine && handed_.size() >= kHandedThreads) {
    // Threads come and go: the one that asked longest ago gives up its slot.
    mine = &handed_.front();
    for (HandedChunk& h : handed_)
      if (h.asked < mine->asked) mine = &h;
    mine->thread = self;
  }
  if (!mine) {
    handed_.push_back(HandedChunk{self, 0, {}});
    // The pointer is taken after push_back, which may move the slots to new memory.
    mine = &handed_.back();
  }
  // Counted under the lock, so no two slots share a number. With slots at 5, 9 and 7, the one at 5
  // would be given up first.
  mine->asked = ++chunksHanded_;
  // A vector's move keeps its bytes in place, so other threads' pointers hold.
  mine->bytes = std::move(bytes);
  *data = mine->bytes.data();
  return static_cast<VstInt32>(mine->bytes.size());
}

VstInt32 EditionEffect::setChunk(void* data, VstInt32 byteSize, bool isPreset) {
  if (!identity_.savesChunks) return AudioEffectX::setChunk(data, byteSize, isPreset);
  // Has to come before the cast to size_t, which would turn -1 into an enormous length.
  if (byteSize <= 0) return 0;
  const bool taken = instance_->loadState(isPreset ? contract::StateScope::kProgram : contract::StateScope::kBank,
                                          data, static_cast<size_t>(byteSize));
  // A refused chunk changed nothing, so the editor is told only after a successful load.
  if (taken && editor)
    for (VstInt32 i = 0; i < numParams; ++i) static_cast<EditorBridge*>(editor)->parameterChanged(i);
  return taken ? 1 : 0;
}

bool EditionEffect::getEffectName(char* name) {
  std::strcpy(name, identity_.name);
  return true;
}

bool EditionEffect::getVendorString(char* text) {
  std::strcpy(text, identity_.vendor);
  return true;
}

bool EditionEffect::getProductString(char* text) {
  std::strcpy(text, identity_.name);
  return true;
}

VstInt32 EditionEffect::getVendorVersion() { return identity_.version; }

// A host that hears "supportsViewDpiScaling" sends its UI scale (vendorSpecific).
VstInt32 EditionEffect::canDo(char* text) {
  if (identity_.readsTransport && std::strcmp(text, "receiveVstTimeInfo") == 0) return 1;
  if (identity_.editorScales && std::strcmp(text, "supportsViewDpiScaling") == 0) return 1;
  return 0;
}

VstIntPtr EditionEffect::vendorSpecific(VstInt32 index, VstIntPtr value, void*, float opt) {
  // The test on opt is written as a negated range so that NaN is rejected along with zero,
  // negative factors and those of 100 or more.
  if (!identity_.editorScales || index != kHostScaleIndex || value != kHostScaleValue || !(opt > 0.0f && opt < 100.0f))
    return 0;
  contract::Editor* shown = editor ? static_cast<EditorBridge*>(editor)->getEditor() : nullptr;
  // Answers 1 only if an editor exists and accepts the factor.
  return shown && shown->setHostScale(opt) ? 1 : 0;
}

void EditionEffect::process(float** inputs, float** outputs, VstInt32 sampleFrames) {
  processBlock(inputs, outputs, sampleFrames, false);
}

void EditionEffect::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
  processBlock(inputs, outputs, sampleFrames, true);
}

void EditionEffect::processBlock(float** inputs, float** outputs, VstInt32 sampleFrames, bool replacing) {
  if (sampleFrames <= 0) return;
  contract::ProcessBlock block{};
  block.in[0] = inputs[0];
  block.in[1] = inputs[1];
  block.out[0] = outputs[0];
  block.out[1] = outputs[1];
  block.frames = sampleFrames;
  block.replacing = replacing;
  // Declared outside the condition because block keeps a pointer to it until process returns. That
  // pointer is valid for this one call, so the instance must not store it.
  contract::Transport transport;
  if (identity_.readsTransport) {
    // If the host reports no time, block.transport is not set and the block is processed all the
    // same.
    if (const VstTimeInfo* info = getTimeInfo(kVstPpqPosValid | kVstTempoValid | kVstTimeSigValid)) {
      transport = transportOf(*info);
      block.transport = &transport;
    }
  }
  instance_->process(block);
}
