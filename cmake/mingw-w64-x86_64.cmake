# Cross build of the Windows program with Debian's mingw-w64 (posix thread model, so std::thread and
# std::mutex work).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

if(CMAKE_HOST_WIN32)
    # MSYS2's MINGW64 shell: the same compiler, under its native names; tests run directly (configure
    # with CMAKE_CROSSCOMPILING_EMULATOR empty there: the win preset runs them under Wine).
    set(CMAKE_C_COMPILER gcc)
    set(CMAKE_CXX_COMPILER g++)
    set(CMAKE_RC_COMPILER windres)
else()
    set(VANTREL_MINGW_TRIPLE x86_64-w64-mingw32)
    set(CMAKE_C_COMPILER ${VANTREL_MINGW_TRIPLE}-gcc-posix)
    set(CMAKE_CXX_COMPILER ${VANTREL_MINGW_TRIPLE}-g++-posix)
    set(CMAKE_RC_COMPILER ${VANTREL_MINGW_TRIPLE}-windres)

    set(CMAKE_FIND_ROOT_PATH /usr/${VANTREL_MINGW_TRIPLE})
    set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
    set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
    set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
    set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
endif()

# The program must run alone on a Windows machine: no MinGW run-time DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
