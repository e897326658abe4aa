#include "orvo/CrashHandler.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace Orvo {

namespace {

LPTOP_LEVEL_EXCEPTION_FILTER WINAPI NoUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER) {
    return nullptr;
}

std::int32_t Displacement32(const std::uint8_t* at) {
    std::int32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

const std::uint8_t* ThroughPointer(const std::uint8_t* slot) {
    const std::uint8_t* target;
    std::memcpy(&target, slot, sizeof target);
    return target;
}

// The exported function may be a stub that only forwards (under Wine a no-op then a jump through the
// import table into kernelbase): patching the stub would leave callers of the real function free, so
// follow the jumps to where the work is done.
const std::uint8_t* RealEntry(const std::uint8_t* code) {
    constexpr std::array<std::uint8_t, 8> kNoOp{0x48, 0x8D, 0xA4, 0x24,
                                                0x00, 0x00, 0x00, 0x00}; // lea rsp,[rsp]
    for (int hop = 0; hop < 8; ++hop) {
        if (std::memcmp(code, kNoOp.data(), kNoOp.size()) == 0) {
            code += kNoOp.size();
        } else if (code[0] == 0xFF && code[1] == 0x25) { // jmp [rip+rel32]
            code = ThroughPointer(code + 6 + Displacement32(code + 2));
        } else if (code[0] == 0x48 && code[1] == 0xFF && code[2] == 0x25) { // rex.w jmp [rip+rel32]
            code = ThroughPointer(code + 7 + Displacement32(code + 3));
        } else if (code[0] == 0xE9) { // jmp rel32
            code = code + 5 + Displacement32(code + 1);
        } else if (code[0] == 0xEB) { // jmp rel8
            code = code + 2 + static_cast<std::int8_t>(code[1]);
        } else {
            break;
        }
    }
    return code;
}

} // namespace

bool LockUnhandledExceptionFilter() {
    // Never released: the patched code lives in it for the rest of the process.
    HMODULE kernel32 = LoadLibraryA("kernel32.dll");
    if (kernel32 == nullptr) {
        return false;
    }
    FARPROC exported = GetProcAddress(kernel32, "SetUnhandledExceptionFilter");
    if (exported == nullptr) {
        return false;
    }
    auto* entry = const_cast<std::uint8_t*>(RealEntry(reinterpret_cast<const std::uint8_t*>(exported)));

    // A relative jump reaches only 2 GB, and the program and the system's libraries lie further apart on
    // x64: jump through an absolute address instead (jmp [rip+0], then the address).
    std::array<std::uint8_t, 14> jump{0xFF, 0x25, 0x00, 0x00, 0x00, 0x00};
    const auto target = reinterpret_cast<std::uintptr_t>(&NoUnhandledExceptionFilter);
    std::memcpy(jump.data() + 6, &target, sizeof target);

    SIZE_T written = 0;
    if (!WriteProcessMemory(GetCurrentProcess(), entry, jump.data(), jump.size(), &written) ||
        written != jump.size()) {
        return false;
    }
    FlushInstructionCache(GetCurrentProcess(), entry, jump.size());
    return true;
}

} // namespace Orvo
