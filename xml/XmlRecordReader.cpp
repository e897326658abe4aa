#include "XmlRecordReader.h"

#include <limits>

namespace {

constexpr unsigned kDeepestLevel = std::numeric_limits<std::uint8_t>::max();

} // namespace

bool XmlRecordReader::Load(const char* path) {
    return m_doc.LoadFromFile(path);
}

bool XmlRecordReader::EnterElement() {
    if (m_level == kDeepestLevel || !m_doc.Enter()) {
        return false;
    }
    ++m_level;
    m_recordNames.emplace_back();
    m_bindings.emplace_back();
    m_entered.push_back(true);
    return true;
}

bool XmlRecordReader::LeaveElement() {
    if (m_level == 0 || !m_doc.Leave()) {
        return false;
    }
    --m_level;
    m_recordNames.pop_back();
    m_bindings.pop_back();
    m_entered.pop_back();
    return true;
}

bool XmlRecordReader::SelectPath(std::string_view path) {
    if (!path.empty()) {
        path.remove_prefix(1); // paths are written with a leading "/"
    }
    bool allFound = true;
    while (true) {
        const std::size_t slash = path.find('/');
        const std::string step(path.substr(0, slash));
        bool entered = false;
        if (m_doc.FindSibling(step.c_str())) {
            entered = EnterElement();
        } else if (m_doc.FindChild(step.c_str())) {
            // The cursor stands on the child among its siblings: one enter reaches its level, a
            // second goes inside it, so that its records are read as for a step found at its level.
            entered = EnterElement() && EnterElement();
        } else {
            allFound = false;
            entered = EnterElement();
        }
        if (!entered) {
            return false;
        }
        if (slash == std::string_view::npos) {
            return allFound;
        }
        path.remove_prefix(slash + 1);
    }
}

bool XmlRecordReader::SetRecordName(std::string_view name) {
    if (m_level == 0 || m_recordNames.back() == name) {
        return false;
    }
    m_doc.RewindLevel();
    m_recordNames.back() = name;
    m_entered.back() = false;
    return true;
}

bool XmlRecordReader::BindString(std::string_view name, std::string& variable) {
    if (m_level == 0) {
        return false;
    }
    return m_bindings.back()
        .try_emplace(std::string(name), Binding{BindingKind::Text, sizeof variable, &variable})
        .second;
}

bool XmlRecordReader::Fill(const Binding& binding, const std::string& value) {
    switch (binding.kind) {
    case BindingKind::Text:
        *static_cast<std::string*>(binding.target) = value;
        return true;
    }
    return false;
}

bool XmlRecordReader::NextRecord() {
    if (m_level == 0) {
        return false;
    }
    if (m_entered.back() && !LeaveElement()) {
        return false;
    }
    if (m_level == 0 || !m_doc.FindSibling(m_recordNames.back().c_str())) {
        return false;
    }
    m_entered.back() = true;
    for (const auto& [name, binding] : m_bindings.back()) {
        const std::string value = m_doc.ReadAttribute(m_doc.CurrentIndex(), name.c_str());
        if (!value.empty() && !Fill(binding, value)) {
            return false;
        }
    }
    return EnterElement();
}
