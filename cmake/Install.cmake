# Installation and the Debian package.
#
# The program looks for its manual beside its own file (its real path, with symbolic links
# resolved), so the program, Trevalon.chm and a link to the manual's pages, Trevalon-help, share
# a private folder, <prefix>/lib/trevalon, and <prefix>/bin/trevalon is a relative symbolic link
# to the program.
#
# Two packages come of it: trevalon, for the students, and trevalon-teacher, the answers to the
# lab variants. The answers are their own component, which a plain `cmake --install` leaves out.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME trevalon)

set(TREVALON_PKGDIR "lib/trevalon" CACHE STRING
    "Folder of the program and its manual, relative to the install prefix")
set(TREVALON_MAINTAINER "Trevalon developers <trevalon@trevalon.org>" CACHE STRING
    "Maintainer of the Debian package, as \"Name <address>\"")
set(TREVALON_WEB_PAGE "" CACHE FILEPATH
    "The web page (build-web/Trevalon.html) to install beside the manual; empty: none")

if(TARGET Trevalon)
  # Links are made once at configure time; file(INSTALL) copies them as links.
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-links)
  function(trevalon_install_link name folder target)
    file(RELATIVE_PATH relative /${folder} /${target})
    file(CREATE_LINK ${relative} ${CMAKE_BINARY_DIR}/install-links/${name} SYMBOLIC)
    install(FILES ${CMAKE_BINARY_DIR}/install-links/${name} DESTINATION ${folder})
  endfunction()

  install(TARGETS Trevalon RUNTIME DESTINATION ${TREVALON_PKGDIR})
  trevalon_install_link(trevalon ${CMAKE_INSTALL_BINDIR} ${TREVALON_PKGDIR}/Trevalon)
  if(TREVALON_MANUAL)
    install(FILES ${TREVALON_CHM} DESTINATION ${TREVALON_PKGDIR})
    # The same manual as UTF-8 pages, which the help key opens in a web browser on a desktop
    # without a CHM viewer. They lie where the desktop keeps the programs' help, and the
    # program finds them through a link beside it; the CHM compiler's project files stay out.
    set(help_pages ${CMAKE_INSTALL_DATADIR}/help/ru/trevalon)
    install(DIRECTORY ${TREVALON_HELP_UTF8_DIR}/ DESTINATION ${help_pages}
            PATTERN "*.hh[ckp]" EXCLUDE)
    trevalon_install_link(Trevalon-help ${TREVALON_PKGDIR} ${help_pages})
  endif()
  # The web page, built apart with emcmake, for the bench without the program.
  if(TREVALON_WEB_PAGE)
    install(FILES ${TREVALON_WEB_PAGE} DESTINATION ${TREVALON_PKGDIR})
    # lintian takes any web page for documentation; its overrides say why this one is not.
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
            DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME trevalon)
  endif()
endif()

install(FILES ${TREVALON_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TREVALON_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Named one by one, so an icon left in the build folder under an older name is not installed.
foreach(size IN LISTS TREVALON_ICON_SIZES)
  install(FILES ${TREVALON_ICON_THEME}/${size}x${size}/apps/${TREVALON_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The manual pages and the changelog go compressed, without a name or a time stamp in the
# gzip header, where Debian looks for them.
if(UNIX)
  find_program(GZIP gzip REQUIRED)
  set(packaging ${PROJECT_SOURCE_DIR}/packaging)
  set(packaging_out ${CMAKE_BINARY_DIR}/packaging)
  # Debian names the documentation folder after the package, not the project.
  set(docs ${CMAKE_INSTALL_DATADIR}/doc/trevalon)
  set(compressed)
  foreach(pair "trevalon.1;${CMAKE_INSTALL_MANDIR}/man1" "trevalon.ru.1;${CMAKE_INSTALL_MANDIR}/ru/man1"
               "changelog;${docs}")
    list(GET pair 0 source)
    list(GET pair 1 destination)
    string(REGEX REPLACE "\\.ru\\.1$" ".1" name ${source})
    set(copy ${packaging_out}/${destination}/${name})
    add_custom_command(OUTPUT ${copy}.gz
      COMMAND ${CMAKE_COMMAND} -E copy ${packaging}/${source} ${copy}
      COMMAND ${GZIP} -9nf ${copy}
      DEPENDS ${packaging}/${source}
      VERBATIM)
    list(APPEND compressed ${copy}.gz)
    install(FILES ${copy}.gz DESTINATION ${destination})
  endforeach()
  add_custom_target(packaging_docs ALL DEPENDS ${compressed})
  install(FILES ${packaging}/copyright DESTINATION ${docs})
  if(TREVALON_MANUAL)
    # The teacher's package: the one HTML file, with the documents Debian asks of any package.
    set(teacher_docs ${CMAKE_INSTALL_DATADIR}/doc/trevalon-teacher)
    install(FILES ${TREVALON_TEACHER_BOOKLET} ${packaging}/copyright
            ${packaging_out}/${docs}/changelog.gz
            DESTINATION ${teacher_docs} COMPONENT teacher EXCLUDE_FROM_ALL)
  endif()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trevalon)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL trevalon)
set(CPACK_DEBIAN_TREVALON_PACKAGE_NAME trevalon)
if(TREVALON_MANUAL AND UNIX)
  list(APPEND CPACK_COMPONENTS_ALL teacher)
  set(CPACK_DEBIAN_TEACHER_PACKAGE_NAME trevalon-teacher)
  set(CPACK_DEBIAN_TEACHER_PACKAGE_ARCHITECTURE all)
  set(CPACK_DEBIAN_TEACHER_PACKAGE_SHLIBDEPS OFF)
  set(CPACK_DEBIAN_TEACHER_PACKAGE_RECOMMENDS "trevalon")
  # CPack gives every package the same first line; the script after it puts this one in.
  set(CPACK_TREVALON_TEACHER_SUMMARY "answers to the Trevalon lab variants, for the teacher")
  set(CPACK_COMPONENT_TEACHER_DESCRIPTION
      "One HTML page for a browser or for print: the answers to every lab variant of
the Trevalon manual, the filled worksheets and summary table, model answers to
the control questions and marking criteria. It is kept apart from the
students' manual. The text is in Russian.")
endif()
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TREVALON_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "laboratory bench emulator for studying error-correcting codes")
# Lines of at most 80 characters, as dpkg shows them.
set(CPACK_PACKAGE_DESCRIPTION
    "Trevalon shows the front panel of a laboratory bench for a course on the
theory of information transmission: seven codes (parity check, repetition,
correlation, constant weight, Hamming (7, 4)) and three experiments (encoding,
Hamming distance, error syndrome). The interface and the manual are in Russian.")
set(CPACK_COMPONENT_TREVALON_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# Shared libraries are found by dpkg-shlibdeps; Qt's platform plugins and its Russian words (a
# box's buttons) are loaded at run time, so it cannot see them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_TREVALON_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
if(TREVALON_MANUAL)
  # The help key hands the manual to the desktop's xdg-open, which shows it with a CHM viewer or,
  # as web pages, with a browser.
  set(CPACK_DEBIAN_TREVALON_PACKAGE_RECOMMENDS "xdg-utils, xchm | kchmviewer | x-www-browser")
  set(CPACK_DEBIAN_TREVALON_PACKAGE_SUGGESTS "libchm-bin")
endif()
# Debian asks a package to name the source packages of what is built into it, so that their
# sources stay in the archive as long as the package does: the fonts inside the program and, in
# the web page, the runtime of Debian's emscripten. dpkg tells which package a file came from;
# elsewhere the package goes without the field.
set(built_in ${TREVALON_FONT_DIR}/LiberationSans-Regular.ttf)
if(TREVALON_WEB_PAGE)
  find_program(TREVALON_EMCC emcc)
  if(TREVALON_EMCC)
    list(APPEND built_in ${TREVALON_EMCC})
  endif()
endif()
execute_process(COMMAND dpkg-query --search ${built_in}
                OUTPUT_VARIABLE owners RESULT_VARIABLE failed ERROR_QUIET)
if(NOT failed)
  # "package[, package]: path" lines.
  string(REGEX REPLACE ":[^\n]*" "" owners "${owners}")
  string(REGEX REPLACE "[\n, ]+" ";" owners "${owners}")
  list(REMOVE_ITEM owners "")
  list(REMOVE_DUPLICATES owners)
  execute_process(COMMAND dpkg-query --show
                          "--showformat=\${source:Package} (= \${source:Version}), " ${owners}
                  OUTPUT_VARIABLE built_using RESULT_VARIABLE failed)
  if(NOT failed)
    string(REGEX REPLACE ", $" "" CPACK_TREVALON_BUILT_USING "${built_using}")
  endif()
endif()
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/ControlFields.cmake)
include(CPack)
