// orbivane-screenshot: the editor of an instance, at the program and
// parameter values asked for, drawn offscreen and written as a PNG file.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace screenshot {

std::string usage();

// args without the program name. 0 on success (--help and --version print on out);
// otherwise one line on err and no file written.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace screenshot
