# Audio benchmarks: starting a music track, effect synthesis at start-up.
nimlet_add_bench(bench_audio
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_audio.cpp
  LIBS platform_audio
)
