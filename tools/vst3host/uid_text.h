// The text form hosts print a class or interface id in: on Windows the GUID
// fields (little-endian Data1, Data2, Data3) and then the last eight bytes, on
// other systems the sixteen bytes in order; both in upper-case hex.
#pragma once

#include <cstdio>
#include <string>

inline std::string uidText(const char* id) {
  const unsigned char* b = reinterpret_cast<const unsigned char*>(id);
  char text[33];
#ifdef _WIN32
  const unsigned long data1 = b[0] | b[1] << 8 | b[2] << 16 | static_cast<unsigned long>(b[3]) << 24;
  const unsigned data2 = b[4] | b[5] << 8, data3 = b[6] | b[7] << 8;
  std::snprintf(text, sizeof text, "%08lX%04X%04X%02X%02X%02X%02X%02X%02X%02X%02X", data1, data2, data3, b[8], b[9],
                b[10], b[11], b[12], b[13], b[14], b[15]);
#else
  for (int i = 0; i < 16; ++i) std::snprintf(text + 2 * i, 3, "%02X", b[i]);
#endif
  return text;
}
