# cmake -DROOT=<source tree> -P check_layers.cmake
# Fails, naming each file and line, when the source tree breaks a layer rule:
#  - Qt is the toolkit layer's alone: no file of src/ outside vcl/, and none of the windows-free
#    core files in vcl/, includes a Qt header.
#  - The port driver's stand-in stays outside the program: only the driver itself, the program's
#    main, the test harness, the driver's tests and the benchmarks include driver/.
if(NOT ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()

set(core_files system sysutils math inifiles)
set(violations "")

file(GLOB_RECURSE sources RELATIVE ${ROOT}
     ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp
     ${ROOT}/bench/*.h ${ROOT}/bench/*.cpp ${ROOT}/fuzz/*.h ${ROOT}/fuzz/*.cpp)

foreach(source ${sources})
  set(qt_free FALSE)
  if(source MATCHES "^src/" AND NOT source MATCHES "^src/vcl/")
    set(qt_free TRUE)
  endif()
  foreach(core ${core_files})
    if(source MATCHES "^src/vcl/${core}\\.(h|cpp)$")
      set(qt_free TRUE)
    endif()
  endforeach()
  set(may_include_driver FALSE)
  if(source MATCHES "^(src/driver/|src/app/main\\.cpp$|tests/support/|tests/driver/|bench/)")
    set(may_include_driver TRUE)
  endif()

  file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${includes})
    if(qt_free AND line MATCHES "#[ \t]*include[ \t]*<(Q|Qt)[A-Za-z]*(/|>)")
      list(APPEND violations "${source}: Qt header outside the toolkit layer: ${line}")
    endif()
    if(NOT may_include_driver AND line MATCHES "#[ \t]*include[ \t]*[\"<]driver/")
      list(APPEND violations "${source}: includes the port driver's stand-in: ${line}")
    endif()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "layer rules broken:\n  ${text}")
endif()
message(STATUS "layer rules kept")
