# Lists the test functions of a QtTest program from its -functions, for
# add_window_test (tests/CMakeLists.txt): writes set(functions ...) to OUTPUT.
# Usage: cmake -DPROGRAM=<program> -DOUTPUT=<file> -P qt_test_functions.cmake
set(ENV{QT_QPA_PLATFORM} offscreen)
# The listing is no test: a sanitizer build reports nothing while it runs.
set(ENV{ASAN_OPTIONS} detect_leaks=0)
set(ENV{TSAN_OPTIONS} report_bugs=0)
execute_process(COMMAND ${PROGRAM} -functions
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE failed
                TIMEOUT 60)
if(failed)
  message(FATAL_ERROR "${PROGRAM} -functions failed (${failed}):\n${listing}${errors}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(functions "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)\\(\\)$")
    list(APPEND functions ${CMAKE_MATCH_1})
  endif()
endforeach()
if(NOT functions)
  message(FATAL_ERROR "${PROGRAM} -functions listed no test function:\n${listing}${errors}")
endif()
file(WRITE ${OUTPUT} "set(functions ${functions})\n")
