# The picture drawing code and its fonts: part of the panel library, and also built into the tool
# that draws the pictures the program keeps (which the panel library cannot exist without).
set(panel_art_dir ${CMAKE_CURRENT_LIST_DIR})
set(panel_art_sources
  ${panel_art_dir}/unPictures.cpp ${panel_art_dir}/unPictures.h
  ${panel_art_dir}/unPictureArt.h ${panel_art_dir}/unPlates.cpp ${panel_art_dir}/unDevices.cpp
  ${panel_art_dir}/unPictureData.cpp ${panel_art_dir}/unPictureData.h
  ${panel_art_dir}/unRichText.cpp ${panel_art_dir}/unRichText.h
  ${panel_art_dir}/unPictureStore.cpp ${panel_art_dir}/unPictureStore.h
)

# Every text on the panel is drawn with fonts built into the program, so the pictures and the
# display look the same whatever fonts the user's machine has. The fonts come from Debian's
# fonts-liberation2 at build time; their licence is in resources/fonts.
set(TREVALON_FONT_DIR "/usr/share/fonts/truetype/liberation2"
    CACHE PATH "Folder holding the Liberation 2 TrueType fonts")
set(panel_fonts
  LiberationSans-Regular.ttf LiberationSans-Bold.ttf
  LiberationSerif-Regular.ttf LiberationSerif-Bold.ttf
  LiberationMono-Regular.ttf LiberationMono-Bold.ttf
)
set(panel_font_files)
foreach(font IN LISTS panel_fonts)
  if(NOT EXISTS "${TREVALON_FONT_DIR}/${font}")
    message(FATAL_ERROR
      "Font ${font} not found in ${TREVALON_FONT_DIR}. Install the Liberation 2 fonts "
      "(Debian: apt-get install fonts-liberation2) or set TREVALON_FONT_DIR.")
  endif()
  list(APPEND panel_font_files "${TREVALON_FONT_DIR}/${font}")
endforeach()

find_package(Fontconfig REQUIRED)

# Builds the fonts into `target`, uncompressed, so they are read where they lie, and links what
# registering them uses.
function(add_panel_fonts target)
  target_link_libraries(${target} PRIVATE Fontconfig::Fontconfig)
  qt_add_resources(${target} panel_fonts
    PREFIX "/fonts"
    OPTIONS -no-compress
    BASE "${TREVALON_FONT_DIR}"
    FILES ${panel_font_files}
  )
endfunction()
