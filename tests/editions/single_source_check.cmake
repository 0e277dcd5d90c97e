# Fails when the vendor or the release number is written anywhere but at its
# one source: the vendor in version/CMakeLists.txt (ORBIVANE_VENDOR), the
# number in the project() line, both read by C++ through contract/contract.cpp
# alone and by the resource script through the generated header. Scans the
# sources below ROOT (C, C++, resource, CMake and shell files), tests/ and
# build folders left out.
#   cmake -DROOT=<tree> -P single_source_check.cmake
if(NOT ROOT)
  message(FATAL_ERROR "ROOT not given")
endif()
file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/*.cpp" "${ROOT}/*.h" "${ROOT}/*.rc" "${ROOT}/*.in"
     "${ROOT}/*.cmake" "${ROOT}/*CMakeLists.txt" "${ROOT}/*.sh")
set(failures 0)
foreach(f ${files})
  if(f MATCHES "^(tests|build[^/]*|\\.git)/")
    continue()
  endif()
  file(READ "${ROOT}/${f}" text)
  # The vendor as a value of its own: a string of it alone, a folder named by it.
  if(text MATCHES "\"harvelt\"|[/\\\\]harvelt[/\\\\]")
    message(SEND_ERROR "${f}: the vendor written again (read contract::kVendor)")
    math(EXPR failures "${failures} + 1")
  endif()
  if(NOT f MATCHES "^(contract/contract\\.cpp|version/.*|resources/[^/]*\\.rc)$" AND
     text MATCHES "kOrbivaneVersion|ORBIVANE_VERSION_(MAJOR|MINOR|PATCH|STRING)|kVendorVersion")
    message(SEND_ERROR "${f}: the release number read or written again (read contract::kVersion)")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} file(s) repeat the vendor or the version")
endif()
