# Items: the item drawer and its cards, drinks, the spinner and the drop-item record.
target_sources(game_room PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/drag_item.cpp
  ${CMAKE_CURRENT_LIST_DIR}/item_drawer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/item_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/item_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/item_ui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rotate_item.cpp
)
