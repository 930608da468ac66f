# Installing the project's programs. Each program on the PATH comes with its
# manual page, resources/<program>.1; adding a program is one call in its
# folder's CMakeLists.txt:
#
#   vorlix_install_program(<target> [BESIDE <file>...])
#
# A program that finds files beside its own executable (BESIDE) goes with
# them into a folder of its own under libexec, and the PATH gets a link to it;
# the program resolves the link through its own full path. Any other program
# goes straight into bin.

include(GNUInstallDirs)

function(vorlix_install_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "BESIDE")
  if(arg_BESIDE)
    set(folder ${CMAKE_INSTALL_LIBEXECDIR}/${target})
    install(TARGETS ${target} RUNTIME DESTINATION ${folder})
    install(FILES ${arg_BESIDE} DESTINATION ${folder})
    file(RELATIVE_PATH link_target /${CMAKE_INSTALL_BINDIR} /${folder}/${target})
    install(CODE "
      set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
      file(MAKE_DIRECTORY \"\${bin}\")
      file(CREATE_LINK \"${link_target}\" \"\${bin}/${target}\" SYMBOLIC)
    ")
  else()
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
  vorlix_install_manual_page(${target})
endfunction()

# Installs resources/<name>.1, with @PROJECT_VERSION@ filled in, compressed as
# Debian keeps manual pages.
function(vorlix_install_manual_page name)
  set(page ${PROJECT_SOURCE_DIR}/resources/${name}.1)
  if(NOT EXISTS ${page})
    message(FATAL_ERROR "${name} is installed on the PATH but has no manual page ${page}")
  endif()
  set(filled ${PROJECT_BINARY_DIR}/man/${name}.1)
  configure_file(${page} ${filled} @ONLY)
  set(packed ${filled}.gz)
  add_custom_command(
    OUTPUT ${packed}
    COMMAND gzip -9nkf ${filled}
    DEPENDS ${filled}
    VERBATIM)
  add_custom_target(${name}_manual_page ALL DEPENDS ${packed})
  install(FILES ${packed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
