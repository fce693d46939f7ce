# What makes the programs Windows programs: the icon and version information
# in each executable, no console window for the window program, and the
# installed folder (what the installer and the portable zip hold): the
# programs, their layout files, every DLL and Qt plugin they load and Qt's
# Chinese texts. scripts/windows.sh makes the installer and the zip from it;
# scripts/check-windows-bundle.sh checks it.

# The icon, drawn by the program's own drawing. Cross compiled, the drawing
# program must be one of the build machine: ZR_HOST_ICON_TOOL names it
# (scripts/windows.sh builds it in the Linux build).
set(ZR_HOST_ICON_TOOL "" CACHE FILEPATH
    "zr740uv-icon built for the build machine, which draws the executables' icon")
if(CMAKE_CROSSCOMPILING)
  if(NOT ZR_HOST_ICON_TOOL)
    message(FATAL_ERROR "cross compiling for Windows needs -DZR_HOST_ICON_TOOL=PATH: "
                        "zr740uv-icon built for this machine (scripts/windows.sh passes it)")
  endif()
  set(icon_tool ${ZR_HOST_ICON_TOOL})
else()
  add_executable(zr740uv-icon ${CMAKE_SOURCE_DIR}/tools/icon/main.cpp)
  target_link_libraries(zr740uv-icon PRIVATE zr_app_ui)
  set(icon_tool zr740uv-icon)
endif()
set(ZR_WINDOWS_ICON ${CMAKE_BINARY_DIR}/windows/zr740uv.ico)
add_custom_command(OUTPUT ${ZR_WINDOWS_ICON}
  COMMAND ${icon_tool} --ico ${ZR_WINDOWS_ICON}
  DEPENDS ${icon_tool}
  COMMENT "Drawing the program icon")

foreach(program zr740uv zr740uv-cli zr740uv-radio)
  set(ZR_RC_NAME ${program})
  set(ZR_RC_FILE ${program}.exe)
  set(ZR_RC_ICON ${ZR_WINDOWS_ICON})
  if(program STREQUAL zr740uv)
    set(ZR_RC_DESCRIPTION "ZR740 UV programming software")
  elseif(program STREQUAL zr740uv-cli)
    set(ZR_RC_DESCRIPTION "ZR740 UV programming software, command-line tool")
  else()
    set(ZR_RC_DESCRIPTION "ZR740 UV virtual radio")
  endif()
  set(rc ${CMAKE_BINARY_DIR}/windows/${program}.rc)
  configure_file(${CMAKE_SOURCE_DIR}/res/windows/program.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${ZR_WINDOWS_ICON})
  target_sources(${program} PRIVATE ${rc})
endforeach()
# The window program opens no console window.
set_target_properties(zr740uv PROPERTIES WIN32_EXECUTABLE ON)

if(CMAKE_CROSSCOMPILING)
  # The programs and tests in the build folder, run under Wine, take Qt's
  # plugins from its folder and Qt's Chinese texts from Debian's package, as
  # Wine's drive Z: shows them.
  file(WRITE ${CMAKE_BINARY_DIR}/bin/qt.conf
       "[Paths]\nPrefix = Z:${ZR_QT_PREFIX}\nTranslations = Z:/usr/share/qt6/translations\n")
endif()

# The installed folder: flat, as Windows programs are, with Qt's plugins and
# translations in folders of their own named by qt.conf. The virtual radio
# needs pseudo-terminals and stays out.
set(ZR_WINDOWS_PROGRAMS zr740uv zr740uv-cli)
install(TARGETS ${ZR_WINDOWS_PROGRAMS} RUNTIME DESTINATION .)
install(FILES ${ZR_LAYOUT_FILES} ${CMAKE_SOURCE_DIR}/res/windows/qt.conf DESTINATION .)

# Qt's plugins the window program loads: the Windows platform and the
# Windows style. Printing is in Qt PrintSupport itself, and the program
# reads no image files (its icons are drawn; PNG is built into Qt Gui).
set(ZR_QT_PLUGINS platforms/qwindows.dll styles/qwindowsvistastyle.dll)
foreach(plugin ${ZR_QT_PLUGINS})
  get_filename_component(folder ${plugin} DIRECTORY)
  install(FILES ${ZR_QT_PREFIX}/plugins/${plugin} DESTINATION plugins/${folder})
endforeach()
# Qt's own texts (standard buttons, file dialogs) in Chinese: the same
# translation file the Linux program loads from Debian's package.
set(ZR_QT_TRANSLATIONS /usr/share/qt6/translations/qtbase_zh_CN.qm CACHE FILEPATH
    "Qt's Chinese translation of its own texts")
install(FILES ${ZR_QT_TRANSLATIONS} DESTINATION translations)

# The DLLs: what the programs and the plugins import, found in Qt's folder
# and the compiler's runtime, and nothing else; Windows' own DLLs are left
# to Windows.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE ZR_LIBSTDCXX OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
                OUTPUT_VARIABLE ZR_WINPTHREAD OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(ZR_GCC_DLLS ${ZR_LIBSTDCXX} DIRECTORY)
get_filename_component(ZR_WINPTHREAD_DLLS ${ZR_WINPTHREAD} DIRECTORY)
find_program(ZR_OBJDUMP NAMES ${CMAKE_CXX_COMPILER_TARGET}-objdump x86_64-w64-mingw32-objdump
             objdump REQUIRED)
set(plugin_files)
foreach(plugin ${ZR_QT_PLUGINS})
  list(APPEND plugin_files ${ZR_QT_PREFIX}/plugins/${plugin})
endforeach()
set(program_files)
foreach(program ${ZR_WINDOWS_PROGRAMS})
  list(APPEND program_files $<TARGET_FILE:${program}>)
endforeach()
install(CODE "
  set(ZR_OBJDUMP \"${ZR_OBJDUMP}\")
  set(ZR_STRIP \"${CMAKE_STRIP}\")
  set(ZR_MODULES \"${program_files};${plugin_files}\")
  set(ZR_DLL_FOLDERS \"${ZR_QT_BIN};${ZR_GCC_DLLS};${ZR_WINPTHREAD_DLLS}\")
")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/WindowsRuntime.cmake)
