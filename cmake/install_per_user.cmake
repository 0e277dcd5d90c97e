# Run first by `cmake --install` on Linux. CMake's default prefix /usr/local
# is for root; anyone else installs for themselves: the VST 2 module into
# ~/.vst, where hosts look per user, and the rest under ~/.local (bin, man
# pages, documents), as XDG has it.
if(NOT DEFINED orbivane_per_user)
  set(orbivane_per_user FALSE)
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr/local" AND DEFINED ENV{HOME})
    execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT uid STREQUAL "0")
      set(orbivane_per_user TRUE)
      set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/.local")
    endif()
  endif()
endif()

# Where a plug-in form goes: DIR itself where it is absolute, else ~/USER_DIR
# for one installing as themselves, else DIR under the prefix.
function(orbivane_install_folder out dir user_dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  elseif(orbivane_per_user)
    set(${out} "$ENV{HOME}/${user_dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

# The files into FOLDER, the shared objects among them stripped where the
# install strips (orbivane_strip: the strip program).
function(orbivane_install_files folder)
  file(INSTALL ${ARGN} DESTINATION "${folder}" USE_SOURCE_PERMISSIONS)
  if(CMAKE_INSTALL_DO_STRIP AND orbivane_strip)
    foreach(file ${ARGN})
      if(file MATCHES "\\.(so|clap)$")
        get_filename_component(name "${file}" NAME)
        execute_process(COMMAND "${orbivane_strip}" "$ENV{DESTDIR}${folder}/${name}")
      endif()
    endforeach()
  endif()
endfunction()
