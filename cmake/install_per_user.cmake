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
