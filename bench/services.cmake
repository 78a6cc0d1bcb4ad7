# Benchmarks of the platform services.
nimlet_add_bench(bench_http SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_http.cpp LIBS platform_services Threads::Threads)
