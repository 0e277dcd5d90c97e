// orbivane-screenshot: the editor of a fresh instance, drawn offscreen and
// written as a PNG file.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace screenshot {

// args without the program name. 0 on success; otherwise one line on err and
// no file written. --version prints on out.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace screenshot
