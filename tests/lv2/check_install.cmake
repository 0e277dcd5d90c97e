# Installs the bundles alone (SCRIPT, their directory's install script) the
# three ways a user does, into folders under SCRATCH, and checks they land whole
# where LV2 hosts look: PREFIX/lib/lv2 with a prefix of one's own;
# /usr/local/lib/lv2 (under DESTDIR here) with the default prefix as root;
# ~/.lv2 with the default prefix as anyone else.
set(files orbivane-plus.lv2/manifest.ttl orbivane-plus.lv2/orbivane-plus.ttl orbivane-plus.lv2/orbivane-plus_dsp.so
          orbivane-plus.lv2/orbivane-plus_ui.so orbivane-plus.lv2/orbivane-plus_ui.ttl
          orbivane.lv2/manifest.ttl orbivane.lv2/orbivane.ttl orbivane.lv2/orbivane_dsp.so orbivane.lv2/orbivane_ui.so
          orbivane.lv2/orbivane_ui.ttl)

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")

function(expect_bundle dir what)
  file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE "${dir}" "${dir}/*")
  list(SORT found)
  set(expected ${files})
  list(TRANSFORM expected PREPEND "${ARGN}")
  if(NOT found STREQUAL expected)
    message(SEND_ERROR "${what}: found '${found}' below ${dir}, wanted '${expected}'")
  endif()
endfunction()

function(install_run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(SEND_ERROR "${what}: install failed (${status}): ${out}${err}")
  endif()
endfunction()

install_run("prefix" ${CMAKE_COMMAND} -DCMAKE_INSTALL_PREFIX=${SCRATCH}/prefix -P ${SCRIPT})
expect_bundle("${SCRATCH}/prefix" "prefix" "lib/lv2/")

execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(uid STREQUAL "0")
  install_run("root" ${CMAKE_COMMAND} -E env DESTDIR=${SCRATCH}/root HOME=${SCRATCH}/roothome
              ${CMAKE_COMMAND} -P ${SCRIPT})
  expect_bundle("${SCRATCH}/root" "root" "usr/local/lib/lv2/")
  file(MAKE_DIRECTORY "${SCRATCH}/home")
  file(CHMOD "${SCRATCH}" "${SCRATCH}/home" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
       GROUP_EXECUTE WORLD_READ WORLD_WRITE WORLD_EXECUTE)
  install_run("user" setpriv --reuid=65534 --regid=65534 --clear-groups
              ${CMAKE_COMMAND} -E env HOME=${SCRATCH}/home ${CMAKE_COMMAND} -P ${SCRIPT})
else()
  install_run("user" ${CMAKE_COMMAND} -E env HOME=${SCRATCH}/home ${CMAKE_COMMAND} -P ${SCRIPT})
endif()
expect_bundle("${SCRATCH}/home" "user" ".lv2/")
file(REMOVE_RECURSE "${SCRATCH}")
