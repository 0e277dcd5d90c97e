# Run by `cmake --install`: the .vstpreset files into the VST3 hosts' preset
# folder, per user as ~/.vst3/presets (cmake/install_per_user.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/install_per_user.cmake)
orbivane_install_folder(folder "${orbivane_vst3_presets_dir}" .vst3/presets)
file(INSTALL "${orbivane_presets}" DESTINATION "${folder}")
