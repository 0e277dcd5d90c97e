// The plug-in module built beside the benchmark, loaded once for every run;
// without it the benchmark ends at once, naming the reason.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "vst_host.h"

inline const vsthost::Module& builtModule(const char* benchmarkName) {
  static std::unique_ptr<vsthost::Module> loaded = [benchmarkName] {
    std::string error;
    auto m = vsthost::Module::load(vsthost::defaultModulePath(), &error);
    if (!m) {
      std::fprintf(stderr, "%s: %s\n", benchmarkName, error.c_str());
      std::exit(1);
    }
    return m;
  }();
  return *loaded;
}
