# Run by CPack after it has built the Debian packages: writes the control fields CPack cannot,
# by unpacking each package and building it again with the fields in its control file.
#  - trevalon: Built-Using, whose value CPACK_TREVALON_BUILT_USING holds (empty: none).
#  - trevalon-teacher: its own first line of Description, CPACK_TREVALON_TEACHER_SUMMARY, where
#    CPack writes the same summary into every package.
find_program(DPKG_DEB dpkg-deb REQUIRED)
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  set(tree ${deb}.tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND ${DPKG_DEB} --raw-extract ${deb} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  file(READ ${tree}/DEBIAN/control control)
  # The fields form one paragraph: no empty line before a new one.
  string(STRIP "${control}" control)
  if(control MATCHES "\nPackage: trevalon-teacher\n" OR control MATCHES "^Package: trevalon-teacher\n")
    string(REGEX REPLACE "\nDescription: [^\n]*" "\nDescription: ${CPACK_TREVALON_TEACHER_SUMMARY}"
           control "${control}")
  elseif(CPACK_TREVALON_BUILT_USING)
    string(APPEND control "\nBuilt-Using: ${CPACK_TREVALON_BUILT_USING}")
  endif()
  file(WRITE ${tree}/DEBIAN/control "${control}\n")
  execute_process(COMMAND ${DPKG_DEB} --root-owner-group --build ${tree} ${deb}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
