/*
 * Kills a process in the middle of its saves and checks that the catalogue file is still one whole
 * generation, either the old one or a newer one. Each run starts the saver on the same file, kills
 * it after a longer delay than before, and then identifies the generation left behind by
 * rebuilding it and comparing bytes.
 */
#include "GenerationCatalogue.h"
#include "TempFolder.h"
#include "orvo/ScopedOwners.h"
#include "xml/XmlRecordReader.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// The saver and the rebuilt document must use the same count, or the byte comparison fails.
constexpr int kRecords = 20000;

// The generation of the catalogue in the file, when the file holds the whole document of one
// generation, byte for byte; else -1.
int GenerationOf(const std::string& file, const TempFolder& folder) {
    XmlRecordReader reader;
    if (!reader.Load(file.c_str()) || !reader.SelectPath("/ShortCutList") ||
        !reader.SetRecordName("ShortCut")) {
        return -1;
    }
    std::string parameter;
    reader.BindString("Parameter", parameter);
    if (!reader.NextRecord()) {
        return -1;
    }
    // Without a blank, find gives npos and the + 1 wraps to 0, so the whole text is parsed. A
    // wrong number does no harm, as the comparison below rejects it.
    const int generation = std::atoi(parameter.substr(parameter.find(' ') + 1).c_str());
    const std::string expected = folder.File("expected.xml");
    if (!WriteGeneration(expected, generation, kRecords) || ReadBytes(expected) != ReadBytes(file)) {
        return -1;
    }
    return generation;
}

// Starts the saving process and kills it after the delay.
void SaveAndKill(const std::string& file, int firstGeneration, DWORD delayMs) {
    std::string command = std::string("\"") + VANTREL_SAVE_LOOP + "\" \"" + file + "\" " +
                          std::to_string(firstGeneration) + " " + std::to_string(kRecords);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process));
    const Orvo::ScopedHandle thread(process.hThread);
    const Orvo::ScopedHandle saver(process.hProcess);
    Sleep(delayMs);
    // No assertion until the saver is gone: it would go on writing into the next run's file.
    DWORD exitCode = 0;
    EXPECT_TRUE(GetExitCodeProcess(saver.Get(), &exitCode));
    EXPECT_EQ(exitCode, STILL_ACTIVE) << "the saving process ended by itself";
    TerminateProcess(saver.Get(), 9);
    // TerminateProcess only starts the ending; the file may be read once the process is gone.
    WaitForSingleObject(saver.Get(), INFINITE);
}

TEST(CrashSafetyTest, AKilledSaveLeavesTheOldOrTheNewCatalogue) {
    TempFolder folder;
    const std::string file = folder.File("Vantrel.xml");
    ASSERT_TRUE(WriteGeneration(file, 0, kRecords));
    int previous = 0;
    int newer = 0;
    for (int run = 1; run <= 8; ++run) {
        const int first = run * 1000;
        // The delays run from 320 ms in run 1 to 1510 ms in run 8, so the kills fall at different
        // points of the saving.
        SaveAndKill(file, first, 150 + 170 * static_cast<DWORD>(run));
        const int generation = GenerationOf(file, folder);
        ASSERT_NE(generation, -1) << "run " << run << ": the file is no whole catalogue";
        // Numbers start at 1000 times the run, so one of at least first was saved in this run.
        EXPECT_TRUE(generation == previous || generation >= first) << "run " << run;
        newer += generation >= first;
        previous = generation;
    }
    EXPECT_GT(newer, 0) << "no save was completed before a kill: the test proved nothing";
}

} // namespace
