// The XML engine on the work the program does, side by side with pugixml in one run: parsing, reading
// the four fields of every record, the program's load from a file, building and writing a catalogue,
// a general document, and peak heap per megabyte of input. Contenders run in turns, round after
// round, the order swapped each round; every row prints pugixml's time over ours (above 1: ours is
// faster) as min / median / max over the rounds, and the growth from 100,000 to 1,000,000 records.
//   xml_bench [rounds] [largest records]     (defaults 11 and 1000000)

#include "GeneralDocument.h"
#include "xml/XmlDoc.h"
#include "xml/XmlRecordReader.h"
#include "xml/XmlRecordWriter.h"

#include <pugixml.hpp>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <new>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

// Heap in use and its peak, counted for both sides: ours allocates through operator new, pugixml
// through the functions it is given below.
namespace {

// Sum of the usable sizes of the counted blocks still allocated. It is atomic because the replaced
// operators serve every thread of the process, and constant-initialized, so allocations made
// before main are counted correctly.
std::atomic<std::size_t> g_heapInUse{0};
std::atomic<std::size_t> g_heapPeak{0};

void Counted(void* block) {
    if (block != nullptr) {
        // The atomic += returns the new total, so the value compared with the peak is the one this
        // very allocation produced.
        const std::size_t now = g_heapInUse += malloc_usable_size(block);
        std::size_t peak = g_heapPeak.load();
        // Raises the peak without a lock. When another thread changes it first, the failed
        // exchange reloads peak and the test runs again, until the new total is stored or a value
        // at least as high is already there.
        while (now > peak && !g_heapPeak.compare_exchange_weak(peak, now)) {
        }
    }
}

void* CountedAllocate(std::size_t size) {
    // malloc(0) may return null, which operator new would take for exhausted memory, so an empty
    // request asks for one byte.
    void* block = std::malloc(size == 0 ? 1 : size);
    Counted(block);
    return block;
}

void CountedFree(void* block) {
    if (block != nullptr) {
        // The size has to be read before the block is freed. It is the same measure Counted added,
        // so a block's allocation and release cancel out exactly.
        g_heapInUse -= malloc_usable_size(block);
        std::free(block);
    }
}

} // namespace

// The replaced operators hand blocks of malloc to free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    // Replaces the global operator for the whole program, so the allocations of the standard
    // library's strings, vectors and maps are counted too.
    if (void* block = CountedAllocate(size)) {
        return block;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Forwards to the single-object form, which counts the block once and throws on failure.
    return operator new(size);
}
void operator delete(void* block) noexcept {
    CountedFree(block);
}
void operator delete[](void* block) noexcept {
    CountedFree(block);
}
// The size passed in is ignored: it is what was requested, while the counter holds usable sizes,
// which may be larger.
void operator delete(void* block, std::size_t) noexcept {
    CountedFree(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    CountedFree(block);
}

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const char* what) {
    // std::exit does not unwind main, so a failed run leaves its working folder on the disk.
    std::fprintf(stderr, "failed: %s\n", what);
    std::exit(1);
}

struct Fields {
    std::string path;
    std::string name;
    std::string parameter;
    std::string hotKey;
};

// Shortcuts as people keep them: names with ampersands, angle brackets, quotes and accented letters,
// paths under a few folders, parameters often empty, and a handful of hot keys used over and over.
std::vector<Fields> Records(int count) {
    // The accented letters here and in the names are single bytes of code page 1252, the form our
    // writer takes; Utf8Of makes pugixml's copy.
    static const char* const kFolders[] = {"C:\\Program Files\\", "C:\\Program Files (x86)\\", "D:\\Tools\\",
                                           "C:\\Users\\J\xE9r\xF4me\\AppData\\Local\\"};
    static const char* const kNames[] = {"Notepad",
                                         "Caf\xE9 & Bar",
                                         "R\xE9sum\xE9 <draft>",
                                         "\"Quoted\" tool",
                                         "M\xFCller's Editor",
                                         "Build & Test",
                                         "Terminal",
                                         "Paint"};
    static const char* const kParameters[] = {
        "", "/open \"C:\\Users\\kim\\notes.txt\"", "", "-n", "--profile=\"work & home\"", "", "/s <quiet>"};
    static const char* const kHotKeys[] = {"6|116", "3|65", "", "2|112", "6|116", "1|120", ""};
    std::vector<Fields> records;
    records.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        // The lists have 4, 8, 7 and 7 entries, so a combination returns only after 56 records,
        // while the number keeps names and paths distinct. For i = 9 the folder is "C:\Program
        // Files (x86)\", the name entry is number 1, the file is app9.exe, and parameter and hot
        // key are both empty.
        const char* name = kNames[i % std::size(kNames)];
        records.push_back({std::string(kFolders[i % std::size(kFolders)]) + name + "\\app" + n + ".exe",
                           std::string(name) + " " + n, kParameters[i % std::size(kParameters)],
                           kHotKeys[i % std::size(kHotKeys)]});
    }
    return records;
}

// pugixml writes UTF-8; ours takes text in the ANSI code page (1252 here): the same characters.
std::string Utf8Of(const std::string& latin1) {
    std::string out;
    for (const char c : latin1) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else {
            // A byte from 0x80 up is taken as the code point of the same number and becomes two
            // bytes: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9. Code page 1252 differs
            // from this between 0x80 and 0x9F, so the test records must keep to letters above that
            // range, as they do now.
            out += static_cast<char>(0xC0 | b >> 6);
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

std::vector<Fields> Utf8Records(const std::vector<Fields>& records) {
    // The order and count stay those of the input, so both sides write the same records.
    // Converting up front keeps this work out of pugixml's measured time.
    std::vector<Fields> out;
    out.reserve(records.size());
    for (const Fields& f : records) {
        out.push_back({Utf8Of(f.path), Utf8Of(f.name), Utf8Of(f.parameter), Utf8Of(f.hotKey)});
    }
    return out;
}

std::string ReadAll(const std::string& path) {
    // Binary mode keeps the bytes as they are on the disk. A file that can't be opened gives an
    // empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What every reading side adds up, so that no read can be left out.
std::size_t g_sink = 0;

// --- the work, ours and pugixml's ---------------------------------------------------------------

void ParseOurs(const std::string& text) {
    // A new document for each call, destroyed before it returns, so that building and freeing the
    // index are both part of the time, as they are for pugixml.
    XmlDoc doc;
    if (!doc.SetText(text)) {
        Fail("our parse");
    }
    g_sink += static_cast<std::size_t>(doc.NextFree());
}

void ParsePugixml(const std::string& text, unsigned options) {
    // load_buffer copies the text, so the shared input stays unchanged for the next round. The
    // options decide how much pugixml does, such as expanding references and normalizing line
    // ends.
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size(), options)) {
        Fail("pugixml parse");
    }
    g_sink += doc.first_child().empty() ? 0 : 1;
}

void ParseAndReadOurs(const std::string& text) {
    XmlDoc doc;
    // The calls run from left to right and stop at the first failure: the root element has to be
    // found before Enter goes down to its records.
    if (!doc.SetText(text) || !doc.FindSibling("ShortCutList") || !doc.Enter()) {
        Fail("our parse and read");
    }
    std::string path;
    std::string name;
    std::string parameter;
    std::string hotKey;
    // Only a false result ends the loop, so it depends on FindSibling moving on to the next record
    // at each call.
    while (doc.FindSibling("ShortCut")) {
        const ElementIndex record = doc.CurrentIndex();
        path = doc.ReadAttribute(record, "Path");
        name = doc.ReadAttribute(record, "Name");
        parameter = doc.ReadAttribute(record, "Parameter");
        hotKey = doc.ReadAttribute(record, "HotKey");
        g_sink += path.size() + name.size() + parameter.size() + hotKey.size();
    }
}

void ReadRecordsPugixml(const pugi::xml_document& doc) {
    // The strings live outside the loop so that their buffers are reused from record to record, as
    // in our reading loops. Copying the values into them gives both sides the same end result.
    std::string path;
    std::string name;
    std::string parameter;
    std::string hotKey;
    for (const pugi::xml_node record : doc.child("ShortCutList").children("ShortCut")) {
        // In pugixml a missing attribute has an empty value rather than a null one, so no check is
        // needed before the copy.
        path = record.attribute("Path").value();
        name = record.attribute("Name").value();
        parameter = record.attribute("Parameter").value();
        hotKey = record.attribute("HotKey").value();
        g_sink += path.size() + name.size() + parameter.size() + hotKey.size();
    }
}

void ParseAndReadPugixml(const std::string& text) {
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size())) {
        Fail("pugixml parse and read");
    }
    ReadRecordsPugixml(doc);
}

// The program's own load, as the catalogue does it.
void LoadOurs(const std::string& file) {
    XmlRecordReader reader;
    if (!reader.Load(file.c_str()) || !reader.SelectPath("/ShortCutList")) {
        Fail("our load");
    }
    std::string path;
    std::string name;
    std::string parameter;
    std::string hotKey;
    // The reader is bound to these four local strings and the loop below reads its results from
    // them, so they have to stay in place until the last NextRecord.
    if (!reader.SetRecordName("ShortCut") || !reader.BindString("Path", path) ||
        !reader.BindString("Name", name) || !reader.BindString("Parameter", parameter) ||
        !reader.BindString("HotKey", hotKey)) {
        Fail("our bindings");
    }
    for (;;) {
        // Cleared before every step, so that a text left from the record before can't be counted
        // again for a field the next record doesn't have.
        path.clear();
        name.clear();
        parameter.clear();
        hotKey.clear();
        if (!reader.NextRecord()) {
            break;
        }
        g_sink += path.size() + name.size() + parameter.size() + hotKey.size();
    }
}

void LoadPugixml(const std::string& file) {
    pugi::xml_document doc;
    if (!doc.load_file(file.c_str())) {
        Fail("pugixml load");
    }
    ReadRecordsPugixml(doc);
}

void WriteOurs(const std::string& file, const std::vector<Fields>& records) {
    XmlRecordWriter writer;
    // The path is given here, but the success of the save is known only from Close, so both
    // results are checked.
    if (!writer.Open(file.c_str(), "ShortCutList")) {
        Fail("our open");
    }
    for (const Fields& f : records) {
        writer.AddRecord("ShortCut");
        writer.SetField("Path", f.path.c_str());
        writer.SetField("Name", f.name.c_str());
        writer.SetField("Parameter", f.parameter.c_str());
        writer.SetField("HotKey", f.hotKey.c_str());
    }
    if (!writer.Close()) {
        Fail("our write");
    }
}

// The same document, saved as ours is: into a new file beside the target, flushed and synced to the
// disk, renamed over the target, and the folder synced.
void WritePugixml(const std::string& file, const std::vector<Fields>& records) {
    pugi::xml_document doc;
    auto declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    auto root = doc.append_child("ShortCutList");
    for (const Fields& f : records) {
        auto record = root.append_child("ShortCut");
        record.append_attribute("Path") = f.path.c_str();
        record.append_attribute("Name") = f.name.c_str();
        record.append_attribute("Parameter") = f.parameter.c_str();
        record.append_attribute("HotKey") = f.hotKey.c_str();
    }
    // The same folder means the same file system, which rename needs to replace the target in one
    // step; a reader sees the old file or the new one, not half of either.
    const std::string temporary = file + ".tmp";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (out == nullptr) {
        Fail("pugixml open");
    }
    // The writer only borrows the FILE pointer, so this function has to close it.
    pugi::xml_writer_file writer(out);
    // format_raw leaves out indentation and line breaks. The declaration appended above is the one
    // written; pugixml adds its own only when the document has none.
    doc.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    // fflush has to come first: it passes the stdio buffer to the kernel, and fsync can only force
    // out what the kernel already has.
    const bool written = std::fflush(out) == 0 && fsync(fileno(out)) == 0;
    // fclose stands first so that the file is closed even after a failed flush, and the rename is
    // reached only when all the data was written.
    if (std::fclose(out) != 0 || !written || std::rename(temporary.c_str(), file.c_str()) != 0) {
        Fail("pugixml write");
    }
    const std::string folder = std::filesystem::path(file).parent_path().string();
    // The rename is a change to the folder, so the folder is synced as well. If it can't be opened
    // this step is skipped, as the file's own content is already on the disk.
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
}

// --- rounds and ratios --------------------------------------------------------------------------

double Seconds(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Entry i of both time lists belongs to round i; PrintRow divides them pair by pair, so the lists
// must grow together.
struct Row {
    std::string label;
    std::function<void()> ours;
    std::function<void()> peer;
    std::vector<double> ourTimes;
    std::vector<double> peerTimes;
};

// Takes a copy, so sorting doesn't disturb the order of the caller's rounds. It needs at least one
// value. An even count gives the mean of the middle two: 1, 2, 3, 4 gives 2.5.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void PrintRow(const Row& row) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < row.ourTimes.size(); ++i) {
        // One ratio per round, so a slow spell that hits both sides in the same round largely
        // cancels out. Ours at 2 s and the peer at 3 s give 1.5. The printed median is taken over
        // these ratios and may differ from the ratio of the two median times.
        ratios.push_back(row.peerTimes[i] / row.ourTimes[i]);
    }
    // Sorted so that front and back are the minimum and maximum.
    std::sort(ratios.begin(), ratios.end());
    std::printf("%-58s %9.2f %9.2f   %5.2f / %5.2f / %5.2f\n", row.label.c_str(), Median(row.ourTimes) * 1e3,
                Median(row.peerTimes) * 1e3, ratios.front(), Median(ratios), ratios.back());
}

// Peak heap of one piece of work beyond what was in use before it.
std::size_t PeakHeap(const std::function<void()>& work) {
    // The peak is lowered to the present use, so earlier, higher peaks don't count. With 100 MB in
    // use before and a highest total of 130 MB during the work, the result is 30 MB. It can't go
    // below zero, because the peak starts at before and only rises.
    const std::size_t before = g_heapInUse.load();
    g_heapPeak = before;
    work();
    return g_heapPeak.load() - before;
}

} // namespace

int main(int argc, char** argv) {
    // At least one round, since Median and the ratios need a value; atoi turns text that is not a
    // number into 0, which becomes 1 here.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    // The lower bound of 1000 keeps the smallest catalogue, a hundredth of this, at 10 records or
    // more.
    const int largest = argc > 2 ? std::max(1000, std::atoi(argv[2])) : 1'000'000;
    // Large blocks stay in the heap once freed, so that no side's turn depends on what the turn
    // before it left there or on the kernel's page faults for fresh mappings.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    // This has to precede pugixml's first allocation: a block must be released by the partner of
    // the function that made it, and a block counted on one side only would shift the totals.
    pugi::set_memory_management_functions(CountedAllocate, CountedFree);

    const auto folder = std::filesystem::current_path() / "xml-bench-files";
    std::filesystem::create_directories(folder);
    // The default gives 10000, 100000 and 1000000. The growth table and the heap rows rely on this
    // ascending order when they pick sizes[1] and sizes[2].
    const std::vector<int> sizes = {largest / 100, largest / 10, largest};

    // The catalogue files of the program's form, written by its own writer.
    std::map<int, std::string> files;
    std::map<int, std::string> texts;
    std::map<int, std::vector<Fields>> records;
    std::map<int, std::vector<Fields>> utf8Records;
    for (const int size : sizes) {
        records[size] = Records(size);
        utf8Records[size] = Utf8Records(records[size]);
        files[size] = (folder / ("catalogue-" + std::to_string(size) + ".xml")).string();
        // The file serves the load rows, and its bytes, read back below, serve the parse rows, so
        // both work on identical input.
        WriteOurs(files[size], records[size]);
        texts[size] = ReadAll(files[size]);
    }
    const std::string general = GeneralDocument();
    const std::string ourOut = (folder / "written-ours.xml").string();
    const std::string peerOut = (folder / "written-pugixml.xml").string();

    std::vector<Row> rows;
    const auto add = [&](std::string label, std::function<void()> ours, std::function<void()> peer) {
        rows.push_back({std::move(label), std::move(ours), std::move(peer), {}, {}});
    };
    for (const int size : sizes) {
        const std::string n = std::to_string(size);
        // Names the string inside the map, not a copy. The stored lambdas refer to that string
        // long after this pass ends, so texts must keep its entries unchanged until the last row
        // has run; inserting others into a std::map doesn't move them.
        const std::string& text = texts[size];
        // The size in the label is more than text for the reader: the growth table finds its pairs
        // of rows by it.
        add(
            "(1) parse, catalogue " + n + ", vs pugixml default", [&] { ParseOurs(text); },
            [&] { ParsePugixml(text, pugi::parse_default); });
        add(
            "(1) parse, catalogue " + n + ", vs pugixml parse_minimal", [&] { ParseOurs(text); },
            [&] { ParsePugixml(text, pugi::parse_minimal); });
        add(
            "(2) parse + 4 attributes into strings, " + n, [&] { ParseAndReadOurs(text); },
            [&] { ParseAndReadPugixml(text); });
    }
    for (const int size : sizes) {
        const std::string& file = files[size];
        add(
            "(3) load from file + 4 fields, " + std::to_string(size), [&] { LoadOurs(file); },
            [&] { LoadPugixml(file); });
    }
    for (const int size : sizes) {
        const std::vector<Fields>& ansi = records[size];
        const std::vector<Fields>& utf8 = utf8Records[size];
        // Both sides write the same characters, ours from ANSI text and pugixml from UTF-8, to
        // separate files that are replaced on each run.
        add(
            "(4) build + write + sync, " + std::to_string(size), [&] { WriteOurs(ourOut, ansi); },
            [&] { WritePugixml(peerOut, utf8); });
    }
    add(
        "(5) parse, general 10 MB, vs pugixml default", [&] { ParseOurs(general); },
        [&] { ParsePugixml(general, pugi::parse_default); });
    add(
        "(5) parse, general 10 MB, vs pugixml parse_minimal", [&] { ParseOurs(general); },
        [&] { ParsePugixml(general, pugi::parse_minimal); });

    std::printf("catalogue files of the program's form: ");
    for (const int size : sizes) {
        std::printf("%d records %.1f MB%s", size, static_cast<double>(texts[size].size()) / 1e6,
                    size == sizes.back() ? "\n" : ", ");
    }
    std::printf("%d rounds, contenders in turns, order swapped each round\n\n", rounds);
    for (int round = 0; round < rounds; ++round) {
        for (Row& row : rows) {
            // Even rounds start with ours, odd ones with pugixml, so that neither side always
            // gains or loses by what the other left in the caches and the heap.
            if (round % 2 == 0) {
                row.ourTimes.push_back(Seconds(row.ours));
                row.peerTimes.push_back(Seconds(row.peer));
            } else {
                row.peerTimes.push_back(Seconds(row.peer));
                row.ourTimes.push_back(Seconds(row.ours));
            }
        }
        // Progress goes to stderr, so the results on stdout can be redirected without it.
        std::fprintf(stderr, "round %d of %d done\n", round + 1, rounds);
    }

    std::printf("%-58s %9s %9s   %s\n", "work", "ours ms", "peer ms",
                "pugixml time / ours: min / median / max");
    for (const Row& row : rows) {
        PrintRow(row);
    }

    std::printf("\nGrowth %d -> %d records (median time ratio; %.0f is linear):\n", sizes[1], sizes[2],
                static_cast<double>(sizes[2]) / sizes[1]);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string& label = rows[i].label;
        const std::string mid = std::to_string(sizes[1]);
        const std::size_t at = label.find(mid);
        // Keeps only rows of the middle size. The text "100000" is also found inside "1000000",
        // but there a digit follows, so the row of the largest size is skipped; the rows of the
        // general document don't contain it at all.
        if (at == std::string::npos ||
            (at + mid.size() < label.size() && std::isdigit(label[at + mid.size()]))) {
            continue;
        }
        std::string largeLabel = label;
        // Builds the label of the partner row: "(3) load from file + 4 fields, 100000" becomes the
        // same text with 1000000. The two labels must differ in the size alone, or the pair is
        // silently left out.
        largeLabel.replace(at, mid.size(), std::to_string(sizes[2]));
        for (const Row& large : rows) {
            if (large.label == largeLabel) {
                std::printf("  %-58s ours %6.2f   pugixml %6.2f\n", largeLabel.c_str(),
                            Median(large.ourTimes) / Median(rows[i].ourTimes),
                            Median(large.peerTimes) / Median(rows[i].peerTimes));
            }
        }
    }

    std::printf("\n(6) peak heap per MB of input (MB), ours / pugixml / ratio:\n");
    const auto heapRow = [](const char* label, double megabytes, const std::function<void()>& ours,
                            const std::function<void()>& peer) {
        // Bytes to MB, then per MB of input: a peak of 250 MB for a 100 MB file gives 2.50. Unlike
        // the speed ratios this one is ours over pugixml's, so below 1 means that ours needs less.
        const double oursPeak = static_cast<double>(PeakHeap(ours)) / 1e6 / megabytes;
        const double peerPeak = static_cast<double>(PeakHeap(peer)) / 1e6 / megabytes;
        std::printf("  %-56s %6.2f  %6.2f   %.2fx\n", label, oursPeak, peerPeak, oursPeak / peerPeak);
    };
    for (const int size : {sizes[1], sizes[2]}) {
        const double megabytes = static_cast<double>(texts[size].size()) / 1e6;
        // The lambdas run inside this call, so capturing the loop variable by reference is enough
        // here, and the temporary label lives until the call returns.
        heapRow(("load from file + 4 fields, " + std::to_string(size)).c_str(), megabytes,
                [&] { LoadOurs(files[size]); }, [&] { LoadPugixml(files[size]); });
        heapRow(("parse + 4 attributes, " + std::to_string(size)).c_str(), megabytes,
                [&] { ParseAndReadOurs(texts[size]); }, [&] { ParseAndReadPugixml(texts[size]); });
        // Per MB of the file written.
        heapRow(("build + write + sync, " + std::to_string(size)).c_str(), megabytes,
                [&] { WriteOurs(ourOut, records[size]); }, [&] { WritePugixml(peerOut, utf8Records[size]); });
    }
    heapRow(
        "parse, general 10 MB", static_cast<double>(general.size()) / 1e6, [&] { ParseOurs(general); },
        [&] { ParsePugixml(general, pugi::parse_default); });

    // The rows and heap measurements read and write in this folder, so it goes only after the last
    // of them.
    std::filesystem::remove_all(folder);
    // Using the sum in the exit code makes it part of the program's result. Successful parses and
    // reads add to it, so 0 would mean that nothing was read.
    return g_sink == 0 ? 1 : 0;
}
