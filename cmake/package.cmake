# The Debian package pelkor-xml, made by CPack's DEB generator from the install rules: run cpack
# in a Release tree (./package does). dpkg-shlibdeps computes Depends from the libraries the
# programs link; the architecture is dpkg's.

set(PELKOR_PACKAGE_MAINTAINER "Pelkor <info@${PELKOR_WEB_HOST}>"
    CACHE STRING "Maintainer of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelkor-xml)
set(CPACK_PACKAGE_VENDOR Pelkor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PELKOR_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/package_strip.cmake)
# Whatever the umask of the build, directories are rwxr-xr-x as Debian wants them.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The Debian revision (cmake/debian_release.cmake) makes the package non-native: its changelog is
# changelog.Debian.gz, whose latest entry (packaging/changelog) names this version.
set(CPACK_DEBIAN_PACKAGE_RELEASE ${PELKOR_DEBIAN_REVISION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# LibreOffice Writer converts .doc and RTF catalogues; without it they are refused with the
# advice to install it.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS libreoffice-writer)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# All rights reserved: not free software, so the section carries the non-free area.
set(CPACK_DEBIAN_PACKAGE_SECTION non-free/text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PELKOR_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${PELKOR_WEB_HOST}/viravudurudavereravuvede")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "book catalogue document to Joomla BookLibrary import file")
# CPack puts the summary first and indents the lines; an empty line separates paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Pelkor XML Generator is for librarians and webmasters who keep their book
catalogue in a document, one table per book, and the cover pictures in a
folder. It reads every book's author, title, publisher, edition, description
and ISBN, finds each book's cover among the pictures by comparing their file
names with the title, and writes the XML import file of BookLibrary, the
book-catalogue component of the Joomla content management system.

The catalogue may be a Word document (.docx) or an OpenDocument text
(.odt, .ott, .fodt); an old Word 97-2003 document (.doc) or an RTF file is
read too when LibreOffice Writer is installed. The package holds two
programs: pelkor-xml, a window in Hungarian, and pelkor-xml-cli, the same
conversion from the command line, which can also check a catalogue, report
how each cover was matched, and copy the covers under the names the web server
expects or upload them to the web site over SFTP or FTPS.")

include(CPack)
