# Interface frame cost: 500 elements of which 200 texts (target: at most 2 ms of CPU per frame).
nimlet_add_bench(bench_ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_ui.cpp LIBS platform_ui platform_render
  platform_backend_sdl_gl)
