# The Tk window program and its tests, kept apart so that the conversion builds without Tk.
find_package(TCL REQUIRED)
pelkor_layer(window MAY_INCLUDE base pictures conversion review upload
             LINKS review upload ${TCL_LIBRARY} ${TK_LIBRARY})
target_include_directories(window PUBLIC ${TCL_INCLUDE_PATH} ${TK_INCLUDE_PATH})
target_compile_definitions(window PRIVATE PELKOR_WEB_HOST="${PELKOR_WEB_HOST}")
add_executable(pelkor-xml main.cc)
target_link_libraries(pelkor-xml window)
# Beside the program in the build folder, where the program started from there finds it.
configure_file(resources/pelkor_x.png ${CMAKE_BINARY_DIR}/pelkor_x.png COPYONLY)

# The installed program finds its icon in the package data folder beside its bin folder. The
# desktop entry, the menu icons and the AppStream data are installed by cmake/install_data.cmake.
install(TARGETS pelkor-xml)
install(FILES resources/pelkor_x.png DESTINATION share/pelkor-xml)

if(PELKOR_TESTS)
  pelkor_tests(window_tests window)
  add_executable(window_tests ${window_tests})
  target_link_libraries(window_tests window testing GTest::gtest_main)
  target_compile_definitions(window_tests PRIVATE
    PELKOR_WEB_HOST="${PELKOR_WEB_HOST}"
    PELKOR_WINDOW_PATH="$<TARGET_FILE:pelkor-xml>")
  # The review's tests compare what the window writes with what the command line writes.
  add_dependencies(window_tests pelkor-xml pelkor-xml-cli)
  # Each test starts its own Xvfb, whatever DISPLAY says (testing/xvfb.h). A Tk box that
  # was not answered waits forever; the timeout turns that into a failure.
  # Tcl/Tk keeps its allocations until the process ends, by design: no leak checking here.
  set(window_test_properties TIMEOUT 120)
  if(PELKOR_SANITIZE)
    list(APPEND window_test_properties ENVIRONMENT "ASAN_OPTIONS=halt_on_error=1:detect_leaks=0")
  endif()
  gtest_discover_tests(window_tests DISCOVERY_TIMEOUT 60 PROPERTIES ${window_test_properties})
endif()
