# Run by `cmake --install` for each VST 2 module on Linux (orbivane_module: the
# built file; orbivane_vst_dir: the folder under the prefix, or absolute).
# Where Linux hosts find it without configuration:
#   - a prefix of one's own (-DCMAKE_INSTALL_PREFIX, --prefix): PREFIX/lib/vst;
#   - CMake's default prefix as root: /usr/local/lib/vst, in Ardour's default path;
#   - the same as anyone else: ~/.vst (cmake/install_per_user.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/install_per_user.cmake)
orbivane_install_folder(folder "${orbivane_vst_dir}" .vst)
orbivane_install_files("${folder}" "${orbivane_module}")
