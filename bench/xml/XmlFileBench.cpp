// Loading a large catalogue file and writing one, each side by side with pugixml in the same run.
// Prints times and ratios (pugixml's time over ours: above 1 means faster than pugixml).
//   xml_file_bench [records]     (default 1000000)

#include "XmlDoc.h"
#include "XmlRecordWriter.h"

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// The best of a few runs, in seconds.
double Best(const std::function<void()>& work, int runs = 3) {
    // Larger than any real run, so the first measured time replaces it. With runs at 0 this value
    // itself would come back.
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

// The strings own their text, so the c_str() pointers handed to a writer stay valid until the end
// of that loop pass.
struct Field {
    std::string path;
    std::string name;
    std::string parameter;
    std::string hotKey;
};

// The values follow from i alone, so both writers get equal records without a shared list in
// memory. For i = 17 the name is "Shortcut number 17" and the hot key "1|82": 17 % 16 is 1, and 65
// + 17 % 26 is 82.
Field FieldsOf(int i) {
    const std::string index = std::to_string(i);
    return {"C:\\Program Files\\Tool " + index + "\\tool.exe", "Shortcut number " + index, "-n " + index,
            std::to_string(i % 16) + "|" + std::to_string(65 + i % 26)};
}

// Time spent in the last save of WriteOurs: converting, writing and flushing to the disk.
double g_lastSave = 0;

void WriteOurs(const std::string& path, int records) {
    XmlRecordWriter writer;
    writer.Open(path.c_str(), "ShortCutList");
    for (int i = 0; i < records; ++i) {
        const Field f = FieldsOf(i);
        writer.AddRecord("ShortCut");
        writer.SetField("Path", f.path.c_str());
        writer.SetField("Name", f.name.c_str());
        writer.SetField("Parameter", f.parameter.c_str());
        writer.SetField("HotKey", f.hotKey.c_str());
    }
    // The clock starts once the records are built, so g_lastSave covers Close alone. Each call
    // overwrites the value of the one before.
    const auto start = Clock::now();
    if (!writer.Close()) {
        std::fprintf(stderr, "our writer failed\n");
        std::exit(1);
    }
    g_lastSave = std::chrono::duration<double>(Clock::now() - start).count();
}

void WritePugixml(const std::string& path, int records) {
    // The tree lives only inside this call, so the timed work includes building, saving and
    // freeing it.
    pugi::xml_document doc;
    auto declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    auto root = doc.append_child("ShortCutList");
    for (int i = 0; i < records; ++i) {
        const Field f = FieldsOf(i);
        auto record = root.append_child("ShortCut");
        record.append_attribute("Path") = f.path.c_str();
        record.append_attribute("Name") = f.name.c_str();
        record.append_attribute("Parameter") = f.parameter.c_str();
        record.append_attribute("HotKey") = f.hotKey.c_str();
    }
    if (!doc.save_file(path.c_str())) {
        std::fprintf(stderr, "pugixml failed to save\n");
        std::exit(1);
    }
}

void LoadOurs(const std::string& path) {
    // The document is freed before the call returns, so the measured time holds the load and the
    // release of its memory.
    XmlDoc doc;
    if (!doc.LoadFromFile(path.c_str())) {
        std::fprintf(stderr, "our load failed: %s\n", doc.Report().c_str());
        std::exit(1);
    }
}

void LoadPugixml(const std::string& path) {
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) {
        std::fprintf(stderr, "pugixml failed to load\n");
        std::exit(1);
    }
}

void Report(const char* what, double ours, double peer) {
    // The peer's time is divided by ours: 0.5 s against 1.0 s prints 2.00x.
    std::printf("%-44s ours %8.3f s   pugixml %8.3f s   ratio %.2fx\n", what, ours, peer, peer / ours);
}

} // namespace

int main(int argc, char** argv) {
    const int records = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const auto folder = std::filesystem::temp_directory_path() / "vantrel-xml-bench";
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "catalogue.xml").string();
    const std::string peerFile = (folder / "catalogue-pugixml.xml").string();

    // This has to come first: both loads below read this file, and the write timings later replace
    // it, beginning with the smaller count.
    WriteOurs(file, records);
    std::printf("%d records, %.1f MB of UTF-8\n", records,
                static_cast<double>(std::filesystem::file_size(file)) / 1e6);
    Report("load (read, detect, convert, parse)", Best([&] { LoadOurs(file); }),
           Best([&] { LoadPugixml(file); }));

    // At least 1, so that a tiny count still writes a record. 1000000 gives 100000.
    const int small = std::max(1, records / 10);
    const double oursSmall = Best([&] { WriteOurs(file, small); });
    const double peerSmall = Best([&] { WritePugixml(peerFile, small); });
    // Our large write has to stay the last call of WriteOurs, because g_lastSave is printed below
    // as the save time of the full count.
    const double oursLarge = Best([&] { WriteOurs(file, records); });
    const double peerLarge = Best([&] { WritePugixml(peerFile, records); });
    Report(("build and write " + std::to_string(small) + " records").c_str(), oursSmall, peerSmall);
    Report(("build and write " + std::to_string(records) + " records").c_str(), oursLarge, peerLarge);
    // This is the save of the last large run, while the totals above are the best of three.
    std::printf("of our %d-record write, the save (convert, write, flush to the disk): %.3f s\n", records,
                g_lastSave);
    // With ten times the records, 10x means linear growth: 2.0 s over 0.2 s.
    std::printf("writing, %d / %d records: ours %.2fx, pugixml %.2fx the time\n", records, small,
                oursLarge / oursSmall, peerLarge / peerSmall);
    // Reached only on a normal end: a failure leaves through std::exit and the folder stays.
    std::filesystem::remove_all(folder);
    return 0;
}
