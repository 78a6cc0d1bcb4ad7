# Frame cost of the busy main room, headless (target: at most 2 ms of CPU per frame).
nimlet_add_bench(bench_room SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_room.cpp
  LIBS scene_main platform_physics)
