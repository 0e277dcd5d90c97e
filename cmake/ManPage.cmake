# orbivane_add_man_page(TOOL "what it does"): a section 1 page that help2man
# makes from the built tool's --help and --version, installed gzipped as
# Debian wants it. Skipped where the tool cannot run here.
find_program(ORBIVANE_HELP2MAN help2man DOC "help2man, for the tools' man pages (Debian package help2man)")

function(orbivane_add_man_page tool description)
  if(NOT ORBIVANE_HELP2MAN OR CMAKE_CROSSCOMPILING OR ORBIVANE_SANITIZE)
    return()
  endif()
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${tool}.1)
  add_custom_command(OUTPUT ${page}.gz
                     COMMAND ${ORBIVANE_HELP2MAN} --no-info --name=${description} --output=${page} $<TARGET_FILE:${tool}>
                     COMMAND sed -i -f ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/man_synopsis.sed ${page}
                     COMMAND gzip -9nf ${page}
                     DEPENDS ${tool} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/man_synopsis.sed COMMENT "Writing the man page of ${tool}" VERBATIM)
  add_custom_target(${tool}-man-page ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
