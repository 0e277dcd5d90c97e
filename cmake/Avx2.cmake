# orbivane_avx2_sources(FMA|NO_FMA source...): compile these sources for AVX2,
# with or without fused multiply-adds (a kernel that must round as its SSE2
# twin does says NO_FMA). The caller picks them at run time.
function(orbivane_avx2_sources fma)
  if(fma STREQUAL "FMA")
    set(options -mavx2 -mfma)
  elseif(fma STREQUAL "NO_FMA")
    set(options -mavx2 -mno-fma)
  else()
    message(FATAL_ERROR "orbivane_avx2_sources: FMA or NO_FMA first, not '${fma}'")
  endif()
  if(WIN32)
    # 64-bit Windows keeps the stack 16-byte aligned, short of what AVX spills assume.
    list(APPEND options -Wa,-muse-unaligned-vector-move)
  endif()
  set_property(SOURCE ${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} APPEND PROPERTY COMPILE_OPTIONS ${options})
endfunction()
