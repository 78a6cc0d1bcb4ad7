# Idle CPU of the main room, normal and battery saving (target: saving costs at most half).
nimlet_add_bench(bench_idle SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_idle.cpp
  LIBS scene_main platform_physics)
