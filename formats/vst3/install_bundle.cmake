# Run by `cmake --install` for each VST3 bundle on Linux (orbivane_binary: the
# built file; orbivane_contents: its folder inside the bundle; orbivane_vst3_dir:
# the folder under the prefix, or absolute). Where Linux hosts find it without
# configuration, as for the VST 2 module:
#   - a prefix of one's own: PREFIX/lib/vst3;
#   - CMake's default prefix as root: /usr/local/lib/vst3, in Ardour's default path;
#   - the same as anyone else: ~/.vst3 (cmake/install_per_user.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/install_per_user.cmake)
if(IS_ABSOLUTE "${orbivane_vst3_dir}")
  set(folder "${orbivane_vst3_dir}")
elseif(orbivane_per_user)
  set(folder "$ENV{HOME}/.vst3")
else()
  set(folder "${CMAKE_INSTALL_PREFIX}/${orbivane_vst3_dir}")
endif()
set(folder "${folder}/${orbivane_contents}")
file(INSTALL "${orbivane_binary}" DESTINATION "${folder}" USE_SOURCE_PERMISSIONS)
get_filename_component(name "${orbivane_binary}" NAME)
if(CMAKE_INSTALL_DO_STRIP AND orbivane_strip)
  execute_process(COMMAND "${orbivane_strip}" "$ENV{DESTDIR}${folder}/${name}")
endif()
