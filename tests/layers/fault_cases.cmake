# The checker against the clean fixture tree and against copies of it with one
# fault each: the clean tree passes, each fault fails with the line naming it.
# cmake -DCHECK=<check_layers.cmake> -DFIXTURE=<clean tree> -DWORK=<scratch folder> -P fault_cases.cmake
cmake_minimum_required(VERSION 3.20)
set(args -DVENDOR=acme -DVERSION=2.3.4)

function(run_check root out_code out_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -DLINKS=${root}/links.txt ${args} -P ${CHECK}
                  RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE text)
  set(${out_code} ${code} PARENT_SCOPE)
  set(${out_text} "${text}" PARENT_SCOPE)
endfunction()

set(failures 0)
run_check(${FIXTURE} code text)
if(NOT code EQUAL 0)
  message("clean tree: failed, but has no fault:\n${text}")
  math(EXPR failures "${failures} + 1")
endif()

# name | file to append to | text appended | what the checker must say (@S@ for a semicolon)
set(cases
    "vst3 includes vst2|formats/vst3/plugin.cpp|#include \"aeffect.h\"\n|formats/vst3/plugin.cpp includes another form's header formats/vst2/aeffect.h"
    "vst2 includes lv2's system header|formats/vst2/effect.cpp|#include <lv2/atom/atom.h>\n|formats/vst2/effect.cpp includes another form's header lv2/atom/atom.h"
    "lv2 includes a vst3 header by path|formats/lv2/dsp.cpp|#include \"formats/vst3/plugin.h\"\n|formats/lv2/dsp.cpp includes another form's header formats/vst3/plugin.h"
    "contract links the toolkit through a helper|links.txt|orbivane_meter|engine/meter|orbivane_gui\norbivane_contract2|contract|orbivane_meter\n|DSP library orbivane_contract2 links orbivane_gui (platform/gui) through orbivane_meter"
    "edition DSP links an editor|links.txt|orbivane_plus_dsp|edition/plus|$<LINK_ONLY:orbivane_editor>\n|DSP library orbivane_plus_dsp links orbivane_editor (editor) through orbivane_plus_dsp"
    "vendor in a second source|formats/vst3/plugin.cpp|const char* vendor = \"acme\"@S@\n|the vendor string \"acme\" is written in 2 sources"
    "version number in a second source|formats/vst2/effect.cpp|constexpr int kVendorVersion = 2304@S@\n|the version is written in 2 sources"
    "version string in a resource script|formats/vst2/module.rc|VALUE \"FileVersion\", \"2.3.4\"\n|the version is written in 2 sources")
foreach(c ${cases})
  string(REPLACE "|" ";" f "${c}")
  list(GET f 0 name)
  list(GET f 1 file)
  list(LENGTH f n)
  math(EXPR last "${n} - 1")
  list(GET f ${last} expect)
  # The appended text is every field between the file and the expectation.
  list(SUBLIST f 2 -1 rest)
  list(REMOVE_AT rest -1)
  list(JOIN rest "|" add)
  string(REPLACE "\\n" "\n" add "${add}")
  string(REPLACE "@S@" ";" add "${add}")
  string(MAKE_C_IDENTIFIER "${name}" dir)
  file(REMOVE_RECURSE ${WORK}/${dir})
  file(COPY ${FIXTURE}/ DESTINATION ${WORK}/${dir})
  file(APPEND ${WORK}/${dir}/${file} "${add}")
  run_check(${WORK}/${dir} code text)
  string(FIND "${text}" "${expect}" at)
  if(code EQUAL 0 OR at EQUAL -1)
    message("${name}: not caught as \"${expect}\":\n${text}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} of the checker's cases wrong")
endif()
message("the checker passes the clean tree and catches every fault")
