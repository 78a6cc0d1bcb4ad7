nimlet_add_bench(bench_prefs SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_prefs.cpp LIBS platform_services)
