# Run by `cmake --install` for each LV2 bundle (orbivane_bundle: the bundle's
# folder name; orbivane_files: its built files; orbivane_lv2_dir: the folder
# under the prefix, or absolute). Where LV2 hosts look without configuration,
# as the VST 2 module goes (host/install_module.cmake):
#   - a prefix of one's own: PREFIX/lib/lv2;
#   - CMake's default prefix as root: /usr/local/lib/lv2;
#   - the same as anyone else: ~/.lv2.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/install_per_user.cmake)
if(IS_ABSOLUTE "${orbivane_lv2_dir}")
  set(folder "${orbivane_lv2_dir}/${orbivane_bundle}")
elseif(orbivane_per_user)
  set(folder "$ENV{HOME}/.lv2/${orbivane_bundle}")
else()
  set(folder "${CMAKE_INSTALL_PREFIX}/${orbivane_lv2_dir}/${orbivane_bundle}")
endif()
file(INSTALL ${orbivane_files} DESTINATION "${folder}" USE_SOURCE_PERMISSIONS)
if(CMAKE_INSTALL_DO_STRIP AND orbivane_strip)
  foreach(file ${orbivane_files})
    if(file MATCHES "\\.so$")
      get_filename_component(name "${file}" NAME)
      execute_process(COMMAND "${orbivane_strip}" "$ENV{DESTDIR}${folder}/${name}")
    endif()
  endforeach()
endif()
