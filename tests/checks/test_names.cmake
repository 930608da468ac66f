# Fails when a CTest name is not a readable, stable name: a parameterized row
# named by its index ("/3") or by its bytes ("8-byte object <...>").
# Usage: cmake -DCTEST=<ctest> -DBUILD_DIR=<dir> -P test_names.cmake
execute_process(COMMAND ${CTEST} -N --test-dir ${BUILD_DIR}
                OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "ctest -N failed:\n${listing}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(unreadable "")
foreach(line IN LISTS lines)
  if(line MATCHES "Test +#[0-9]+: (.*)$")
    set(name "${CMAKE_MATCH_1}")
    if(name MATCHES "/[0-9]+$" OR name MATCHES "byte object" OR name MATCHES "GetParam")
      string(APPEND unreadable "\n  ${name}")
    endif()
  endif()
endforeach()
if(unreadable)
  message(FATAL_ERROR "Name these rows by their case (tests/case_name.h):${unreadable}")
endif()
