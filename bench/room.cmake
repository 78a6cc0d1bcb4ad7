# Frame cost of the busy main room, headless (target: at most 2 ms of CPU per frame), and
# windowed on the real renderer against a bare-GL replay of its frame (needs a display).
nimlet_add_bench(bench_room SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_room.cpp ${CMAKE_CURRENT_LIST_DIR}/bare_replay.cpp
  LIBS scene_main platform_physics platform_render platform_backend_sdl_gl PkgConfig::SDL2 PkgConfig::EPOXY)
