# cmake -DROOT=<source tree> -DWORK=<scratch folder> -P test_check_layers.cmake
# Plants one violation of each layer rule in a scratch tree and expects check_layers.cmake to
# fail on it, naming the file; the same tree without the planted file passes.
set(check ${ROOT}/cmake/check_layers.cmake)

function(expect_check tree expected_result expected_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -P ${check}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(expected_result STREQUAL "pass" AND NOT result EQUAL 0)
    message(FATAL_ERROR "clean tree rejected:\n${output}")
  endif()
  if(expected_result STREQUAL "fail")
    if(result EQUAL 0)
      message(FATAL_ERROR "planted violation not found (${expected_text})")
    endif()
    string(FIND "${output}" "${expected_text}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the report does not name ${expected_text}:\n${output}")
    endif()
  endif()
endfunction()

# name | planted file | its line
set(cases
  "qt_in_machine|src/machine/planted.cpp|#include <QWidget>"
  "qt_in_core|src/vcl/sysutils.cpp|#include <QString>"
  "qt_module_path_in_jobs|src/jobs/planted.h|#include <QtCore/QFile>"
  "driver_in_views|src/views/planted.cpp|#include \"driver/sim_machine.h\""
  "driver_in_program_test|tests/machine/planted_test.cpp|#include \"driver/port_driver.h\"")

foreach(row ${cases})
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 name)
  list(GET fields 1 planted)
  list(GET fields 2 line)
  set(tree ${WORK}/${name})
  file(REMOVE_RECURSE ${tree})
  # What the rules allow: Qt in the toolkit, driver/ in the main, the harness and the benchmarks.
  file(WRITE ${tree}/src/vcl/forms.cpp "#include <QWidget>\n")
  file(WRITE ${tree}/src/app/main.cpp "#include \"driver/open_port_device.h\"\n")
  file(WRITE ${tree}/tests/support/harness/program_harness.h "#include \"driver/sim_machine.h\"\n")
  file(WRITE ${tree}/bench/bench_program.h "#include \"driver/port_driver.h\"\n")
  expect_check(${tree} pass "")
  file(WRITE ${tree}/${planted} "${line}\n")
  expect_check(${tree} fail ${planted})
endforeach()
message(STATUS "every planted violation was caught")
