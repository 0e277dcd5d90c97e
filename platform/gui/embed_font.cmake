# Writes OUTPUT, a C++ source holding the font file INPUT as the byte array
# gui::embedded::kFontData and its length gui::embedded::kFontSize.
string(REPEAT "[0-9a-f]" 48 line)  # 24 bytes a line
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "(${line})" "\\1\n" bytes "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
get_filename_component(name ${INPUT} NAME)
file(WRITE ${OUTPUT}.part "// Generated from ${name} by embed_font.cmake.
#include <cstddef>

namespace gui {
namespace embedded {

extern const unsigned char kFontData[];
extern const size_t kFontSize;

const unsigned char kFontData[] = {
${bytes}};
const size_t kFontSize = sizeof kFontData;

}  // namespace embedded
}  // namespace gui
")
file(RENAME ${OUTPUT}.part ${OUTPUT})
