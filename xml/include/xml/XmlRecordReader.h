#pragma once

#include "xml/XmlDoc.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Walks a file as a list of like elements (records) and copies their attributes into variables bound
// beforehand. Use: Load, SelectPath, SetRecordName, one BindString per attribute, then NextRecord
// until it returns false.
class XmlRecordReader {
public:
    XmlRecordReader() = default;
    XmlRecordReader(const XmlRecordReader&) = delete;
    XmlRecordReader& operator=(const XmlRecordReader&) = delete;

    // Reads, converts and parses the file; true when it was read and parsed.
    [[nodiscard]] bool Load(const char* path);
    // Enters the elements named by the path ("/A/B"), one step at a time; true when every step was
    // found.
    [[nodiscard]] bool SelectPath(std::string_view path);
    // Names the record elements of the current level; false when the name is already the one set.
    [[nodiscard]] bool SetRecordName(std::string_view name);
    // Binds an attribute of the records of the current level to a text; false when the name is bound.
    bool BindString(std::string_view name, std::string& variable);
    // Moves to the next record of the current level, fills the bound variables from its attributes
    // and enters it; false when there is none.
    [[nodiscard]] bool NextRecord();

    const XmlDoc& Doc() const { return m_doc; }
    unsigned Level() const { return m_level; }

private:
    // The variable types a binding can fill; only text is bound by this program.
    enum class BindingKind : int { Text = 12 };

    struct Binding {
        BindingKind kind;
        void* target; // the caller's variable, which outlives the level it is bound at
        // The bound name as it is looked up: up to its first zero byte, as a C string ends.
        std::string_view lookupName;
    };

    // The bindings of one level, by name, and in the order of their names, in which they are filled.
    struct Bindings {
        std::map<std::string, Binding, std::less<>> byName;
        std::vector<const Binding*> inOrder; // the map's entries never move
    };

    bool EnterElement();
    bool LeaveElement();
    // Fills the variable from the raw value of its attribute; a value that decodes to nothing leaves
    // it as it was.
    bool Fill(const Binding& binding, std::string_view raw);

    XmlDoc m_doc;
    std::uint8_t m_level = 0;
    std::vector<std::string> m_recordNames;
    std::vector<Bindings> m_bindings;
    std::vector<bool> m_entered;
    // Per binding of the current level, in order, the raw value the record just read has for it
    // (none: no data).
    std::vector<std::string_view> m_found;
    std::string m_decoded;
};
