# Included at configure time: vorlix_write_target_edges() writes to
# <build>/target_edges.cmake what
# the layer check (layers.cmake) knows of the project's targets. For each
# target: the files it is built from (a library also owns the headers of its
# folder) and the folders it may include from, which are its own and those of
# the libraries it links, with the libraries they pass on (PUBLIC or
# INTERFACE); and the folders of the libraries it links itself.
# Call it once every folder has declared its targets.

function(vorlix_project_targets folder out)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    vorlix_project_targets(${subfolder} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The folder of a target of the project, or nothing for any other link item.
function(vorlix_target_folder item out)
  set(folder "")
  if(TARGET ${item})
    get_target_property(imported ${item} IMPORTED)
    if(NOT imported)
      get_target_property(source_dir ${item} SOURCE_DIR)
      file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${source_dir})
    endif()
  endif()
  set(${out} ${folder} PARENT_SCOPE)
endfunction()

# The project's libraries that `target` links and those they pass on.
function(vorlix_linked_libraries target out)
  get_target_property(pending ${target} LINK_LIBRARIES)
  set(seen "")
  while(pending)
    list(POP_FRONT pending item)
    vorlix_target_folder("${item}" folder)
    if(NOT folder OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(passed ${item} INTERFACE_LINK_LIBRARIES)
    if(passed)
      list(FILTER passed EXCLUDE REGEX "^\\$<")  # $<LINK_ONLY:...>: linked, not included
      list(APPEND pending ${passed})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(vorlix_write_target_edges)
  vorlix_project_targets(${PROJECT_SOURCE_DIR} targets)
  set(text "")
  set(library_folders "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "UTILITY")
      continue()
    endif()
    vorlix_target_folder(${target} folder)
    get_target_property(sources ${target} SOURCES)
    set(files "")
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder})
      cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${source} generated)
      if(source MATCHES "\\.(cpp|h)$" AND EXISTS ${source} AND NOT generated)
        file(RELATIVE_PATH source ${PROJECT_SOURCE_DIR} ${source})
        list(APPEND files ${source})
      endif()
    endforeach()
    if(type MATCHES "^(STATIC|SHARED|MODULE|INTERFACE)_LIBRARY$")
      list(APPEND library_folders ${folder})
      file(GLOB headers RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${folder}/*.h)
      list(APPEND files ${headers})
    endif()
    if(NOT files)
      continue()  # built from generated files alone, as Qt's resources are
    endif()
    vorlix_linked_libraries(${target} libraries)
    set(sees ${folder})
    foreach(library IN LISTS libraries)
      vorlix_target_folder(${library} library_folder)
      list(APPEND sees ${library_folder})
    endforeach()
    list(REMOVE_DUPLICATES sees)
    get_target_property(direct ${target} LINK_LIBRARIES)
    set(links "")
    foreach(item IN LISTS direct)
      vorlix_target_folder("${item}" item_folder)
      list(APPEND links ${item_folder})
    endforeach()
    string(APPEND text "list(APPEND targets ${target})\n"
                       "set(${target}_folder ${folder})\n"
                       "set(${target}_files ${files})\n"
                       "set(${target}_sees ${sees})\n"
                       "set(${target}_links ${links})\n")
  endforeach()
  list(REMOVE_DUPLICATES library_folders)
  string(APPEND text "set(library_folders ${library_folders})\n")
  file(WRITE ${PROJECT_BINARY_DIR}/target_edges.cmake "${text}")
endfunction()
