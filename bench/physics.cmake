# Physics step cost of a busy room (target: at most 0.3 ms per fixed step).
nimlet_add_bench(bench_physics SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_physics.cpp LIBS platform_physics platform_core)
target_include_directories(bench_physics PRIVATE ${CMAKE_SOURCE_DIR}/tests)
