// The .vstpreset file hosts write for a user preset and read from their
// preset folders. Little-endian, as the x86 hosts here write it:
//    0  4  'V' 'S' 'T' '3'
//    4  4  int32 version, 1
//    8 32  the class id in its text form (uid_text.h), ASCII
//   40  8  int64 offset of the chunk list
//   48     the chunks: the component's state ('Comp'), the controller's ('Cont')
//   then the list: 'L' 'i' 's' 't', int32 count, per chunk its four-character
//   id, int64 offset and int64 size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vst3host {

struct VstPreset {
  std::string classId;  // 32 upper-case hex digits
  std::vector<uint8_t> component, controller;
};

std::vector<uint8_t> vstPresetBytes(const VstPreset& preset);
// False for anything but a file of that layout whose chunks lie within it.
bool readVstPreset(const std::vector<uint8_t>& bytes, VstPreset* preset);

}  // namespace vst3host
