# Where `cmake --install` puts each form, the tools and the documents; the
# Debian package and the Windows archives are made from exactly this.
include(GNUInstallDirs)

if(WIN32)
  # The archive's layout: one folder per form, which the user copies into the
  # folder the host scans (README.txt beside them says where).
  set(ORBIVANE_VST_DIR "VST2" CACHE PATH "Where the VST 2 modules are installed")
  set(ORBIVANE_VST3_DIR "VST3" CACHE PATH "Where the VST3 bundles are installed")
  set(ORBIVANE_LV2_DIR "LV2" CACHE PATH "Where the LV2 bundles are installed")
  set(ORBIVANE_CLAP_DIR "CLAP" CACHE PATH "Where the CLAP module is installed")
  set(ORBIVANE_DOC_DIR "." CACHE PATH "Where the licences and the read-me are installed")
else()
  # Hosts scan ~/.vst, ~/.vst3 and ~/.lv2; with a prefix of one's own (the
  # package's is /usr) the forms go to PREFIX/lib/vst, lib/vst3 and lib/lv2,
  # never to the multiarch library folder, which no host scans.
  # The VST 2 folder under the prefix; for CMake's default prefix the install
  # itself chooses (cmake/install_per_user.cmake): /usr/local/lib/vst as root,
  # which Ardour's default path holds, ~/.vst for anyone else. A cache from
  # before, holding ~/.vst, is brought up to date.
  if(ORBIVANE_VST_DIR STREQUAL "$ENV{HOME}/.vst")
    unset(ORBIVANE_VST_DIR CACHE)
  endif()
  set(ORBIVANE_VST_DIR "lib/vst" CACHE PATH "Where the VST 2 modules are installed, under the prefix")
  # The same for the VST3 folder: /usr/local/lib/vst3 as root, ~/.vst3 for anyone else.
  if(ORBIVANE_VST3_DIR STREQUAL "$ENV{HOME}/.vst3")
    unset(ORBIVANE_VST3_DIR CACHE)
  endif()
  set(ORBIVANE_VST3_DIR "lib/vst3" CACHE PATH "Where the VST3 bundles are installed, under the prefix")
  # The LV2 folder likewise: /usr/local/lib/lv2 as root, ~/.lv2 for anyone else.
  if(ORBIVANE_LV2_DIR STREQUAL "$ENV{HOME}/.lv2")
    unset(ORBIVANE_LV2_DIR CACHE)
  endif()
  set(ORBIVANE_LV2_DIR "lib/lv2" CACHE PATH "Where the LV2 bundles are installed, under the prefix")
  # The CLAP module likewise: /usr/local/lib/clap as root, ~/.clap for anyone else.
  set(ORBIVANE_CLAP_DIR "lib/clap" CACHE PATH "Where the CLAP module is installed, under the prefix")
  set(ORBIVANE_DOC_DIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/orbivane" CACHE PATH
      "Where the copyright file and the changelog are installed")
endif()
