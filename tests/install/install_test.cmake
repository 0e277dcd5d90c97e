cmake_minimum_required(VERSION 3.16)

# Installs the modules alone (SCRIPT, their directory's install script: the
# classic module and, from its subdirectory, the Plus one) into
# folders under SCRATCH the three ways a user does, and checks where it lands:
# with a prefix of one's own, PREFIX/lib/vst; with the default prefix as root,
# /usr/local/lib/vst (under DESTDIR here), a folder of Ardour 7's default VST 2
# path; with the default prefix as anyone else, ~/.vst. With FOLDER vst3 and
# FILES the bundles' binaries, the same for the VST3 bundles in lib/vst3 and ~/.vst3;
# with FOLDER lv2 and FILES the bundles' files, for the LV2 bundles in lib/lv2 and ~/.lv2;
# with FOLDER clap and FILES the module, for the CLAP module in lib/clap and ~/.clap.
if(NOT DEFINED FOLDER)
  set(FOLDER vst)
  set(FILES orbivane-plus.so orbivane.so)
endif()

if(FOLDER STREQUAL "lv2")
  # The LV2 path hosts use when none is set (~/.lv2 besides).
  set(ardour_default_path /usr/local/lib/lv2 /usr/lib/lv2)
elseif(FOLDER STREQUAL "clap")
  # CLAP hosts scan ~/.clap and /usr/lib/clap (the package's); /usr/local/lib/clap,
  # the default prefix's, only through CLAP_PATH (README).
  set(ardour_default_path /usr/lib/clap)
  set(root_needs_path TRUE)
elseif(FOLDER STREQUAL "vst3")
  # Ardour 7.3's VST3 folders besides ~/.vst3.
  set(ardour_default_path /usr/local/lib/vst3 /usr/lib/vst3)
else()
  # Ardour 7.3's default Linux VST 2 path, as its own configuration reports it
  # (ardour7-lua: ARDOUR.config():get_plugin_path_lxvst()).
  set(ardour_default_path
      /usr/local/lib64/lxvst /usr/local/lib/lxvst /usr/lib64/lxvst /usr/lib/lxvst /usr/local/lib64/linux_vst
      /usr/local/lib/linux_vst /usr/lib64/linux_vst /usr/lib/linux_vst /usr/lib/vst /usr/local/lib/vst)
endif()

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
set(failures 0)

# expect_only(DIR FILES): FILES (relative to DIR, sorted) are the only files below DIR.
function(expect_only dir file what)
  file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE "${dir}" "${dir}/*")
  list(SORT found)
  if(NOT found STREQUAL file)
    message(SEND_ERROR "${what}: found '${found}' below ${dir}, wanted only '${file}'")
  endif()
endfunction()

function(install_run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(SEND_ERROR "${what}: install failed (${status}): ${out}${err}")
  endif()
endfunction()

# A prefix of one's own.
install_run("prefix" ${CMAKE_COMMAND} -DCMAKE_INSTALL_PREFIX=${SCRATCH}/prefix -P ${SCRIPT})
list(TRANSFORM FILES PREPEND "lib/${FOLDER}/" OUTPUT_VARIABLE wanted)
expect_only("${SCRATCH}/prefix" "${wanted}" "prefix")

execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(uid STREQUAL "0")
  # System-wide as root, into DESTDIR so the real /usr/local stays untouched.
  install_run("root" ${CMAKE_COMMAND} -E env DESTDIR=${SCRATCH}/root HOME=${SCRATCH}/roothome
              ${CMAKE_COMMAND} -P ${SCRIPT})
  list(TRANSFORM FILES PREPEND "usr/local/lib/${FOLDER}/" OUTPUT_VARIABLE wanted)
  expect_only("${SCRATCH}/root" "${wanted}" "root")
  if(NOT root_needs_path AND NOT "/usr/local/lib/${FOLDER}" IN_LIST ardour_default_path)
    message(SEND_ERROR "root: /usr/local/lib/${FOLDER} is not in Ardour's default path")
  endif()
  if(EXISTS "${SCRATCH}/roothome")
    message(SEND_ERROR "root: something went into HOME")
  endif()
  # Per user: as nobody, with a home of its own.
  file(MAKE_DIRECTORY "${SCRATCH}/home")
  file(CHMOD "${SCRATCH}" "${SCRATCH}/home" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
       GROUP_EXECUTE WORLD_READ WORLD_WRITE WORLD_EXECUTE)
  install_run("user" setpriv --reuid=65534 --regid=65534 --clear-groups
              ${CMAKE_COMMAND} -E env HOME=${SCRATCH}/home ${CMAKE_COMMAND} -P ${SCRIPT})
else()
  install_run("user" ${CMAKE_COMMAND} -E env HOME=${SCRATCH}/home ${CMAKE_COMMAND} -P ${SCRIPT})
endif()
list(TRANSFORM FILES PREPEND ".${FOLDER}/" OUTPUT_VARIABLE wanted)
expect_only("${SCRATCH}/home" "${wanted}" "user")
file(REMOVE_RECURSE "${SCRATCH}")
