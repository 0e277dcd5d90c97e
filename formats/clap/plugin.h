// The CLAP adapter: one edition's contract::Instance (and its editor) behind
// the CLAP plug-in struct and the extensions it offers.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "clap/clap_interface.h"
#include "gui/window_backend.h"
#include "edition.h"
#include "parameter_spec.h"
#include "instance_link.h"

namespace orbivane_clap {

// The module's editions as its build names them (a generated source).
struct EditionPair {
  const contract::Edition* edition;
  const contract::EditionUi* ui;  // null: no editor
};
extern const EditionPair kModuleEditionPairs[];
extern const uint32_t kModuleEditionPairCount;

// An edition as this module offers it, with its descriptor.
struct ModuleEdition {
  const contract::Edition* edition;
  const contract::EditionUi* ui;  // null: no editor
  clap::PluginDescriptor descriptor;
};

// The module's editions, in the factory's order.
const ModuleEdition* moduleEditions(uint32_t* count);

// Parameter ids are the editions' parameter indices: a new parameter is only
// ever added after the others, so an id never changes meaning.
class Plugin final : public contract::HostEdits {
 public:
  // Null when memory ran out. Calls nothing of the host's.
  static const clap::Plugin* create(const ModuleEdition& edition, const clap::Host* host);

  // contract::HostEdits, for the editor's gestures (UI thread).
  void beginEdit(int32_t index) override;
  void automate(int32_t index, float value) override;
  void endEdit(int32_t index) override;
  bool requestSize(int32_t width, int32_t height) override;

  struct Calls;

 private:
  Plugin(const ModuleEdition& edition, const clap::Host* host);
  ~Plugin();

  // Plain values (the unit's, a list's choice index) and the normalised ones the instance keeps.
  double plainOf(int32_t index, double normalised) const;
  float normalisedOf(int32_t index, double plain) const;
  void displayText(int32_t index, float normalised, char* text, size_t size) const;
  // Debug builds assert, through the host's thread-check, that a call comes
  // on the thread the format names for it; release builds check nothing.
  void expectThread(bool audio, const char* call) const;
  bool validId(clap::Id id) const { return id < static_cast<clap::Id>(count_); }

  void applyEvent(const clap::EventHeader* event);
  clap::ProcessStatus process(const clap::Process* process);
  contract::Transport transportOf(const clap::EventTransport& event) const;
  void sendEdits(const clap::OutputEvents* out, uint32_t time);
  void processPiece(const clap::Process* process, uint32_t from, uint32_t to);
  bool readAll(const clap::IStream* stream, std::vector<uint8_t>* bytes);
  bool load(const clap::IStream* stream);
  bool save(const clap::OStream* stream, contract::StateScope scope);
  void applyHeard(int32_t index);
  void loadProgram(int32_t program);

  // The editor: the host's window, the idle timer.
  bool guiSupported(const char* api, bool floating) const;
  bool guiCreate(const char* api, bool floating);
  void guiDestroy();
  bool guiSetParent(const clap::Window* window);
  void watchEditorFd(bool watch);

  const ModuleEdition& edition_;
  const clap::Host* host_;
  clap::Plugin plugin_;
  std::unique_ptr<contract::Instance> instance_;
  int32_t count_ = 0;

  // Host extensions, found at init (each null where the host has none).
  const clap::HostParams* hostParams_ = nullptr;
  const clap::HostState* hostState_ = nullptr;
  const clap::HostGui* hostGui_ = nullptr;
  const clap::HostTimerSupport* hostTimers_ = nullptr;
  const clap::HostPosixFdSupport* hostFds_ = nullptr;
  const clap::HostThreadCheck* hostThreads_ = nullptr;
  const clap::HostLog* hostLog_ = nullptr;
  const clap::HostPresetLoad* hostPresets_ = nullptr;

  double sampleRate_ = 44100.0;
  bool active_ = false;
  bool processing_ = false;

  // Modulation: offsets in plain units the host adds to what is heard, never
  // stored; used where events are applied: process, or flush (never both at once).
  std::vector<double> modulation_;

  // The block being handed over: the pieces' changes and transport.
  std::vector<contract::ParameterChange> changes_;
  contract::Transport transport_;
  bool hasTransport_ = false;
  uint32_t transportFrom_ = 0;  // the frame transport_ describes
  bool wasPlaying_ = false;

  // The editor's gestures on their way to the host's output events: one
  // writer (the UI thread), one reader (process or flush).
  struct Edit {
    uint16_t type;
    int32_t index;
    double value;
  };
  static constexpr uint32_t kEditSlots = 1024;
  Edit edits_[kEditSlots];
  std::atomic<uint32_t> editsWritten_{0}, editsRead_{0};
  void queueEdit(uint16_t type, int32_t index, double value);

  // The editor's tick on the host's timer-support (X11, where the host's loop
  // is the only one on its UI thread); Windows ticks on the toolkit's own timer.
  class HostTimer final : public gui::IdleTimer::HostLoop {
   public:
    explicit HostTimer(Plugin& plugin) : plugin_(plugin) {}
    bool startTimer(unsigned intervalMs, const gui::IdleTimer::Tick* tick) override;
    void stopTimer() override;
    void fire(clap::Id id) const {
      if (tick_ && id == id_) (*tick_)();
    }

   private:
    Plugin& plugin_;
    const gui::IdleTimer::Tick* tick_ = nullptr;
    clap::Id id_ = clap::kInvalidId;
  };

  std::unique_ptr<contract::InstanceLink> link_;
  std::unique_ptr<contract::Editor> editor_;
  HostTimer hostTimer_{*this};
  std::unique_ptr<gui::IdleTimer> idle_;
  bool open_ = false;
  int watchedFd_ = -1;  // the editor's connection, registered with the host's posix-fd-support
};

}  // namespace orbivane_clap
