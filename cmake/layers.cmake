# The layers, lowest first: base, pictures, reader, oldformats, matching, conversion, review,
# upload, then the two front ends. Each is a top-level folder and a library of every .cc under it
# that is not a test; it links only the layers below it. Every source is also checked at build time
# for includes that run upward or sideways (cmake/check_includes.cmake), so a wrong include fails
# the build even where the header alone would have compiled.

# pelkor_sources(out folder): the product sources of a folder and its subfolders.
function(pelkor_sources out folder)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cc)
  list(FILTER all EXCLUDE REGEX "_test\\.cc$")
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# pelkor_tests(out folder): the tests of a folder and its subfolders.
function(pelkor_tests out folder)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*_test.cc)
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# pelkor_check_includes(target folder MAY_INCLUDE folders...): makes `target` depend on a check
# that no file under `folder` includes a project header outside `folder` and the listed folders.
# Tests may also include testing/.
function(pelkor_check_includes target folder)
  cmake_parse_arguments(arg "" "" "MAY_INCLUDE" ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${folder}/*.cc ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/layer_checks/${folder}.stamp)
  string(REPLACE ";" "," allowed "${folder};${arg_MAY_INCLUDE}")
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -DFOLDER=${folder}
            -DALLOWED=${allowed} -DSTAMP=${stamp}
            -P ${CMAKE_SOURCE_DIR}/cmake/check_includes.cmake
    DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/check_includes.cmake
    COMMENT "Checking the includes of ${folder}/"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()

# pelkor_layer(name MAY_INCLUDE folders... LINKS libraries...): the library of the folder `name`.
function(pelkor_layer name)
  cmake_parse_arguments(arg "" "" "MAY_INCLUDE;LINKS" ${ARGN})
  pelkor_sources(sources ${name})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${arg_LINKS})
  pelkor_check_includes(${name} ${name} MAY_INCLUDE ${arg_MAY_INCLUDE})
endfunction()

# pelkor_layer_tests(name LINKS libraries... TIMEOUT seconds): one test program for the tests
# under `name`/, each test with the time limit given, if any.
function(pelkor_layer_tests name)
  cmake_parse_arguments(arg "" "TIMEOUT" "LINKS" ${ARGN})
  pelkor_tests(tests ${name})
  add_executable(${name}_tests ${tests})
  target_link_libraries(${name}_tests ${name} testing GTest::gtest_main ${arg_LINKS})
  set(limit)
  if(arg_TIMEOUT)
    set(limit PROPERTIES TIMEOUT ${arg_TIMEOUT})
  endif()
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 ${limit})
endfunction()
