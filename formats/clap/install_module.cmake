# Run by `cmake --install` for the CLAP module on Linux (orbivane_module: the
# built file; orbivane_clap_dir: the folder under the prefix, or absolute).
# Where Linux hosts find it without configuration:
#   - a prefix of one's own: PREFIX/lib/clap (/usr/lib/clap for the package);
#   - CMake's default prefix as root: /usr/local/lib/clap;
#   - the same as anyone else: ~/.clap (cmake/install_per_user.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/install_per_user.cmake)
orbivane_install_folder(folder "${orbivane_clap_dir}" .clap)
orbivane_install_files("${folder}" "${orbivane_module}")
