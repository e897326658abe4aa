# Loading a system library the first time one of its functions is called instead of at start.
# Each library a program imports is mapped, with what it imports in turn, before the program's
# first instruction, and stays for the whole run: under Wine comdlg32 alone brings the printing
# system and its network libraries along. The delay-import libraries are made at configure time
# from the toolchain's own import libraries, under the same names, in a folder of their own that
# the linker searches first: every library of the program that names one gets the delayed form.

set(VANTREL_DELAY_LOAD_DIR ${CMAKE_BINARY_DIR}/delay-load)

# The delay-import library of NAME (as in NAME.dll), made once per build folder.
function(vantrel_delay_import_library name)
    set(library ${VANTREL_DELAY_LOAD_DIR}/lib${name}.a)
    if(NOT EXISTS ${library})
        find_library(import_${name} NAMES ${name} REQUIRED NO_CACHE)
        execute_process(COMMAND ${CMAKE_NM} ${import_${name}} OUTPUT_VARIABLE symbols
                        COMMAND_ERROR_IS_FATAL ANY)
        string(REGEX MATCHALL "I __imp_[^\n]+" imports "${symbols}")
        list(TRANSFORM imports REPLACE "^I __imp_" "")
        list(REMOVE_DUPLICATES imports)
        list(JOIN imports "\n" exports)
        file(MAKE_DIRECTORY ${VANTREL_DELAY_LOAD_DIR})
        file(WRITE ${VANTREL_DELAY_LOAD_DIR}/${name}.def "LIBRARY ${name}.dll\nEXPORTS\n${exports}\n")
        execute_process(COMMAND ${CMAKE_DLLTOOL} --input-def ${VANTREL_DELAY_LOAD_DIR}/${name}.def
                                --output-delaylib ${library} COMMAND_ERROR_IS_FATAL ANY)
    endif()
endfunction()

# TARGET loads these libraries on first use.
function(vantrel_delay_load target)
    if(NOT WIN32)
        return()
    endif()
    foreach(name IN LISTS ARGN)
        vantrel_delay_import_library(${name})
    endforeach()
    target_link_directories(${target} BEFORE PRIVATE ${VANTREL_DELAY_LOAD_DIR})
    target_link_libraries(${target} PRIVATE ${ARGN} delayimp)
endfunction()
