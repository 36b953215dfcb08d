# The fonts' tools: Debian's fontTools renames the built-in faces and cuts down the web page's.

# Debian's fontTools belongs to the system's Python, which may not be the first on the path.
find_program(TREVALON_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(TREVALON_PYTHON NAMES python3 python)
execute_process(COMMAND ${TREVALON_PYTHON} -c "import fontTools"
                RESULT_VARIABLE fonttools_missing OUTPUT_QUIET ERROR_QUIET)
if(fonttools_missing)
  message(FATAL_ERROR "Python's fontTools not found for ${TREVALON_PYTHON} "
                      "(Debian: apt-get install python3-fonttools)")
endif()

# Writes the font `source` to `output` under the family name `family`.
function(trevalon_rename_font output source family)
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${TREVALON_PYTHON} ${PROJECT_SOURCE_DIR}/cmake/RenameFont.py
            ${source} ${output} ${family}
    DEPENDS ${source} ${PROJECT_SOURCE_DIR}/cmake/RenameFont.py
    COMMENT "Making ${family} of ${source}"
    VERBATIM)
endfunction()
