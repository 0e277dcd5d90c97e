# Writes OUT, a header with each chunk fixture as a byte array:
# cmake -DOUT=header -DBANK=file -DPROGRAM=file -DBANK1=file -DPROGRAM1=file -P embed_fixtures.cmake
function(bytes_of file name result)
  file(READ ${file} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
  set(${result} "const uint8_t ${name}[] = {${hex}};\n" PARENT_SCOPE)
endfunction()
bytes_of(${BANK} kBankFixture bank)
bytes_of(${PROGRAM} kProgramFixture program)
bytes_of(${BANK1} kBankFixture1 bank1)
bytes_of(${PROGRAM1} kProgramFixture1 program1)
file(WRITE ${OUT}.tmp "// Generated from tests/plus/fixtures: chunks saved by the Linux module.\n#pragma once\n#include <cstdint>\n${bank}${program}${bank1}${program1}")
file(RENAME ${OUT}.tmp ${OUT})
