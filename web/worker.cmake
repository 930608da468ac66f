# The experiments' module for the page's Web Worker: on the worker's thread
# in one script that holds its WebAssembly (so it works opened from disk), or
# with pthreads beside its .wasm for a cross-origin isolated page.
set(exports _exp_prepare _exp_start _exp_start_csv _exp_run_some _exp_done _exp_finished
            _exp_cancel _exp_take_csv _exp_finish_csv _exp_results _exp_law _exp_map
            _exp_clock_seed _exp_time_left _exp_main_settings)
list(JOIN exports "," exports)
if(VORLIX_WEB_FLAVOUR STREQUAL "threads")
  set(module vorlix_threads)
  # A pthread whose worker is not in the pool when it starts waits for the
  # event loop that the waiting worker holds: every thread comes from the
  # pool, which the page sizes to its cores (at most 16).
  set(flavour_options -sPTHREAD_POOL_SIZE=Module.threads -sINITIAL_MEMORY=256MB
                      -sENVIRONMENT=worker -sEXPORT_NAME=VorlixThreads)
else()
  set(module vorlix_worker)
  set(flavour_options -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=32MB
                      -sENVIRONMENT=worker -sEXPORT_NAME=VorlixWorker)
endif()
add_executable(${module} experiments/experiments_binding.cpp)
target_link_libraries(${module} PRIVATE experiment)
target_link_options(${module} PRIVATE -sMODULARIZE=1 ${flavour_options}
  "SHELL:-s EXPORTED_FUNCTIONS=[${exports}]"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=[ccall,UTF8ToString]")
