# Run by `cmake --install` for each VST3 bundle on Linux (orbivane_binary: the
# built file; orbivane_contents: its folder inside the bundle; orbivane_vst3_dir:
# the folder under the prefix, or absolute). Where Linux hosts find it without
# configuration, as for the VST 2 module:
#   - a prefix of one's own: PREFIX/lib/vst3;
#   - CMake's default prefix as root: /usr/local/lib/vst3, in Ardour's default path;
#   - the same as anyone else: ~/.vst3 (cmake/install_per_user.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/install_per_user.cmake)
orbivane_install_folder(folder "${orbivane_vst3_dir}" .vst3)
orbivane_install_files("${folder}/${orbivane_contents}" "${orbivane_binary}")
