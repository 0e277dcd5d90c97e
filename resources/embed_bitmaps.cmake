# Writes OUTPUT, a C++ source holding each file of BITMAPS (|-separated paths
# whose file names start with the resource ID) as a byte array, and the lookup
# by ID.
string(REPLACE "|" ";" BITMAPS "${BITMAPS}")
string(REPEAT "[0-9a-f]" 48 line)  # 24 bytes a line
set(arrays "")
set(rows "")
foreach(path ${BITMAPS})
  get_filename_component(name ${path} NAME)
  string(REGEX MATCH "^[0-9]+" id "${name}")
  if(NOT id)
    message(FATAL_ERROR "${path}: the file name does not start with a resource ID")
  endif()
  file(READ ${path} hex HEX)
  string(REGEX REPLACE "(${line})" "\\1\n" bytes "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
  string(APPEND arrays "const unsigned char kBitmap${id}[] = {\n${bytes}};\n\n")
  string(APPEND rows "    {${id}, kBitmap${id}, sizeof kBitmap${id}},\n")
endforeach()

file(WRITE ${OUTPUT}.part "// Generated from resources/bitmaps by embed_bitmaps.cmake.
#include \"gui/embedded_resources.h\"

namespace gui {
namespace {

${arrays}const EmbeddedResource kBitmaps[] = {
${rows}};

}  // namespace

const EmbeddedResource* findEmbeddedBitmap(int id) {
  for (const EmbeddedResource& bitmap : kBitmaps)
    if (bitmap.id == id) return &bitmap;
  return nullptr;
}

}  // namespace gui
")
file(RENAME ${OUTPUT}.part ${OUTPUT})
