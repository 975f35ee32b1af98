# The screens of the game in one library. The screens open and refresh one
# another (the player screen opens the menu, the menu opens the exercise and
# games screens, those come back to the menu and the player screen), so they
# form one unit; as one library the graph of libraries stays a tree:
#   platform layers <- texts, content, design <- engine <- cad_screens <- program.
# Each folder below keeps its own sources; a new screen folder is added here.
set(cad_screen_dirs startup menu levels exercise games options listen)

set(cad_screen_sources)
foreach(dir IN LISTS cad_screen_dirs)
  file(GLOB dir_sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/src/${dir}/*.h ${CMAKE_SOURCE_DIR}/src/${dir}/*.inc)
  list(APPEND cad_screen_sources ${dir_sources})
endforeach()

add_library(cad_screens STATIC ${cad_screen_sources})
target_include_directories(cad_screens PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(cad_screens PUBLIC cad_engine cad_texts cad_content cad_design cad_forms cad_shell cad_res
                                         cad_db Qt6::Widgets Qt6::Svg OpenSSL::Crypto)

# The web site the menu's globe opens.
set(CADENCELLO_WEB_ADDRESS "https://cadencello.example.org/" CACHE STRING
    "The web site the menu's globe opens")
target_compile_definitions(cad_screens PRIVATE CADENCELLO_WEB_ADDRESS="${CADENCELLO_WEB_ADDRESS}")
