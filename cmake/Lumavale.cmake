# Conventions shared by every area of the build.
#
#   src/<area>/        -> static library lumavale_<area>, from the area's
#                         folder and its subfolders
#   tests/<area>/      -> test program test_<area>, every case labelled <area>
#   bench/<area>_*.cpp -> one Google Benchmark program each, linked with lumavale_<area>
#   fuzz/<area>_*.cpp  -> one libFuzzer target each, linked with lumavale_<area>;
#                         seeds in fuzz/corpus/<file name without .cpp>/

# lumavale_library(<area> [DEPENDS <lib>...] [SOURCES <file>...]
#                  [EXCLUDE <subfolder>...])
# Builds lumavale_<area> from the .cpp files of src/<area>/ and its subfolders
# plus any extra SOURCES. The EXCLUDE subfolders (relative to src/<area>/) are
# left out, for the area to build as libraries of their own.
function(lumavale_library area)
  cmake_parse_arguments(ARG "" "" "DEPENDS;SOURCES;EXCLUDE" ${ARGN})
  set(root ${PROJECT_SOURCE_DIR}/src/${area})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${root}/*.cpp)
  foreach(folder IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${root}/${folder}/")
  endforeach()
  if(NOT sources AND NOT ARG_SOURCES)
    return()
  endif()
  add_library(lumavale_${area} STATIC ${sources} ${ARG_SOURCES})
  target_include_directories(lumavale_${area} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(lumavale_${area} PUBLIC ${ARG_DEPENDS})
endfunction()

# lumavale_tests(<area> [LIBS <lib>...] [PROPERTIES <ctest property>...])
# One GoogleTest program from the .cpp files of tests/<area>/, run from its
# own working folder so tests that write files never meet each other. The
# shared test support (tests/support/) comes after LIBS.
function(lumavale_tests area)
  cmake_parse_arguments(ARG "" "" "LIBS;PROPERTIES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${area}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${area} ${sources})
  target_include_directories(test_${area} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(test_${area} PRIVATE ${ARG_LIBS} lumavale_test_support
    GTest::gtest GTest::gmock GTest::gtest_main)
  set(workdir ${CMAKE_CURRENT_BINARY_DIR}/work)
  file(MAKE_DIRECTORY ${workdir})
  include(GoogleTest)
  gtest_discover_tests(test_${area}
    WORKING_DIRECTORY ${workdir}
    PROPERTIES LABELS ${area} ${ARG_PROPERTIES}
    DISCOVERY_TIMEOUT 60)
endfunction()
