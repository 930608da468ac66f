# A start-up library that links only the main window's library, though its
# rule would let it include the experiments too.
list(APPEND targets shell)
set(shell_folder shell)
set(shell_files shell/start.cpp)
set(shell_sees shell ui evolution)
set(shell_links ui)
set(library_folders evolution experiment shell ui)
