# Project-wide compile settings, applied per target so that third-party code keeps its own.

option(VANTREL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(VANTREL_FUZZ "Build the fuzz targets (clang with libFuzzer)" OFF)

option(VANTREL_WERROR "Treat warnings as errors (the test run and CI turn it on)" OFF)

# -Wconversion for narrowing; clang's also counts every signed index used as a size, which GCC's
# leaves alone in C++, so both compilers warn alike.
set(VANTREL_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wold-style-cast -Wnon-virtual-dtor -Wconversion
                     -Wno-sign-conversion)
if(VANTREL_WERROR)
    list(APPEND VANTREL_WARNINGS -Werror)
endif()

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

# The glibc Korean locale that Wine needs to run a process under ANSI code page 949 with working
# non-ASCII file names; generated once into the build folder, so a fresh machine needs no locales
# installed beyond the package's sources.
set(VANTREL_LOCALE_DIR ${CMAKE_BINARY_DIR}/locale)
function(vantrel_korean_locale)
    if(TARGET vantrel_korean_locale)
        return()
    endif()
    set(locale ${VANTREL_LOCALE_DIR}/ko_KR.UTF-8)
    add_custom_command(OUTPUT ${locale}/LC_CTYPE
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${VANTREL_LOCALE_DIR}
                       COMMAND localedef -i ko_KR -f UTF-8 ${locale} || test -f ${locale}/LC_CTYPE
                       COMMENT "Generating the ko_KR.UTF-8 locale" VERBATIM)
    add_custom_target(vantrel_korean_locale ALL DEPENDS ${locale}/LC_CTYPE)
endfunction()

# The process environment that gives a test the ANSI code page: Wine's follows the locale
# variables, and so does the host's stand-in (Text::AnsiCodePage).
function(vantrel_code_page_environment codePage out)
    if(codePage EQUAL 949)
        set(environment "LC_ALL=ko_KR.UTF-8")
        if(WIN32)
            list(APPEND environment "LOCPATH=${VANTREL_LOCALE_DIR}")
        endif()
    elseif(codePage EQUAL 1252)
        set(environment "LC_ALL=C.UTF-8")
    else()
        message(FATAL_ERROR "No test environment for ANSI code page ${codePage}")
    endif()
    # Tells the test which code page it was meant to run under, so that it can check it does.
    list(APPEND environment "VANTREL_ANSI_CODE_PAGE=${codePage}")
    set(${out} "${environment}" PARENT_SCOPE)
endfunction()

# The process environment that gives a Windows test the screen resolution: Wine reads it from the
# prefix at the start of each process, and scripts/wine-exec.sh sets the test's desktop to it.
function(vantrel_dpi_environment dpi out)
    set(${out} "VANTREL_DPI=${dpi}" PARENT_SCOPE)
endfunction()

# vantrel_discover_tests(EXECUTABLE SUFFIX FILTER ENVIRONMENT TIMEOUT [property value...])
# The tests of EXECUTABLE that FILTER (a GoogleTest filter, empty for all) selects, their names
# ending in SUFFIX, each run with the process ENVIRONMENT (a list), TIMEOUT and the properties given.
function(vantrel_discover_tests executable suffix filter environment timeout)
    string(MAKE_C_IDENTIFIER "${executable}${suffix}" variant)
    if(filter MATCHES "^-")
        # The same suffix may name both halves of a filter: the cases left out get a list of their own.
        string(APPEND variant "_others")
    endif()
    set(testList ${variant}_TESTS)
    gtest_discover_tests(${executable} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 TEST_SUFFIX "${suffix}"
                         TEST_FILTER "${filter}" TEST_LIST ${testList}
                         PROPERTIES TIMEOUT ${timeout} ${ARGN})
    # The discovery passes a property's list value on as separate words, so the environment (a list)
    # is given to the discovered tests by a script of its own that runs after it. A filter that
    # selects nothing from a built program (a renamed test, a mistyped pattern) would silently drop
    # those runs: it fails. A preset that does not build the program (fuzz) lists none of its tests.
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${variant}_environment.cmake)
    string(CONCAT content "if(\"\${${testList}}\" STREQUAL \"\")\n"
                          "    if(EXISTS \"$<TARGET_FILE:${executable}>\")\n"
                          "        message(FATAL_ERROR \"${executable}: the filter '${filter}' selects no test\")\n"
                          "    endif()\n"
                          "    return()\n"
                          "endif()\n"
                          "set_tests_properties(\${${testList}} PROPERTIES ENVIRONMENT [==[${environment}]==])\n")
    file(GENERATE OUTPUT ${script} CONTENT "${content}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# vantrel_test(NAME SOURCES... [LIBS libs...] [TIMEOUT seconds] [CODE_PAGES cp...]
#              [CODE_PAGE_CASES pattern...] [DPIS dpi...] [NO_DESKTOP] [SLOW])
# A GoogleTest executable; on the Windows build its tests run under Wine through the emulator.
# Each Windows test takes a desktop of its own for the time it runs (a ctest resource, see
# scripts/wine-session.sh): its own display, keyboard focus, input queue, hot keys and named objects.
# A test that shows no window, sends no input and registers nothing system-wide (no hot key, no
# "Vantrel" mutex) says NO_DESKTOP and shares a Wine server with one other such test instead.
# With CODE_PAGES (1252, 949) every test runs once under each ANSI code page, its name ending in
# ".cp<number>". CODE_PAGE_CASES (GoogleTest patterns: Suite.Name, Suite.*, Prefix/Suite.*) names
# the tests whose behaviour depends on the code page, when not all of them do: only those run under
# each code page; the others run once, under the first, and their names get no such ending.
# With DPIS (96, 144) every test runs once at each screen resolution, its name ending in ".dpi<number>".
# SLOW tests (seconds each, as a crash's dump or a start of the program under Wine) start before the
# others, so that a run on a clean clone does not end waiting for them; ctest learns the real costs
# from the first run.
function(vantrel_test name)
    cmake_parse_arguments(ARG "NO_DESKTOP;SLOW" "TIMEOUT" "SOURCES;LIBS;CODE_PAGES;CODE_PAGE_CASES;DPIS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    if(ARG_CODE_PAGE_CASES AND NOT ARG_CODE_PAGES)
        message(FATAL_ERROR "${name}: CODE_PAGE_CASES without CODE_PAGES")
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
    set(properties "")
    if(ARG_SLOW)
        set(properties COST 100)
    endif()
    if(WIN32)
        if(ARG_NO_DESKTOP)
            list(APPEND properties RESOURCE_GROUPS server:1)
        else()
            list(APPEND properties RESOURCE_GROUPS desktop:1)
        endif()
    endif()
    if(NOT ARG_CODE_PAGES AND NOT ARG_DPIS)
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                             PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${environment}" ${properties})
        return()
    endif()
    # "-" stands for an axis the test does not vary.
    set(codePages ${ARG_CODE_PAGES})
    if(NOT codePages)
        set(codePages -)
    endif()
    set(dpis ${ARG_DPIS})
    if(NOT dpis)
        set(dpis -)
    endif()
    list(JOIN ARG_CODE_PAGE_CASES ":" codePageCases)
    list(GET codePages 0 firstCodePage)
    foreach(codePage IN LISTS codePages)
        foreach(dpi IN LISTS dpis)
            set(codePageSuffix "")
            set(dpiSuffix "")
            set(variantEnvironment ${environment})
            if(NOT codePage STREQUAL "-")
                vantrel_code_page_environment(${codePage} codePageEnvironment)
                list(APPEND variantEnvironment ${codePageEnvironment})
                set(codePageSuffix ".cp${codePage}")
                if(codePage EQUAL 949 AND WIN32)
                    vantrel_korean_locale()
                    add_dependencies(${name} vantrel_korean_locale)
                endif()
            endif()
            if(NOT dpi STREQUAL "-")
                vantrel_dpi_environment(${dpi} dpiEnvironment)
                list(APPEND variantEnvironment ${dpiEnvironment})
                set(dpiSuffix ".dpi${dpi}")
            endif()
            if(NOT codePageCases)
                vantrel_discover_tests(${name} "${codePageSuffix}${dpiSuffix}" "" "${variantEnvironment}"
                                       ${ARG_TIMEOUT} ${properties})
                continue()
            endif()
            if(codePage STREQUAL firstCodePage)
                vantrel_discover_tests(${name} "${dpiSuffix}" "-${codePageCases}" "${variantEnvironment}"
                                       ${ARG_TIMEOUT} ${properties})
            endif()
            vantrel_discover_tests(${name} "${codePageSuffix}${dpiSuffix}" "${codePageCases}"
                                   "${variantEnvironment}" ${ARG_TIMEOUT} ${properties})
        endforeach()
    endforeach()
endfunction()

# The debugging information goes into TARGET.debug beside the program, which names it for the
# debugger. Left inside, Wine reads its megabytes into the memory of every run along with the
# program's code.
function(vantrel_separate_debug_info target)
    if(NOT WIN32)
        return()
    endif()
    add_custom_command(TARGET ${target} POST_BUILD
                       COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}>
                               $<TARGET_FILE:${target}>.debug
                       COMMAND ${CMAKE_OBJCOPY} --strip-debug
                               --add-gnu-debuglink=$<TARGET_FILE:${target}>.debug $<TARGET_FILE:${target}>
                       WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
                       VERBATIM)
endfunction()
