#include "XDrag.h"

#include "UnixProgram.h"

#include "orvo/ScopedOwners.h"

#include <fstream>
#include <sstream>

namespace gui {

namespace {

// A file URI in plain ASCII, so that no code page stands between the name and the drag source.
std::string FileUri(const std::string& unixName) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : unixName) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            byte == '/' || byte == '-' || byte == '_' || byte == '.' || byte == '~') {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xF];
        }
    }
    return uri;
}

std::wstring Wide(const std::string& ascii) {
    return {ascii.begin(), ascii.end()};
}

} // namespace

std::string DragFromX(POINT screen, const std::vector<std::filesystem::path>& files, Timeout timeout) {
    const TempFolder folder;
    const std::filesystem::path outcomeFile = folder.Path() / "outcome.txt";
    const std::string unixOutcome = UnixFileName(outcomeFile);
    if (unixOutcome.empty()) {
        return "no Unix name for " + outcomeFile.string();
    }
    std::wstring command = L"\"" X_DRAG_SOURCE L"\" \"" + Wide(FileUri(unixOutcome)) + L"\" " +
                           std::to_wstring(screen.x) + L" " + std::to_wstring(screen.y);
    for (const auto& file : files) {
        const std::string unixName = UnixFileName(file);
        if (unixName.empty()) {
            return "no Unix name for " + file.string();
        }
        command += L" " + Wide(FileUri(unixName));
    }
    // A Unix program started from Wine has no process Windows can wait for; it tells its end by a file.
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info)) {
        return "the drag source did not start, code " + std::to_string(GetLastError());
    }
    // Nothing waits on these: the outcome file tells the end.
    const Orvo::ScopedHandle thread(info.hThread);
    const Orvo::ScopedHandle process(info.hProcess);
    std::string outcome = "the drag source did not end in time";
    WaitUntil(
        [&] {
            std::ifstream in(outcomeFile, std::ios::binary);
            if (!in) {
                return false;
            }
            std::ostringstream text;
            text << in.rdbuf();
            outcome = text.str();
            return true;
        },
        timeout);
    return outcome;
}

} // namespace gui
