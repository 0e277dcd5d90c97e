# Run by `cmake --install` for each LV2 bundle (orbivane_bundle: the bundle's
# folder name; orbivane_files: its built files; orbivane_lv2_dir: the folder
# under the prefix, or absolute). Where LV2 hosts look without configuration,
# as the VST 2 module goes (host/install_module.cmake):
#   - a prefix of one's own: PREFIX/lib/lv2;
#   - CMake's default prefix as root: /usr/local/lib/lv2;
#   - the same as anyone else: ~/.lv2.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/install_per_user.cmake)
orbivane_install_folder(folder "${orbivane_lv2_dir}" .lv2)
orbivane_install_files("${folder}/${orbivane_bundle}" ${orbivane_files})
