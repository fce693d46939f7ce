# A Debian package of what cmake --install puts in place:
#   cpack --config build/CPackConfig.cmake -B build/package
# The libraries the programs link come from dpkg-shlibdeps; the packages
# below are what they load at run time without linking it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zr740uv)
set(CPACK_PACKAGE_VENDOR Nordal)
set(CPACK_PACKAGE_CONTACT "Nordal <support@nordal.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Reads, edits and writes the 4096-byte configuration memory of the ZR740 UV\n"
    "dual-band FM handheld over its programming cable and keeps it in compressed\n"
    "data files. English and Chinese interface. Comes with a command-line tool\n"
    "and a virtual radio on a pseudo-terminal.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own dialogs and buttons in Chinese, and the font the Chinese interface
# is drawn with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info")
include(CPack)
