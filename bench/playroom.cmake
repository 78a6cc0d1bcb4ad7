# Frame cost of the play room with its visitor, 30 drop items and the camera moving,
# headless (target: at most 2 ms of CPU per frame).
nimlet_add_bench(bench_playroom SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_playroom.cpp
  LIBS scene_playroom platform_physics)
