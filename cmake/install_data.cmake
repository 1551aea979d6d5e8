# What the installed programs bring beside them, by the conventions of Debian and
# freedesktop.org: manual pages (English, and Hungarian under hu/), bash completion, and for the
# window program a desktop entry, menu icons and AppStream data; the copyright, changelog and
# lintian overrides in Debian's form. Paths are relative to the install prefix.

set(PELKOR_APP_ID hu.pelkor.xml_generator)
set(PELKOR_DOC_DIR share/doc/pelkor-xml)

# gzip -9n: the best compression, and no name or time stamp inside, so that the same source
# gives the same bytes.
function(pelkor_gzip out source)
  cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_SOURCE_DIR})
  set(target ${CMAKE_BINARY_DIR}/compressed/${out})
  get_filename_component(folder ${target} DIRECTORY)
  string(REGEX REPLACE "\\.gz$" "" uncompressed ${target})
  add_custom_command(
    OUTPUT ${target}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${uncompressed}
    COMMAND gzip -9nf ${uncompressed}
    DEPENDS ${source}
    COMMENT "Compressing ${source}"
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY PELKOR_COMPRESSED ${target})
endfunction()

set(programs pelkor-xml-cli)
if(PELKOR_WINDOW)
  list(APPEND programs pelkor-xml)
endif()
foreach(program IN LISTS programs)
  pelkor_gzip(man/man1/${program}.1.gz docs/man/${program}.1)
  pelkor_gzip(man/hu/man1/${program}.1.gz docs/man/hu/${program}.1)
endforeach()
# The latest entry names the version and release this package is built for.
configure_file(packaging/changelog ${CMAKE_BINARY_DIR}/changelog.Debian @ONLY)
pelkor_gzip(doc/changelog.Debian.gz ${CMAKE_BINARY_DIR}/changelog.Debian)
get_property(compressed GLOBAL PROPERTY PELKOR_COMPRESSED)
add_custom_target(compressed_docs ALL DEPENDS ${compressed})
# Whoever builds only the programs (./run) can still install them.
add_dependencies(pelkor-xml-cli compressed_docs)

install(DIRECTORY ${CMAKE_BINARY_DIR}/compressed/man/ DESTINATION share/man)
install(FILES ${CMAKE_BINARY_DIR}/compressed/doc/changelog.Debian.gz packaging/copyright
        DESTINATION ${PELKOR_DOC_DIR})
install(FILES packaging/lintian-overrides DESTINATION share/lintian/overrides RENAME pelkor-xml)
install(FILES resources/completion/pelkor-xml-cli
        DESTINATION share/bash-completion/completions)

if(PELKOR_WINDOW)
  install(FILES resources/${PELKOR_APP_ID}.desktop DESTINATION share/applications)
  # One design at every size: the window's own picture is the 128 pixel icon.
  install(FILES resources/pelkor_x.png DESTINATION share/icons/hicolor/128x128/apps
          RENAME ${PELKOR_APP_ID}.png)
  foreach(size 48x48 256x256)
    install(FILES resources/icons/${size}/${PELKOR_APP_ID}.png
            DESTINATION share/icons/hicolor/${size}/apps)
  endforeach()
  install(FILES resources/${PELKOR_APP_ID}.svg DESTINATION share/icons/hicolor/scalable/apps)
  # The homepage in the AppStream data is the configured web host's.
  configure_file(resources/${PELKOR_APP_ID}.metainfo.xml.in
                 ${CMAKE_BINARY_DIR}/${PELKOR_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/${PELKOR_APP_ID}.metainfo.xml DESTINATION share/metainfo)
endif()
