# Checks that the game's #include lines only point down the ranks of the layout:
#   cmake -DSRC=<src folder> -P tools/check_layers.cmake
# A folder may include a folder of a lower rank, itself, and the pairs of the same rank
# listed in ALLOWED_SAME_RANK; a scene never includes another scene. Exits with an
# error naming every file and line that breaks the rule.
#
# The ranks, lowest first. platform/ is rank 0 and sees nothing of the game; sandbox/
# is the engine's example and sees platform/ only.
cmake_minimum_required(VERSION 3.25)

set(RANK_platform 0)
set(RANK_sandbox 1)
set(RANK_core 1)
set(RANK_services 2)
set(RANK_online 2)
set(RANK_story 3)
set(RANK_pet 3)
set(RANK_scenes 4)
set(RANK_debug 5)
set(RANK_app 5)
# Same-rank pairs that may include (from>to); never both ways.
set(ALLOWED_SAME_RANK "online>services" "pet>story" "app>debug")
# sandbox/ may see platform/ only, whatever the ranks say.
set(ONLY_PLATFORM sandbox)

if(NOT SRC)
  message(FATAL_ERROR "check_layers: pass -DSRC=<the src folder>")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)
if(NOT IS_DIRECTORY "${SRC}")
  message(FATAL_ERROR "check_layers: no folder ${SRC}")
endif()

# The layer of a path below src/: its top folder, or scenes/<name> for a scene.
function(layer_of rel out)
  string(REGEX MATCH "^[^/]+" top "${rel}")
  if(top STREQUAL "scenes")
    string(REGEX MATCH "^scenes/[^/]+" top "${rel}")
  endif()
  set(${out} "${top}" PARENT_SCOPE)
endfunction()

function(rank_of layer out)
  string(REGEX REPLACE "/.*" "" top "${layer}")
  if(NOT DEFINED RANK_${top})
    set(${out} "" PARENT_SCOPE)
  else()
    set(${out} "${RANK_${top}}" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
set(problems "")
foreach(rel IN LISTS sources)
  layer_of("${rel}" from)
  rank_of("${from}" fromRank)
  if(fromRank STREQUAL "")
    string(APPEND problems "\n  ${rel}: folder '${from}' has no rank; add it to tools/check_layers.cmake")
    continue()
  endif()
  if(from STREQUAL "platform")
    continue()  # the engine layer has its own module rules
  endif()
  file(STRINGS "${SRC}/${rel}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" target "${line}")
    if(NOT EXISTS "${SRC}/${target}")
      continue()  # a header beside the file or of a library
    endif()
    layer_of("${target}" to)
    rank_of("${to}" toRank)
    if(from STREQUAL to OR to STREQUAL "platform")
      continue()
    endif()
    string(REGEX REPLACE "/.*" "" fromTop "${from}")
    string(REGEX REPLACE "/.*" "" toTop "${to}")
    set(why "")
    if(fromTop IN_LIST ONLY_PLATFORM)
      set(why "${fromTop}/ may include platform/ only")
    elseif(fromTop STREQUAL "scenes" AND toTop STREQUAL "scenes")
      set(why "a scene never includes another scene; move what both need down a rank")
    elseif(toRank STREQUAL "")
      set(why "folder '${to}' has no rank")
    elseif(toRank GREATER fromRank)
      set(why "${from} (rank ${fromRank}) includes ${to} (rank ${toRank}): includes only point down")
    elseif(toRank EQUAL fromRank AND NOT fromTop STREQUAL toTop AND NOT "${fromTop}>${toTop}" IN_LIST ALLOWED_SAME_RANK)
      set(why "${from} and ${to} share rank ${fromRank} and are not an allowed pair")
    endif()
    if(why)
      string(APPEND problems "\n  ${rel}: #include \"${target}\": ${why}")
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "check_layers: includes that break the ranks:${problems}")
endif()
message(STATUS "check_layers: every include points down")
