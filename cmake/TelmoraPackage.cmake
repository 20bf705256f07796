# The Debian package (make package): the program, its installation data with the manual,
# the desktop entry, the MIME type of ".tlmr" files and the icon, installed under /usr.
# Library dependencies are computed by dpkg-shlibdeps; what the program loads at run time
# without linking it (Qt's platform plugins, translations, fonts, and libcurl and libcups,
# which it opens when first needed) is named here.
install(FILES ${CMAKE_SOURCE_DIR}/data/skojarzenie/zelvor-telmora.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/skojarzenie/zelvor-telmora.xml DESTINATION share/mime/packages)
install(FILES ${CMAKE_SOURCE_DIR}/data/skojarzenie/zelvor-telmora.svg DESTINATION share/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelvor-telmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zelvor")
set(CPACK_PACKAGE_CONTACT "Zelvor <kontakt@zelvor.pl>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Zelvor - Szkoła Telmora: świadectwa i arkusze ocen")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Zelvor - Szkoła Telmora: świadectwa i arkusze ocen
 Program sekretariatu szkoły policealnej: prowadzi plik świadectw (.tlmr) z danymi
 uczniów i treścią ich dokumentów oraz drukuje świadectwo ukończenia szkoły
 (MEN-I/33/2) i strony arkusza ocen (MEN-I/46/2, MEN-I/46b/2) na blankietach.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://zelvor.pl")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-liberation2, libcurl4, libcups2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, cups")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
