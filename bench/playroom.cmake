# Frame cost of the play room with its visitor, 30 drop items and the camera moving,
# headless, and the escape chase running (target: at most 2 ms of CPU per frame each).
nimlet_add_bench(bench_playroom SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_playroom.cpp
  LIBS scene_playroom platform_physics)
