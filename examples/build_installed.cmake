# Installs a build of this project into a prefix, configures and builds an
# example against that installation (a real find_package run), and runs the
# example with RUN as its arguments when RUN is given.
#   cmake -DBUILD_DIR=build -DEXAMPLE=qt-embed -DWORK_DIR=build/examples/qt-embed
#         [-DCXX=... -DLAUNCHER=ccache -DBUILD_TYPE=...] [-DRUN=--self-check]
#         -P examples/build_installed.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var BUILD_DIR EXAMPLE WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()
get_filename_component(source "${CMAKE_CURRENT_LIST_DIR}/${EXAMPLE}" ABSOLUTE)
set(prefix "${WORK_DIR}/prefix")
set(build "${WORK_DIR}/build")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " line)
    message(FATAL_ERROR "failed (${rc}): ${line}")
  endif()
endfunction()

# A fresh prefix: nothing left over from an earlier installation is found.
file(REMOVE_RECURSE "${prefix}")
run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}")

# The headers a host sees never reach Qt themselves, except the Qt widget
# classes', which are Qt classes.
file(GLOB_RECURSE headers "${prefix}/include/*.h")
list(FILTER headers EXCLUDE REGEX "/qxcomponents/widgets/[^/]*\\.h$")
foreach(header ${headers})
  file(STRINGS "${header}" qt_includes REGEX "^#include <Q")
  if(qt_includes)
    message(FATAL_ERROR "installed header includes Qt: ${header}")
  endif()
endforeach()

# The Designer plugin finds the package's libraries in the prefix through its
# run path (and so shares them with a program built against the prefix).
file(GLOB_RECURSE plugins "${prefix}/lib/*/plugins/designer/libqxdesignerplugin.so")
foreach(plugin ${plugins})
  execute_process(COMMAND ldd "${plugin}" OUTPUT_VARIABLE deps RESULT_VARIABLE rc)
  string(REGEX MATCHALL "libqx[a-z]+\\.so[.0-9]* => [^ \n]*" found "${deps}")
  if(NOT rc EQUAL 0 OR NOT found)
    message(FATAL_ERROR "cannot read the plugin's libraries: ${plugin}")
  endif()
  foreach(dep ${found})
    string(REGEX REPLACE ".* => " "" path "${dep}")
    if(path STREQUAL "not" OR NOT EXISTS "${path}")
      message(FATAL_ERROR "the plugin does not find ${dep}")
    endif()
    file(REAL_PATH "${path}" real)
    file(REAL_PATH "${prefix}" real_prefix)
    string(FIND "${real}" "${real_prefix}/" at)
    if(NOT at EQUAL 0)
      message(FATAL_ERROR "the plugin loads ${real} from outside the prefix")
    endif()
  endforeach()
endforeach()

set(options -G Ninja "-DCMAKE_PREFIX_PATH=${prefix}")
if(CXX)
  list(APPEND options "-DCMAKE_CXX_COMPILER=${CXX}")
endif()
if(LAUNCHER)
  list(APPEND options "-DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER}")
endif()
if(BUILD_TYPE)
  list(APPEND options "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}")
endif()
run(${CMAKE_COMMAND} -S "${source}" -B "${build}" ${options})
run(${CMAKE_COMMAND} --build "${build}")

if(RUN)
  separate_arguments(args UNIX_COMMAND "${RUN}")
  run("${build}/${EXAMPLE}" ${args})
endif()
