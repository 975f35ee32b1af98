# cad_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable, run headless (Qt offscreen, SDL dummy audio) by CTest.
# The shared main in tests/support sets those drivers before anything starts.
# A table's cases are listed under the names the table gives them (or their
# index), never under the bytes of their values, which would change every run.
include(GoogleTest)
function(cad_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE cad_testmain ${T_LIBS})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy"
               TIMEOUT 600)
endfunction()

# cad_add_journey(<name> SOURCES <files...> [LIBS <targets...>] [AUDIO <driver>])
# A journey on a real display: the program <name>_tests (the real screens, the
# program's resources, the test's main) run by tests/support/under_xvfb.sh on a
# virtual X server with a window manager, as the CTest test <name>_under_xvfb.
# Journeys take the one virtual display in turn.
function(cad_add_journey name)
  cmake_parse_arguments(J "" "AUDIO" "SOURCES;LIBS" ${ARGN})
  if(NOT J_AUDIO)
    set(J_AUDIO dummy)
  endif()
  add_executable(${name}_tests ${J_SOURCES})
  target_link_libraries(${name}_tests PRIVATE cad_testmain cad_screens cad_db PkgConfig::SQLITE3 ${J_LIBS})
  target_compile_definitions(${name}_tests PRIVATE CAD_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_include_directories(${name}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  if(COMMAND cad_embed_resources)
    cad_embed_resources(${name}_tests)
  endif()
  find_program(CAD_XVFB_RUN xvfb-run)
  if(CAD_XVFB_RUN)
    add_test(NAME ${name}_under_xvfb
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/support/under_xvfb.sh $<TARGET_FILE:${name}_tests>)
    set_tests_properties(${name}_under_xvfb PROPERTIES RESOURCE_LOCK x_display TIMEOUT 300
                         ENVIRONMENT "SDL_AUDIODRIVER=${J_AUDIO};SDL_VIDEODRIVER=dummy")
  endif()
endfunction()
