# zampo_latency: the game's program linked again with the input-latency probe (latency.cpp); run by
# bench/real/latency.sh, which scripts/bench-real.sh calls.
add_executable(zampo_latency ${PROJECT_SOURCE_DIR}/frontend/main.cpp latency.cpp)
target_link_libraries(zampo_latency PRIVATE zampo_game zampo_sdl)
target_link_options(zampo_latency PRIVATE
  -Wl,--wrap=_Z7PollKeys                # PollKey(int16_t)
  -Wl,--wrap=_Z11TimerEnableib          # TimerEnable(TimerId, bool)
  -Wl,--wrap=_Z14SurfaceRefreshi        # SurfaceRefresh(SurfaceId)
  -Wl,--wrap=_Z17tmrKeyBoard_Timerv     # tmrKeyBoard_Timer()
  -Wl,--wrap=SDL_UpdateWindowSurfaceRects
  -Wl,--wrap=SDL_PollEvent
  -Wl,--wrap=SDL_WaitEventTimeout)
add_dependencies(zampo_latency zampo_assets)
