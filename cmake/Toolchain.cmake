# Compiler settings shared by every target: warnings as errors, sanitizers, ccache.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
  set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

add_compile_options(-Wall -Wextra -Wpedantic -Werror -Wno-error=deprecated-declarations)

if(ERP_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# erp_add_test(NAME SOURCES... LIBS ...): one GoogleTest executable; each test case becomes a
# ctest entry. Tests pick the offscreen platform themselves (see tests/support).
# BOTH_ENGINES: the suite touches the ERP database and runs a second time on the server engine
# (its tests named "server:..."), against the cluster ./test starts.
# SERVER_ONLY: the suite is about the server itself (its connections, its restarts) and runs on
# the server engine only, named "server:..." too.
# Every test carries its program's name as a ctest label, so `./test -L kill_tests` selects a
# whole program whatever its test cases are called (`-R ^server:` selects the server's half).
# One value per property: gtest_discover_tests spreads a list's items as words of their own, so
# a second variable or label in one list would become a property name and be lost.
function(erp_add_test name)
  cmake_parse_arguments(T "BOTH_ENGINES;SERVER_ONLY" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock erp_test_main)
  if(NOT T_SERVER_ONLY)
    gtest_discover_tests(${name}
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${name})
  endif()
  if(T_SERVER_ONLY OR T_BOTH_ENGINES)
    gtest_discover_tests(${name}
      TEST_PREFIX "server:"
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ENVIRONMENT_MODIFICATION "ERP_TEST_ENGINE=set:server"
                 LABELS ${name})
  endif()
endfunction()
