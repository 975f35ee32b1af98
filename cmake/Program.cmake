# The game executable. It links every screen library that exists.
add_executable(cadencello src/main.cpp)
set(cad_program_libs)
foreach(lib IN ITEMS cad_startup cad_engine cad_exercise cad_menu cad_levels cad_games
                     cad_game_launchers cad_listening cad_options cad_forms cad_shell)
  if(TARGET ${lib})
    list(APPEND cad_program_libs ${lib})
  endif()
endforeach()
target_link_libraries(cadencello PRIVATE ${cad_program_libs} Qt6::Widgets)
