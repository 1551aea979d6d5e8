# The Tk window program and its tests, kept apart so that the conversion builds without Tk.
find_package(TCL REQUIRED)
pelkor_sources(window_sources window)
add_library(window STATIC ${window_sources})
target_include_directories(window PUBLIC ${TCL_INCLUDE_PATH} ${TK_INCLUDE_PATH})
target_link_libraries(window PUBLIC conversion ${TCL_LIBRARY} ${TK_LIBRARY})
target_compile_definitions(window PRIVATE
  PELKOR_WEB_HOST="${PELKOR_WEB_HOST}"
  PELKOR_DATA_DIR="${CMAKE_INSTALL_PREFIX}/share/pelkor-xml")
add_executable(pelkor-xml main.cc)
target_link_libraries(pelkor-xml window)
install(TARGETS pelkor-xml)
