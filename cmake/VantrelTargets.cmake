# Project-wide compile settings, applied per target so that third-party code keeps its own.

option(VANTREL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

set(VANTREL_WARNINGS -Wall -Wextra -Wpedantic -Werror)

function(vantrel_defaults target)
    target_compile_options(${target} PRIVATE ${VANTREL_WARNINGS})
    if(VANTREL_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all
                                                 -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
    if(WIN32)
        # The program speaks the system's ANSI code page; wide calls are named explicitly where needed.
        target_compile_definitions(${target} PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601
                                                     WINVER=0x0601)
    endif()
endfunction()

function(vantrel_library target)
    add_library(${target} STATIC ${ARGN})
    vantrel_defaults(${target})
endfunction()

# vantrel_test(NAME SOURCES... [LIBS libs...] [TIMEOUT seconds])
# A GoogleTest executable; on the Windows build its tests run under Wine through the emulator.
function(vantrel_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    vantrel_defaults(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main)
    if(WIN32)
        # A console test program still gets the GUI libraries: tests drive real windows.
        target_link_libraries(${name} PRIVATE user32 gdi32)
    endif()
    set(environment "")
    if(WIN32)
        # Wine sees the Linux file system as drive Z:.
        set(environment "VANTREL_ARTIFACTS=Z:${CMAKE_BINARY_DIR}/artifacts")
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                         PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${environment}")
endfunction()
