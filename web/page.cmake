# The main page's module: the simulation and its binding, in one script that
# holds its WebAssembly (so the page works opened from disk).
set(page_exports _vorlix_start _vorlix_run _vorlix_step _vorlix_pause _vorlix_reset
                 _vorlix_slider _vorlix_tick _vorlix_computing _vorlix_speak _malloc _free)
list(JOIN page_exports "," page_exports)
# The status line's speech keeps the desktop's pace, a plain part of ui/.
add_executable(vorlix_page page/page_main.cpp page/page_view.cpp ${top}/ui/announcement_pace.cpp)
target_link_libraries(vorlix_page PRIVATE evolution)
target_link_options(vorlix_page PRIVATE
  -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=VorlixPage -sSINGLE_FILE=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=16MB
  -sASYNCIFY=1 "SHELL:-s ASYNCIFY_IMPORTS=[page_yield]"
  "SHELL:-s EXPORTED_FUNCTIONS=[${page_exports}]"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=[ccall]"
  "SHELL:--js-library ${CMAKE_CURRENT_SOURCE_DIR}/page/page_bridge.js")
set_target_properties(vorlix_page PROPERTIES LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/page/page_bridge.js)
