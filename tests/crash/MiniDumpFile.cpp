/*
 * Loads a whole dump into memory and extracts the faulting thread, its exception code and the set
 * of thread ids. ReadMiniDump checks the header, then walks the stream directory and follows the
 * entries it needs to their data. Structures are copied out through At, so an offset or count
 * leading outside the bytes ends the read with null.
 */
#include "MiniDumpFile.h"

#include <dbghelp.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace crash_test {

namespace {

// "MDMP", the file's first four bytes, read as a little-endian number.
constexpr ULONG32 kSignature = 0x504D444D;

// The structure at the offset, when all of it lies inside the bytes.
template <typename T> std::optional<T> At(const std::string& bytes, std::size_t offset) {
    // The offset is compared first so that the unsigned subtraction cannot wrap. With 40 bytes,
    // offset 36 and a 12-byte T, 4 < 12 gives null.
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) {
        return std::nullopt;
    }
    T value;
    // Copied rather than cast, since an offset taken from the file need not be aligned for T.
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

} // namespace

std::optional<MiniDumpFacts> ReadMiniDump(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened yields no bytes and fails the header check below.
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto header = At<MINIDUMP_HEADER>(bytes, 0);
    if (!header || header->Signature != kSignature || LOWORD(header->Version) != MINIDUMP_VERSION) {
        return std::nullopt;
    }
    MiniDumpFacts facts;
    bool exception = false;
    bool threads = false;
    for (ULONG32 i = 0; i < header->NumberOfStreams; ++i) {
        const auto entry = At<MINIDUMP_DIRECTORY>(bytes, header->StreamDirectoryRva +
                                                             std::size_t{i} * sizeof(MINIDUMP_DIRECTORY));
        if (!entry) {
            return std::nullopt;
        }
        const std::size_t rva = entry->Location.Rva;
        if (entry->StreamType == ExceptionStream) {
            const auto stream = At<MINIDUMP_EXCEPTION_STREAM>(bytes, rva);
            if (!stream) {
                return std::nullopt;
            }
            facts.exceptionThread = stream->ThreadId;
            facts.exceptionCode = stream->ExceptionRecord.ExceptionCode;
            exception = true;
        } else if (entry->StreamType == ThreadListStream) {
            const auto list = At<ULONG32>(bytes, rva);
            if (!list) {
                return std::nullopt;
            }
            // The count is the file's own claim; one too large stops at the first entry outside
            // the bytes.
            for (ULONG32 t = 0; t < *list; ++t) {
                const auto thread = At<MINIDUMP_THREAD>(bytes, rva + sizeof(ULONG32) +
                                                                   std::size_t{t} * sizeof(MINIDUMP_THREAD));
                if (!thread) {
                    return std::nullopt;
                }
                facts.threads.insert(thread->ThreadId);
            }
            threads = true;
        }
    }
    // Streams may come in either order, so their presence is judged after the walk.
    if (!exception || !threads) {
        return std::nullopt;
    }
    return facts;
}

} // namespace crash_test
