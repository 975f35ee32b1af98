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
