// orbivane-render: renders an audio file, or the built-in demo, through the plug-in.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "render.h"

int main(int argc, char** argv) {
  render::removePendingFilesOnSignal();
  const std::vector<std::string> args(argv + 1, argv + argc);
  return render::run(args, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
}
