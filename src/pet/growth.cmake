# Growth: level-up, the choice of the next kind, the level-up panel, evolution.
target_sources(game_pet PRIVATE
  growth.cpp
  level_up_panel.cpp
)
# The evolution moves the main camera (the room library names this one back).
target_link_libraries(game_pet PUBLIC game_room)
