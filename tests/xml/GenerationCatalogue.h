#pragma once

#include "xml/XmlRecordWriter.h"

#include <string>

// A catalogue whose every record tells the generation it was written in, so that a file can be
// checked against the whole document of its generation.
inline std::string GenerationParameter(int generation) {
    return "-generation " + std::to_string(generation);
}

inline bool WriteGeneration(const std::string& path, int generation, int records) {
    XmlRecordWriter writer;
    if (!writer.Open(path.c_str(), "ShortCutList")) {
        return false;
    }
    const std::string parameter = GenerationParameter(generation);
    for (int i = 0; i < records; ++i) {
        const std::string index = std::to_string(i);
        writer.AddRecord("ShortCut");
        writer.SetField("Path", ("C:\\Tools\\tool-" + index + ".exe").c_str());
        writer.SetField("Name", ("Shortcut " + index).c_str());
        writer.SetField("Parameter", parameter.c_str());
        writer.SetField("HotKey", (std::to_string(i % 16) + "|" + std::to_string(65 + i % 26)).c_str());
    }
    return writer.Close();
}
