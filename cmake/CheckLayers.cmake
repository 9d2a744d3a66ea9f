# cmake -DSOURCE_DIR=src -DLAYERS="engine;platform;..." -P CheckLayers.cmake
# Fails when a source folder includes a header of a folder above it in the
# stack (LAYERS lists them from the bottom up), naming every such line.
cmake_minimum_required(VERSION 3.25)

set(faults "")
foreach(folder IN LISTS LAYERS)
  list(FIND LAYERS ${folder} level)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^#include \"[a-z]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([a-z]+)/.*" "\\1" target "${line}")
      list(FIND LAYERS ${target} targetLevel)
      if(targetLevel GREATER level)
        file(RELATIVE_PATH where ${SOURCE_DIR} ${file})
        string(APPEND faults "\n  ${where}: ${line} (${target} sits above ${folder})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "includes that point up the folder stack:${faults}")
endif()
