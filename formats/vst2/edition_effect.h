// Any edition as a VST 2 effect: the dispatcher's calls to a contract
// instance, its editor through the editor bridge, and the host's transport
// handed over with each block.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "audioeffect.h"
#include "edition.h"

class EditionEffect : public AudioEffectX {
 public:
  // The instance from edition.createInstance(), its editor from ui; made()
  // tells whether both were made (memory may have run out for either).
  EditionEffect(audioMasterCallback audioMaster, const contract::Edition& edition, const contract::EditionUi& ui);
  ~EditionEffect() override;

  bool made() const { return made_; }
  contract::Instance& instance() { return *instance_; }

  // Either thread: stores the value (the instance reads it from the next frame
  // on) and posts the index to the editor's mailbox.
  void setParameter(VstInt32 index, float value) override;
  float getParameter(VstInt32 index) override;

  // Audio thread.
  void process(float** inputs, float** outputs, VstInt32 sampleFrames) override;
  void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;

  VstInt32 getProgram() override;
  void setProgram(VstInt32 program) override;
  void setProgramName(char* name) override;
  void getProgramName(char* name) override;
  bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;

  void getParameterLabel(VstInt32 index, char* label) override;
  void getParameterDisplay(VstInt32 index, char* text) override;
  void getParameterName(VstInt32 index, char* text) override;

  void setSampleRate(float rate) override;

  // Editions that save chunks: any thread but the audio thread, beside any
  // other state call; each thread gets memory of its own, valid until that
  // thread's next getChunk (or effClose, or calls from 64 other threads since).
  VstInt32 getChunk(void** data, bool isPreset) override;
  // 1 when the chunk was taken, 0 when it was refused and nothing changed.
  VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) override;

  VstPlugCategory getPlugCategory() override { return kPlugCategEffect; }
  bool getEffectName(char* name) override;
  bool getVendorString(char* text) override;
  bool getProductString(char* text) override;
  VstInt32 getVendorVersion() override;
  VstInt32 canDo(char* text) override;
  // A host's UI scale ('PreS', 'AeCs', opt: the factor) goes to an editor that scales.
  VstIntPtr vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt) override;

 private:
  struct HandedChunk {
    std::thread::id thread;
    uint64_t asked;  // chunksHanded_ at its thread's last call
    std::vector<uint8_t> bytes;
  };
  static constexpr size_t kHandedThreads = 64;

  bool isIndex(VstInt32 index) const;
  void processBlock(float** inputs, float** outputs, VstInt32 sampleFrames, bool replacing);

  const contract::Identity& identity_;
  std::unique_ptr<contract::Instance> instance_;
  bool made_ = false;
  std::mutex chunkMutex_;
  std::vector<HandedChunk> handed_;  // the last chunk handed to each thread
  uint64_t chunksHanded_ = 0;
};
