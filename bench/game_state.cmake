# Creating the game-state record from a full saved game.
nimlet_add_bench(bench_game_state SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_game_state.cpp LIBS game_core)
