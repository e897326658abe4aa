// The pure path pieces: no system call, so they build and are tested on the host too.

#include "orvo/Directory.h"
#include "orvo/FileUtil.h"

#include "CodePage.h"

namespace Orvo {

namespace {

// Bytes taken by the character at index: a lead byte takes its trail byte with it, unless the text
// ends first.
std::size_t CharacterLength(const std::string& text, std::size_t index) {
    const bool lead = Text::IsLeadByte(static_cast<unsigned char>(text[index]));
    return lead && index + 1 < text.size() ? 2 : 1;
}

bool IsSingleByteOf(const std::string& text, std::size_t index, const std::string& set) {
    return CharacterLength(text, index) == 1 && set.find(text[index]) != std::string::npos;
}

// Index of the last character of the text that is one of the set, or npos.
std::size_t FindLastOf(const std::string& text, const std::string& set) {
    std::size_t found = std::string::npos;
    for (std::size_t i = 0; i < text.size(); i += CharacterLength(text, i)) {
        if (IsSingleByteOf(text, i, set)) {
            found = i;
        }
    }
    return found;
}

} // namespace

std::string Directory::GetDirPart(const std::string& path, const std::string& separators) {
    const std::size_t last = FindLastOf(path, separators);
    return last == std::string::npos ? path : path.substr(0, last + 1);
}

std::string Directory::GetFilePart(const std::string& path, const std::string& separators) {
    const std::size_t last = FindLastOf(path, separators);
    return last == std::string::npos ? path : path.substr(last + 1);
}

std::vector<std::string> Directory::Split(const std::string& text, const std::string& separators) {
    std::vector<std::string> pieces;
    std::string piece;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = CharacterLength(text, i);
        if (IsSingleByteOf(text, i, separators)) {
            if (!piece.empty()) {
                pieces.push_back(std::move(piece));
                piece.clear();
            }
        } else {
            piece.append(text, i, length);
        }
        i += length;
    }
    if (!piece.empty()) {
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

std::string FileUtil::GetFileName(const std::string& path) {
    return Directory::GetFilePart(path, "\\");
}

std::string FileUtil::GetTitlePart(const std::string& path, const std::string& separators) {
    const std::size_t dot = FindLastOf(path, ".");
    return Directory::GetFilePart(dot == std::string::npos ? path : path.substr(0, dot), separators);
}

} // namespace Orvo
