# Fails when the vendor or the release number is written anywhere but at its
# one source: the vendor in version/CMakeLists.txt (ORBIVANE_VENDOR), the
# number in the project() line, both read by C++ through contract/contract.cpp
# alone and by the resource script through the generated header. Scans the
# sources below ROOT (C, C++, resource, CMake and shell files), tests/ and
# build folders left out.
#   cmake -DROOT=<tree> -P single_source_check.cmake
cmake_minimum_required(VERSION 3.20)  # globs do not follow links
if(NOT ROOT)
  message(FATAL_ERROR "ROOT not given")
endif()
# Folder by folder below ROOT, so that build trees (a wine prefix links to /) are never walked.
file(GLOB tops RELATIVE "${ROOT}" "${ROOT}/*")
set(files "")
foreach(top ${tops})
  if(top MATCHES "^(tests|build.*|\\..*)$")
    continue()
  endif()
  if(IS_DIRECTORY "${ROOT}/${top}")
    file(GLOB_RECURSE found RELATIVE "${ROOT}" "${ROOT}/${top}/*.cpp" "${ROOT}/${top}/*.h" "${ROOT}/${top}/*.rc"
         "${ROOT}/${top}/*.in" "${ROOT}/${top}/*.cmake" "${ROOT}/${top}/*CMakeLists.txt" "${ROOT}/${top}/*.sh")
    list(APPEND files ${found})
  elseif(top MATCHES "(\\.(cpp|h|rc|in|cmake|sh)|CMakeLists\\.txt)$")
    list(APPEND files ${top})
  endif()
endforeach()
set(failures 0)
foreach(f ${files})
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
