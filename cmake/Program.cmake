# The game executable: the screens, its pictures and sounds carried inside
# itself, and its documents found beside it.
add_executable(cadencello src/main.cpp)
target_link_libraries(cadencello PRIVATE cad_screens Qt6::Widgets)
if(COMMAND cad_embed_resources)
  cad_embed_resources(cadencello)
endif()

# The files the game opens by name from its folder, copied next to the built
# program so that it also runs from build/.
set(cad_game_files)
foreach(f IN ITEMS rythme.sty aide.pdf Change_res.txt)
  if(EXISTS ${CMAKE_SOURCE_DIR}/resources/${f})
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${f}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/resources/${f} ${CMAKE_BINARY_DIR}/${f}
      DEPENDS ${CMAKE_SOURCE_DIR}/resources/${f})
    list(APPEND cad_game_files ${CMAKE_BINARY_DIR}/${f})
  endif()
endforeach()
add_custom_target(cad_game_files ALL DEPENDS ${cad_game_files})
