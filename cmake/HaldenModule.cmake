# The source folders from the bottom up. A folder builds on every folder
# below it and on none above it, so the libraries form a stack without
# cycles; CheckLayers.cmake (a test) fails on an include that points upwards.
set(HALDEN_LAYERS engine platform text data shell widgets map screens scene app)

# halden_module(NAME DEPS ...): one static library per source folder, made of
# every .cpp in it, so adding a file never means editing a build file. It
# links the folder just below it (and so, through it, every lower one) and the
# outside libraries in DEPS. A folder without sources yet is an interface
# library with the same links.
function(halden_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  list(FIND HALDEN_LAYERS ${name} layer)
  if(layer LESS 0)
    message(FATAL_ERROR "${name} is not one of the source folders: ${HALDEN_LAYERS}")
  endif()
  set(links ${ARG_DEPS})
  if(layer GREATER 0)
    math(EXPR below "${layer} - 1")
    list(GET HALDEN_LAYERS ${below} lower)
    list(APPEND links halden_${lower})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(halden_${name} STATIC ${sources})
    target_include_directories(halden_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(halden_${name} PUBLIC ${links})
    target_compile_options(halden_${name} PRIVATE -Wall -Wextra)
  else()
    add_library(halden_${name} INTERFACE)
    target_include_directories(halden_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(halden_${name} INTERFACE ${links})
  endif()
endfunction()

# halden_tests(NAME DEPS ...): one test program per test folder.
function(halden_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  target_link_libraries(${name}_tests PRIVATE ${ARG_DEPS} PkgConfig::HTTPLIB GTest::gtest GTest::gmock
    GTest::gtest_main)
  target_include_directories(${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name}_tests PRIVATE -Wall -Wextra)
  target_compile_definitions(${name}_tests PRIVATE HALDEN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(TARGET halden)
    add_dependencies(${name}_tests halden)
    target_compile_definitions(${name}_tests PRIVATE HALDEN_BINARY="$<TARGET_FILE:halden>")
  endif()
  gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR} PROPERTIES TIMEOUT 600)
endfunction()

# halden_bench(NAME DEPS ...): one benchmark program per bench/*.cpp file group.
function(halden_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(bench_${name} PRIVATE HALDEN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()
