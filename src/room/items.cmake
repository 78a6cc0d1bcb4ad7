# Items: the item drawer and its cards, drinks, the spinner and the drop-item record.
target_sources(game_room PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/drag_item.cpp
  ${CMAKE_CURRENT_LIST_DIR}/item_drawer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/item_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/item_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/item_ui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rotate_item.cpp
)
# The cards read and toggle the drawer through the interface's manager.
target_link_libraries(game_room PUBLIC game_ui)
# The room, pet and interface libraries name each other; repeat them on link lines.
set_property(TARGET game_room APPEND PROPERTY LINK_INTERFACE_MULTIPLICITY 3)
