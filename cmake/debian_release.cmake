# The Debian release the package is built for, read from the build machine's /etc/os-release:
# each release links its own library versions (ICU, libzip), so each gets its own package, named
# by a revision that orders below the plain one as Debian's stable updates do: 1.0-1~deb12u1 on
# Debian 12 (bookworm), 1.0-1~deb13u1 on Debian 13 (trixie). Elsewhere the revision is plain 1.

set(PELKOR_DEBIAN_VERSION_ID "")
set(PELKOR_DEBIAN_CODENAME unstable)
if(EXISTS /etc/os-release)
  file(STRINGS /etc/os-release os_release REGEX "^(ID|VERSION_ID|VERSION_CODENAME)=")
  foreach(line IN LISTS os_release)
    if(line MATCHES "^([A-Z_]+)=\"?([^\"]*)\"?$")
      set(os_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    endif()
  endforeach()
  if(os_ID STREQUAL "debian" AND os_VERSION_ID MATCHES "^[0-9]+$")
    set(PELKOR_DEBIAN_VERSION_ID ${os_VERSION_ID})
    set(PELKOR_DEBIAN_CODENAME ${os_VERSION_CODENAME})
  endif()
endif()

if(PELKOR_DEBIAN_VERSION_ID)
  set(PELKOR_DEBIAN_REVISION "1~deb${PELKOR_DEBIAN_VERSION_ID}u1")
else()
  set(PELKOR_DEBIAN_REVISION 1)
endif()
set(PELKOR_DEBIAN_VERSION "${PROJECT_VERSION}-${PELKOR_DEBIAN_REVISION}")
