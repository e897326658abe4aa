// The queue and thread bases in this process, with their error records read from its own log.

#include "Driver.h"
#include "LogFiles.h"
#include "orvo/LogData.h"
#include "orvo/Queue.h"
#include "orvo/ScopedOwners.h"
#include "orvo/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// This process's log lands in a fresh folder: the log directory is relative to the current one.
class InOwnFolder : public testing::Test {
protected:
    // The old directory is remembered before the change, and Log is created before anything can be
    // written to it.
    void SetUp() override {
        previous = fs::current_path();
        fs::create_directory(home.Path() / "Log");
        fs::current_path(home.Path());
    }
    // Moves out before `home` is destroyed, since Windows does not remove a folder that is a
    // process's current directory.
    void TearDown() override { fs::current_path(previous); }

    fs::path LogDir() const { return home.Path() / "Log"; }

    gui::TempFolder home;
    fs::path previous;
};

using QueueTest = InOwnFolder;

TEST_F(QueueTest, KeepsElementsInTheOrderPushed) {
    Orvo::Queue<int> queue;
    EXPECT_TRUE(queue.Empty());
    for (int value : {1, 2, 3}) {
        queue.Push(value);
    }
    for (int value : {1, 2}) {
        EXPECT_EQ(queue.Front(), value);
        queue.Pop();
    }
    // Pushed while 3 is still queued, so it has to be linked behind an existing element; the next
    // loop expects 3, then 4.
    queue.Push(4);
    for (int value : {3, 4}) {
        EXPECT_EQ(queue.Front(), value);
        queue.Pop();
    }
    EXPECT_TRUE(queue.Empty());
    // Refilled after emptying, the list links again from an empty head and tail.
    queue.Push(5);
    EXPECT_EQ(queue.Front(), 5);
}

TEST_F(QueueTest, FrontAndPopOnAnEmptyQueueWriteOneErrorRecordEach) {
    Orvo::Queue<Orvo::LOG_DATA*> queue;
    EXPECT_EQ(queue.Front(), nullptr);
    queue.Pop();
    EXPECT_TRUE(queue.Empty());
    // Records reach the file with a delay. Pop's record is the later of the two, so once it is
    // there the list can be compared in full.
    ASSERT_TRUE(logtest::WaitForLine(LogDir(), "error", "Not exist tail."));
    std::vector<std::string> texts;
    for (const std::string& line : logtest::ReadLines(LogDir(), "error")) {
        texts.push_back(logtest::TextOf(line));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Orvo::Queue<struct Orvo::LOG_DATA *>::Front Not exist head.",
                                               "Orvo::Queue<struct Orvo::LOG_DATA *>::Pop Not exist tail."}));
    // Still usable afterwards.
    Orvo::LOG_DATA data{};
    queue.Push(&data);
    EXPECT_EQ(queue.Front(), &data);
}

// A thread whose routine can be told to release its own handle from inside Run().
class Probe : public Orvo::Thread {
public:
    // Start is called in the body, when `done` exists and virtual calls already reach Probe,
    // because the new thread may enter Run at once. The event is manual-reset and stays signalled
    // once set.
    explicit Probe(bool closesItself)
        : closeItself(closesItself), done(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
        Start();
    }
    // The thread has to end here and not in the base destructor: Run and OnEnd use members of
    // Probe that are gone by then.
    ~Probe() override { Orvo::Thread::Close(); }

    bool Running() const { return thread != INVALID_HANDLE_VALUE; }
    bool WaitDone() const { return WaitForSingleObject(done.Get(), 15000) == WAIT_OBJECT_0; }

    std::atomic<int> passes{0};
    std::atomic<bool> ended{false};
    std::atomic<bool> releasedOnItself{false};

protected:
    // The base calls this again and again until a stop is requested. When closing itself,
    // RequestStop makes the first pass the last one, hence the expected count of 1.
    void Run() override {
        if (++passes == 1 && closeItself) {
            Orvo::Thread::Close();
            releasedOnItself = thread == INVALID_HANDLE_VALUE;
            RequestStop();
        }
        Sleep(1);
    }
    void OnEnd() override {
        // Set before the event, so that whoever wakes from WaitDone finds it true.
        ended = true;
        SetEvent(done.Get());
    }

private:
    const bool closeItself;
    Orvo::ScopedHandle done;
};

TEST(ThreadTest, CloseStopsTheRoutineAndWaitsForItsEnd) {
    Probe probe(false);
    ASSERT_TRUE(probe.Running());
    ASSERT_TRUE(gui::WaitUntil([&] { return probe.passes > 3; }));
    probe.Close();
    // Checked straight after Close with no wait of its own, so it holds because Close waited for
    // OnEnd.
    EXPECT_TRUE(probe.ended);
    EXPECT_FALSE(probe.Running());
    const int passes = probe.passes;
    Sleep(20);
    EXPECT_EQ(probe.passes, passes);
}

TEST(ThreadTest, CloseOnTheThreadItselfReleasesTheHandleWithoutWaiting) {
    Probe probe(true);
    // The thread has released its own handle, so the event is what tells the test that the routine
    // has ended.
    ASSERT_TRUE(probe.WaitDone());
    EXPECT_TRUE(probe.releasedOnItself);
    EXPECT_FALSE(probe.Running());
    EXPECT_EQ(probe.passes, 1);
}

} // namespace
