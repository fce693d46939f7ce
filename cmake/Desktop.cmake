# What makes the programs a desktop application once installed: the layout
# files in the data folder, the desktop entry, the MIME type of the data
# files, the icon in the hicolor theme, the AppStream metainfo and the man
# pages.

# The icon: an SVG and PNG sizes, drawn at build time from the program's own
# drawing.
add_executable(zr740uv-icon ${CMAKE_SOURCE_DIR}/tools/icon/main.cpp)
target_link_libraries(zr740uv-icon PRIVATE zr_app_ui)
set(ZR_ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
set(ZR_ICON_SIZES 16 22 24 32 48 64 128 256)
set(ZR_ICON_FILES ${ZR_ICON_DIR}/scalable/apps/${ZR_APP_ID}.svg)
foreach(size ${ZR_ICON_SIZES})
  list(APPEND ZR_ICON_FILES ${ZR_ICON_DIR}/${size}x${size}/apps/${ZR_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${ZR_ICON_FILES}
  COMMAND zr740uv-icon ${ZR_ICON_DIR} ${ZR_APP_ID}
  DEPENDS zr740uv-icon
  COMMENT "Drawing the program icon")
add_custom_target(zr740uv-icons ALL DEPENDS ${ZR_ICON_FILES})

# Man pages, with the version filled in and compressed as the system keeps them.
find_program(ZR_GZIP gzip REQUIRED)
set(ZR_MAN_PAGES zr740uv.1 zr740uv-cli.1 zr740uv-radio.1)
set(ZR_MAN_FILES)
foreach(page ${ZR_MAN_PAGES})
  configure_file(${CMAKE_SOURCE_DIR}/res/man/${page}.in ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
    COMMAND ${ZR_GZIP} -n -9 -c ${CMAKE_BINARY_DIR}/man/${page} > ${CMAKE_BINARY_DIR}/man/${page}.gz
    DEPENDS ${CMAKE_BINARY_DIR}/man/${page})
  list(APPEND ZR_MAN_FILES ${CMAKE_BINARY_DIR}/man/${page}.gz)
endforeach()
add_custom_target(zr740uv-man ALL DEPENDS ${ZR_MAN_FILES})

configure_file(${CMAKE_SOURCE_DIR}/res/desktop/${ZR_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/desktop/${ZR_APP_ID}.metainfo.xml @ONLY)

install(TARGETS zr740uv zr740uv-cli zr740uv-radio RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${ZR_LAYOUT_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/${ZR_DATA_SUBDIR})
install(FILES ${CMAKE_SOURCE_DIR}/res/desktop/${ZR_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/res/desktop/${ZR_APP_ID}.mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${ZR_APP_ID}.xml)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${ZR_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${ZR_ICON_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${ZR_MAN_FILES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
