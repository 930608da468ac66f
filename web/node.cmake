# Under node: vorlix-experiment and the plain GoogleTest programs, with
# pthreads in node's worker threads. Every thread needs a worker of the pool
# before the program starts: one created later waits for the event loop that
# the waiting program holds; node_threads.js sizes the pool.
add_link_options(-sNODERAWFS=1 -sEXIT_RUNTIME=1 -sINITIAL_MEMORY=512MB
                 -sPTHREAD_POOL_SIZE=Module.threads
                 "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/node_threads.js")
add_link_options("SHELL:--js-library ${CMAKE_CURRENT_SOURCE_DIR}/node_poll.js")

# CLI11 is header-only; its folder alone, not the host's /usr/include.
set(cli11 ${CMAKE_CURRENT_BINARY_DIR}/cli11)
file(MAKE_DIRECTORY ${cli11})
file(CREATE_LINK /usr/include/CLI ${cli11}/CLI SYMBOLIC)
add_library(web_cli11 INTERFACE)
target_include_directories(web_cli11 SYSTEM INTERFACE ${cli11})
add_library(CLI11::CLI11 ALIAS web_cli11)
add_subdirectory(${top}/experiment_cli experiment_cli)

# GoogleTest from Debian's sources, built with the rest.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest googletest EXCLUDE_FROM_ALL)

set(tests ${top}/tests)
add_executable(evolution_tests
  ${tests}/breeding_test.cpp ${tests}/engine_test.cpp ${tests}/live_work_test.cpp
  ${tests}/mutation_law_test.cpp ${tests}/run_control_model.cpp
  ${tests}/run_control_model_test.cpp ${tests}/run_control_test.cpp ${tests}/settings_test.cpp)
target_link_libraries(evolution_tests PRIVATE evolution GTest::gtest_main)
add_executable(experiment_tests
  ${tests}/experiment_statistics_test.cpp ${tests}/experiment_law_test.cpp
  ${tests}/exact_law_test.cpp ${tests}/experiment_rows_test.cpp ${tests}/experiment_rules_test.cpp)
target_link_libraries(experiment_tests PRIVATE experiment GTest::gtest_main)
add_executable(experiment_thread_tests ${tests}/experiment_thread_test.cpp ${tests}/law_sweep_test.cpp)
target_link_libraries(experiment_thread_tests PRIVATE experiment GTest::gtest_main)
add_executable(experiment_cli_tests ${tests}/experiment_cli_test.cpp)
target_link_libraries(experiment_cli_tests PRIVATE experiment_cli GTest::gtest_main)
