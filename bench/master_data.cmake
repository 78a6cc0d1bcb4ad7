# Loading the master data tables (the target is at most 20 ms for all of them).
nimlet_add_bench(bench_master_data
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_master_data.cpp
  LIBS game_core)
