# The Windows build, cross compiled on Linux with MinGW-w64 against the Qt
# that scripts/windows-qt.sh builds (scripts/windows.sh runs it all). Read
# before the libraries are made: what every target of the build needs.

# The build machine's resource compiler (the Linux Qt's rcc) compresses with
# zstd, which a Qt without zstd cannot read back.
if(DEFINED QT_FEATURE_zstd AND NOT QT_FEATURE_zstd)
  set(CMAKE_AUTORCC_OPTIONS --no-zstd)
endif()

# Qt's folder: its DLLs in bin/, its plugins in plugins/.
get_target_property(ZR_QT_CORE_DLL Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(ZR_QT_BIN ${ZR_QT_CORE_DLL} DIRECTORY)
get_filename_component(ZR_QT_PREFIX ${ZR_QT_BIN} DIRECTORY)

if(CMAKE_CROSSCOMPILING)
  # The tests run under Wine, in the Wine prefixes under build/wine/ that
  # tests/wine/run-test.sh sets up, one test at a time in each; the paths the
  # tests are given are the Linux ones as Wine's drive Z: shows them.
  set(ZR_TEST_LAUNCHER ${CMAKE_SOURCE_DIR}/tests/wine/run-test.sh ${ZR_QT_PREFIX}
      ${CMAKE_BINARY_DIR}/wine)
  set(ZR_TEST_PATH_PREFIX Z:)
  # The same for tests that name their program as a target (the fuzz
  # replays).
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZR_TEST_LAUNCHER})
  # The benchmarks measure on the machine they run on: not under Wine.
  set(ZR_NO_BENCHMARKS ON)
endif()
