# Feeding: the food drawer and its cards, food pieces and their rules.
target_sources(game_room PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/carried_piece.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drag_food.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drawer_card.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drawer_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/food_drawer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/food_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/food_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/food_ui.cpp
)
# The cards read and toggle the drawer through the interface's manager.
target_link_libraries(game_room PUBLIC game_ui)
