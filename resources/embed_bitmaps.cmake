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
#include \"gui/module_resources.h\"

namespace {

${arrays}const gui::EmbeddedResource kBitmaps[] = {
${rows}};

const gui::EmbeddedResource* findBitmap(int id) {
  for (const gui::EmbeddedResource& bitmap : kBitmaps)
    if (bitmap.id == id) return &bitmap;
  return nullptr;
}

// Linked into a module or program as an object, the table hands itself to
// the toolkit as that module starts (beside any other skin's).
const bool kRegistered = (gui::addEmbeddedBitmaps(&findBitmap), true);

}  // namespace
")
file(RENAME ${OUTPUT}.part ${OUTPUT})
