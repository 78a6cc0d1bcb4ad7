# Render benchmarks: need a display (run under xvfb-run on CI).
nimlet_add_bench(bench_render SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_render.cpp
  LIBS sandbox_scene platform_render platform_backend_sdl_gl platform_backend_common)
foreach(module platform_ui platform_physics)
  if(TARGET ${module})
    target_link_libraries(bench_render PRIVATE ${module})
  endif()
endforeach()
# The start-up benchmark also runs the real program when it is part of the build, next
# to an empty GL window as the yardstick.
if(TARGET nimlet)
  add_executable(bench_empty_gl_window ${CMAKE_CURRENT_LIST_DIR}/empty_gl_window.cpp)
  target_link_libraries(bench_empty_gl_window PRIVATE platform_backend_common PkgConfig::SDL2 PkgConfig::EPOXY)
  target_compile_definitions(bench_render PRIVATE NIMLET_PROGRAM="$<TARGET_FILE:nimlet>"
    EMPTY_GL_WINDOW_PROGRAM="$<TARGET_FILE:bench_empty_gl_window>")
  add_dependencies(bench_render nimlet bench_empty_gl_window)
endif()
