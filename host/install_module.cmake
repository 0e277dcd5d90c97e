# Run by `cmake --install` for each VST 2 module on Linux (orbivane_module: the
# built file; orbivane_vst_dir: the folder under the prefix, or absolute).
# Where Linux hosts find it without configuration:
#   - a prefix of one's own (-DCMAKE_INSTALL_PREFIX, --prefix): PREFIX/lib/vst;
#   - CMake's default prefix as root: /usr/local/lib/vst, in Ardour's default path;
#   - the same as anyone else: ~/.vst (cmake/install_per_user.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/install_per_user.cmake)
if(IS_ABSOLUTE "${orbivane_vst_dir}")
  set(folder "${orbivane_vst_dir}")
elseif(orbivane_per_user)
  set(folder "$ENV{HOME}/.vst")
else()
  set(folder "${CMAKE_INSTALL_PREFIX}/${orbivane_vst_dir}")
endif()
file(INSTALL "${orbivane_module}" DESTINATION "${folder}" USE_SOURCE_PERMISSIONS)
get_filename_component(name "${orbivane_module}" NAME)
if(CMAKE_INSTALL_DO_STRIP AND orbivane_strip)
  execute_process(COMMAND "${orbivane_strip}" "$ENV{DESTDIR}${folder}/${name}")
endif()
