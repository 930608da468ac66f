# Fails when a source file includes a header of a layer above its own, so that
# every library stays on one floor:
#   shell (start-up, menu, help)  ->  ui (main window), about (About window),
#                                      experiment_window (Experiments window)
#   ui  ->  evolution (the simulation, plain C++, with its port IMainView.h)
#   experiment_window, experiment_cli  ->  experiment  ->  evolution
#   experiment_window  ->  ui's saving of files (save_file.h, save_dialog.h, chart_picture.h)
#   fuzz (fuzz targets)  ->  experiment_cli, experiment, evolution (through the
#                            recording view)
# Inside evolution the engine never reaches up to the run controls.
# The build must see the same floors: a file may include a library's folder
# only when its target links that library (or a library that passes it on),
# and a library links only libraries of the folders its rule names.
# Usage: cmake -DSOURCE_DIR=<project> -DTARGETS=<target_edges.cmake> -P layers.cmake
# (TARGETS as tests/checks/target_edges.cmake writes it at configure time)
cmake_minimum_required(VERSION 3.25)

# folder, then the include prefixes its files may use
set(rules
  "evolution evolution/"
  "experiment experiment/ evolution/"
  "experiment_cli experiment_cli/ experiment/ evolution/"
  "experiment_window experiment_window/ experiment/ evolution/ ui/save_file.h ui/save_dialog.h ui/chart_picture.h"
  "ui ui/ evolution/"
  "about about/"
  "shell shell/ ui/ about/ experiment_window/ experiment/ evolution/"
  "fuzz fuzz/ experiment_cli/ experiment/ evolution/ tests/recording_main_view.h"
)

set(faults "")

function(check_includes file allowed)
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*/[^\"]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE ".*\"([^\"]*)\".*" "\\1" header "${line}")
    set(ok FALSE)
    foreach(prefix IN LISTS allowed)
      string(FIND "${header}" "${prefix}" at)
      if(at EQUAL 0)
        set(ok TRUE)
      endif()
    endforeach()
    if(NOT ok)
      file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
      string(APPEND faults "\n  ${shown} includes ${header}")
    endif()
  endforeach()
  set(faults "${faults}" PARENT_SCOPE)
endfunction()

foreach(rule IN LISTS rules)
  separate_arguments(parts UNIX_COMMAND "${rule}")
  list(POP_FRONT parts folder)
  file(GLOB sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file IN LISTS sources)
    check_includes(${file} "${parts}")
  endforeach()
endforeach()

# The simulation, the experiments and the fuzz targets know nothing of Qt.
file(GLOB plain ${SOURCE_DIR}/evolution/* ${SOURCE_DIR}/experiment/* ${SOURCE_DIR}/experiment_cli/*
     ${SOURCE_DIR}/fuzz/*.h ${SOURCE_DIR}/fuzz/*.cpp)
foreach(file IN LISTS plain)
  file(STRINGS ${file} qt REGEX "^[ \t]*#[ \t]*include[ \t]*<Q")
  if(qt)
    file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
    string(APPEND faults "\n  ${shown} includes Qt")
  endif()
endforeach()

# Only the run controls and the umbrella header include the run controls.
file(GLOB engine ${SOURCE_DIR}/evolution/*)
list(FILTER engine EXCLUDE REGEX "/(run_control\\.(h|cpp)|evolution\\.h|CMakeLists\\.txt)$")
foreach(file IN LISTS engine)
  file(STRINGS ${file} up REGEX "#[ \t]*include[ \t]*\"evolution/(run_control|evolution)\\.h\"")
  if(up)
    file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
    string(APPEND faults "\n  ${shown} reaches up to the run controls")
  endif()
endforeach()

# Includes that the targets declare: a header of a library's folder is seen
# only by the targets that link the library.
include(${TARGETS})
foreach(target IN LISTS targets)
  foreach(file IN LISTS ${target}_files)
    file(STRINGS ${SOURCE_DIR}/${file} includes
         REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*/[^\"]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE ".*\"([^/\"]*)/[^\"]*\".*" "\\1" folder "${line}")
      if(folder IN_LIST library_folders AND NOT folder IN_LIST ${target}_sees)
        string(REGEX REPLACE ".*\"([^\"]*)\".*" "\\1" header "${line}")
        string(APPEND faults
                    "\n  ${file} includes ${header}, but ${target} links no library of ${folder}/")
      endif()
    endforeach()
  endforeach()
endforeach()

# Links that the rules allow: each target of a folder with a rule links only
# libraries of the folders that the rule names.
foreach(rule IN LISTS rules)
  separate_arguments(parts UNIX_COMMAND "${rule}")
  list(POP_FRONT parts folder)
  list(TRANSFORM parts REPLACE "/.*" "" OUTPUT_VARIABLE named_folders)
  foreach(target IN LISTS targets)
    if(NOT ${target}_folder STREQUAL folder)
      continue()
    endif()
    foreach(linked IN LISTS ${target}_links)
      if(NOT linked IN_LIST named_folders)
        string(APPEND faults "\n  ${target} links a library of ${linked}/, which the rule of ${folder}/ does not name")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes and links that cross the layers:${faults}")
endif()
