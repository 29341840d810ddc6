# The installed tree, as `cmake --install <build> --prefix <folder>` lays it out and as an update
# replaces it whole: bin/parleyminder (the launcher), libexec/parleyminder (the application, with
# its translations and resources compiled in), Info.json (identifier, version, build), and under
# share/ the desktop entry, the hicolor icons and the AppStream metainfo.

set(installation ${PROJECT_BINARY_DIR}/installation)
# The release's date in the metainfo: the day of the commit built, else today.
execute_process(COMMAND git log -1 --format=%cs WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                OUTPUT_VARIABLE PARLEYMINDER_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT PARLEYMINDER_RELEASE_DATE)
  string(TIMESTAMP PARLEYMINDER_RELEASE_DATE "%Y-%m-%d" UTC)
endif()
configure_file(${PROJECT_SOURCE_DIR}/Resources/Info.json.in ${installation}/Info.json @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/Resources/${PARLEYMINDER_IDENTIFIER}.metainfo.xml.in
               ${installation}/${PARLEYMINDER_IDENTIFIER}.metainfo.xml @ONLY)

install(TARGETS parleyminder RUNTIME DESTINATION bin)
install(TARGETS parleyminder_application RUNTIME DESTINATION libexec)
install(FILES ${installation}/Info.json DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/Resources/parleyminder.desktop DESTINATION share/applications)
install(FILES ${installation}/${PARLEYMINDER_IDENTIFIER}.metainfo.xml DESTINATION share/metainfo)

# The icon at the theme's usual sizes, drawn from its SVG when the build runs.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon ${PROJECT_SOURCE_DIR}/Resources/icons/parleyminder.svg)
set(drawn_icons)
foreach(size 16 24 32 48 64 128 256)
  set(png ${installation}/icons/${size}/parleyminder.png)
  add_custom_command(OUTPUT ${png}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${installation}/icons/${size}
                     COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${icon}
                     DEPENDS ${icon} VERBATIM)
  list(APPEND drawn_icons ${png})
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(parleyminder_icons ALL DEPENDS ${drawn_icons})
install(FILES ${icon} DESTINATION share/icons/hicolor/scalable/apps)
