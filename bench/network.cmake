# Worst frame of the title, the main room and the play room with the content server
# down, silent, answering 404, garbage or no HTTP at all (target: no frame above 50 ms).
nimlet_add_bench(bench_network SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_network.cpp
  LIBS scene_title scene_main scene_playroom game_online platform_physics)
