# The game executable. It links every screen library that exists, carries its
# pictures and sounds inside itself, and finds its documents beside it.
add_executable(cadencello src/main.cpp)
set(cad_program_libs)
foreach(lib IN ITEMS cad_startup cad_engine cad_exercise cad_menu cad_levels cad_games
                     cad_game_launchers cad_listening cad_options cad_design cad_forms cad_shell)
  if(TARGET ${lib})
    list(APPEND cad_program_libs ${lib})
  endif()
endforeach()
target_link_libraries(cadencello PRIVATE ${cad_program_libs} Qt6::Widgets)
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
