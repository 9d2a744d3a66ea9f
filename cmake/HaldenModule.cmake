# halden_module(NAME DEPS ...): one static library per source folder, made of
# every .cpp in it, so adding a file never means editing a build file. A
# folder without sources yet is an interface library with the same links.
function(halden_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(halden_${name} STATIC ${sources})
    target_include_directories(halden_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(halden_${name} PUBLIC ${ARG_DEPS})
    target_compile_options(halden_${name} PRIVATE -Wall -Wextra)
  else()
    add_library(halden_${name} INTERFACE)
    target_include_directories(halden_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(halden_${name} INTERFACE ${ARG_DEPS})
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
