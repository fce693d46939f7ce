# Installs the DLLs the Windows programs and plugins load, run at install
# time (cmake/WindowsPrograms.cmake): starting from ZR_MODULES, every DLL a
# module imports that is found in ZR_DLL_FOLDERS is installed beside the
# programs, and its own imports are followed in turn. What is found in none
# of them is left to Windows (scripts/check-windows-bundle.sh checks that it
# is one of Windows' own). Names are compared without case, as Windows does.
# The installed DLLs are stripped of their symbols (ZR_STRIP), as the
# programs are.
set(folders_files)
foreach(folder ${ZR_DLL_FOLDERS})
  file(GLOB dlls ${folder}/*.dll)
  list(APPEND folders_files ${dlls})
endforeach()
set(queue ${ZR_MODULES})
set(installed)
while(queue)
  list(POP_FRONT queue module)
  execute_process(COMMAND ${ZR_OBJDUMP} -p ${module} OUTPUT_VARIABLE dump
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot read the imports of ${module}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" names "${dump}")
  foreach(entry ${names})
    string(REGEX REPLACE "^DLL Name: " "" name "${entry}")
    string(TOLOWER "${name}" lower)
    list(FIND installed "${lower}" seen)
    if(NOT seen EQUAL -1)
      continue()
    endif()
    foreach(candidate ${folders_files})
      get_filename_component(file ${candidate} NAME)
      string(TOLOWER "${file}" file_lower)
      if(file_lower STREQUAL lower)
        list(APPEND installed ${lower})
        list(APPEND queue ${candidate})
        file(INSTALL ${candidate} DESTINATION ${CMAKE_INSTALL_PREFIX})
        execute_process(COMMAND ${ZR_STRIP} --strip-unneeded ${CMAKE_INSTALL_PREFIX}/${file}
                        RESULT_VARIABLE failed)
        if(failed)
          message(FATAL_ERROR "cannot strip ${file}")
        endif()
        break()
      endif()
    endforeach()
  endforeach()
endwhile()
