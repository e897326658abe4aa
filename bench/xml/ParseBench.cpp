// Parse throughput of the XML engine side by side with pugixml, RapidXML and tinyxml2, in one run, on
// generated catalogue files and on a general document. Prints MB/s, the ratio to pugixml, the growth
// from 100,000 to 1,000,000 records and the index's bytes per input byte.

#include "GeneralDocument.h"
#include "xml/XmlDoc.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <rapidxml/rapidxml.hpp>
#include <tinyxml2.h>

#include <cstdio>
#include <iterator>
#include <malloc.h>
#include <map>
#include <string>
#include <vector>

namespace {

// Records like those of the catalogue file, with references and non-ASCII text in values.
std::string Catalogue(int records) {
    std::string text = "<?xml version=\"1.0\" encoding=\"euc-kr\"?>\r\n<ShortCutList>\r\n";
    for (int i = 0; i < records; ++i) {
        const std::string n = std::to_string(i);
        text += "<ShortCut Path=\"C:\\Program Files\\\xEB\xA9\x94\xEB\xAA\xA8\xEC\x9E\xA5 " + n +
                "\\notepad.exe\" Name=\"\xEB\xA9\x94\xEB\xAA\xA8 &amp; Notes " + n +
                "\" Parameter=\"/open &quot;C:\\Users\\kim\\" + n + ".txt&quot;\" HotKey=\"6|116\"/>\r\n";
    }
    text += "</ShortCutList>\r\n";
    return text;
}

const std::string& Text(int which) {
    static std::map<int, std::string> texts;
    auto found = texts.find(which);
    if (found == texts.end()) {
        found = texts.emplace(which, which == 0 ? GeneralDocument() : Catalogue(which)).first;
    }
    return found->second;
}

std::string Label(int which) {
    return which == 0 ? "general 10 MB" : "catalogue " + std::to_string(which);
}

void Finish(benchmark::State& state, const std::string& text) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
    state.SetLabel(Label(static_cast<int>(state.range(0))));
}

void Vantrel(benchmark::State& state) {
    const std::string& text = Text(static_cast<int>(state.range(0)));
    // A new document each time, as the others build theirs anew.
    for (auto _ : state) {
        XmlDoc doc;
        benchmark::DoNotOptimize(doc.SetText(text));
    }
    XmlDoc doc;
    doc.SetText(text);
    state.counters["index_bytes_per_byte"] = static_cast<double>(doc.Elements().Capacity()) *
                                             sizeof(ElementRecord) / static_cast<double>(text.size());
    state.counters["used_index_bytes_per_byte"] =
        static_cast<double>(doc.NextFree()) * sizeof(ElementRecord) / static_cast<double>(text.size());
    Finish(state, text);
}

void Pugixml(benchmark::State& state) {
    const std::string& text = Text(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()));
    }
    Finish(state, text);
}

void RapidXml(benchmark::State& state) {
    const std::string& text = Text(static_cast<int>(state.range(0)));
    std::vector<char> buffer;
    for (auto _ : state) {
        // It parses in place: each parse gets a fresh copy, as the others copy the text too.
        buffer.assign(text.begin(), text.end());
        buffer.push_back('\0');
        rapidxml::xml_document<> doc;
        doc.parse<0>(buffer.data());
        benchmark::DoNotOptimize(doc.first_node());
    }
    Finish(state, text);
}

void TinyXml2(benchmark::State& state) {
    const std::string& text = Text(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        tinyxml2::XMLDocument doc;
        benchmark::DoNotOptimize(doc.Parse(text.data(), text.size()));
    }
    Finish(state, text);
}

constexpr int Sizes[] = {10'000, 100'000, 1'000'000, 0};
constexpr const char* Parsers[] = {"Vantrel", "pugixml", "RapidXML", "tinyxml2"};

void Register() {
    for (const int size : Sizes) {
        for (const auto& [name, function] :
             {std::pair{"Vantrel", &Vantrel}, std::pair{"pugixml", &Pugixml},
              std::pair{"RapidXML", &RapidXml}, std::pair{"tinyxml2", &TinyXml2}}) {
            benchmark::RegisterBenchmark(name, function)
                ->Arg(size)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.2)
                ->Repetitions(5);
        }
    }
}

// Keeps every benchmark's best throughput and time over its repetitions, for the summary after the
// run: the machine's other work only ever slows a run down.
class Summary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) {
                continue;
            }
            const std::string name = run.run_name.function_name;
            const int size = static_cast<int>(std::stoll(run.run_name.args));
            // Milliseconds per parse, the unit every benchmark here reports in.
            const double milliseconds = run.GetAdjustedRealTime();
            const Result result{static_cast<double>(Text(size).size()) / milliseconds / 1e3, milliseconds};
            const auto [at, added] = m_results.emplace(std::pair{size, name}, result);
            if (!added && result.time < at->second.time) {
                at->second = result;
            }
        }
    }

    void Print() const {
        std::printf("\n%-18s %-10s %10s %12s\n", "file", "parser", "MB/s", "vs pugixml");
        for (const int size : Sizes) {
            const auto pugixml = m_results.find({size, "pugixml"});
            for (const char* name : Parsers) {
                const auto result = m_results.find({size, name});
                if (result == m_results.end()) {
                    continue;
                }
                const double speed = result->second.megabytesPerSecond;
                std::printf("%-18s %-10s %10.0f", Label(size).c_str(), name, speed);
                if (pugixml != m_results.end()) {
                    std::printf(" %11.2fx", speed / pugixml->second.megabytesPerSecond);
                }
                std::printf("\n");
            }
        }
        std::printf("\nGrowth from 100,000 to 1,000,000 records (time ratio, 10 is linear):\n");
        for (const char* name : Parsers) {
            const auto small = m_results.find({100'000, name});
            const auto large = m_results.find({1'000'000, name});
            if (small != m_results.end() && large != m_results.end()) {
                std::printf("  %-10s %6.2f\n", name, large->second.time / small->second.time);
            }
        }
    }

private:
    struct Result {
        double megabytesPerSecond;
        double time;
    };
    std::map<std::pair<int, std::string>, Result> m_results;
};

} // namespace

int main(int argc, char** argv) {
    // Large blocks stay in the heap once freed, so that no parser's run depends on what the runs
    // before it left there or on the kernel's page faults for fresh mappings.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    Register();
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    summary.Print();
    for (const int size : Sizes) {
        XmlDoc doc;
        doc.SetText(Text(size));
        std::printf("index of %s: %.3f bytes reserved, %.3f bytes used per input byte\n", Label(size).c_str(),
                    static_cast<double>(doc.Elements().Capacity()) * sizeof(ElementRecord) /
                        static_cast<double>(Text(size).size()),
                    static_cast<double>(doc.NextFree()) * sizeof(ElementRecord) /
                        static_cast<double>(Text(size).size()));
    }
    benchmark::Shutdown();
    return 0;
}
