/*
 * Builds a list of file names in the layout WM_DROPFILES expects, copies it into memory allocated
 * in the target window's process and posts the message with that address as its drop handle.
 */
#include "DropFiles.h"

#include "orvo/ScopedOwners.h"

#include <shlobj.h>

#include <cstring>
#include <string>

namespace gui {

bool DropFiles(HWND target, const std::vector<std::filesystem::path>& files, POINT point) {
    // The names follow the header, each ending in a zero, the list in a second zero.
    std::wstring names;
    for (const auto& file : files) {
        names += file.wstring();
        names += L'\0';
    }
    names += L'\0';
    DROPFILES header{};
    // An offset from the block's start, not a pointer, so it holds at whatever address the block
    // gets in the target.
    header.pFiles = sizeof header;
    header.pt = point;
    header.fNC = FALSE;
    header.fWide = TRUE;
    // For the single file C:\a the names take 6 characters, 4 plus two zeros: 12 bytes after the
    // 20-byte header.
    std::vector<char> block(sizeof header + names.size() * sizeof(wchar_t));
    std::memcpy(block.data(), &header, sizeof header);
    std::memcpy(block.data() + sizeof header, names.data(), names.size() * sizeof(wchar_t));

    DWORD processId = 0;
    GetWindowThreadProcessId(target, &processId);
    const Orvo::ScopedHandle process(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId));
    if (!process) {
        return false;
    }
    // Left to the target: its DragFinish releases the block.
    void* remote =
        VirtualAllocEx(process.Get(), nullptr, block.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    const bool written = remote != nullptr && WriteProcessMemory(process.Get(), remote, block.data(),
                                                                 block.size(), nullptr) != FALSE;
    return written && PostMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(remote), 0) != FALSE;
}

} // namespace gui
