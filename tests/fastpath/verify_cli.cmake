# orbivane-fastpath-verify with a person's mistakes: each gets exit code 2 and
# one line naming the problem; a short correct run of every waveform mix
# exits 0 with no frame differing, and the shapes keep to their proved bounds.
# Called with -DTOOL=<path>.
set(cases
  "--frames 0|--frames wants a whole number of at least 1, not '0'"
  "--frames 1.5|--frames wants a whole number of at least 1, not '1.5'"
  "--threads many|--threads wants a whole number of at least 1, not 'many'"
  "--isa neon|--isa is sse2 or avx2, not 'neon'"
  "--scenario sometimes|unknown scenario 'sometimes'"
  "--waveforms square|unknown waveform mix 'square'"
  "--frames|'--frames' needs a value"
  "--fast 1|'--fast' is not an option"
  "extra|'extra' is not an option")
foreach(case IN LISTS cases)
  string(FIND "${case}" "|" bar)
  string(SUBSTRING "${case}" 0 ${bar} arguments)
  math(EXPR bar "${bar} + 1")
  string(SUBSTRING "${case}" ${bar} -1 expected)
  separate_arguments(arguments)
  execute_process(COMMAND ${TOOL} ${arguments} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 2 OR NOT err STREQUAL "orbivane-fastpath-verify: ${expected}\n" OR NOT out STREQUAL "")
    message(FATAL_ERROR "${arguments}: exit ${code}, error '${err}', output '${out}'")
  endif()
endforeach()
execute_process(COMMAND ${TOOL} --frames 20000 --threads 2 RESULT_VARIABLE code OUTPUT_VARIABLE out)
foreach(mix sine rectangle triangle exponential "rect\\+tri\\+exp" "sine\\+tri\\+exp" any)
  if(NOT out MATCHES "sse2, ${mix}: 20000 frames, 0 differing")
    message(FATAL_ERROR "short run, ${mix}: exit ${code}, output '${out}'")
  endif()
endforeach()
if(NOT code EQUAL 0 OR out MATCHES "[1-9][0-9]* differing")
  message(FATAL_ERROR "short run: exit ${code}, output '${out}'")
endif()
execute_process(COMMAND ${TOOL} --shape-error --angles 200000 --threads 2 RESULT_VARIABLE code OUTPUT_VARIABLE out)
if(NOT code EQUAL 0 OR NOT out MATCHES "exponential: worst [0-9.e-]+, proved bound")
  message(FATAL_ERROR "shape errors: exit ${code}, output '${out}'")
endif()
