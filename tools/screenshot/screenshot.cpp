#include "screenshot.h"

#include <filesystem>

#include "gui/png_writer.h"
#include "gui/toolkit.h"
#include "orbivane_version.h"
#include "vst_host.h"

extern "C" AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback audioMaster);

namespace screenshot {

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() == 1 && args[0] == "--version") {
    out << "orbivane-screenshot " << kOrbivaneVersionString << "\n";
    return 0;
  }
  std::string problem;
  if (args.empty() || args[0].empty())
    problem = "no output file given (usage: orbivane-screenshot FILE.png)";
  else if (args[0].size() > 1 && args[0][0] == '-')
    problem = "unknown option '" + args[0] + "'";
  else if (args.size() > 1)
    problem = "unexpected argument '" + args[1] + "'";
  else if (std::filesystem::is_directory(args[0]))
    problem = "'" + args[0] + "' is a directory";
  if (!problem.empty()) {
    err << "orbivane-screenshot: " << problem << "\n";
    return 2;
  }
  std::string error;
  auto module = vsthost::Module::linked(VSTPluginMain, "orbivane");
  auto plugin = vsthost::Plugin::create(*module, vsthost::HostOptions(), &error);
  if (!plugin) {
    err << "orbivane-screenshot: " << error << "\n";
    return 1;
  }
  int parent = 0;  // the offscreen window has none
  plugin->openEditor(&parent);
  plugin->idleEditor();
  auto* editor = static_cast<AEffGUIEditor*>(static_cast<AudioEffect*>(plugin->effect()->object)->getEditor());
  const bool written = editor->getFrame() && gui::writePng(args[0], editor->getFrame()->pixels(), &error);
  plugin->closeEditor();
  if (!written) {
    err << "orbivane-screenshot: " << (error.empty() ? "the editor did not open" : error) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace screenshot
