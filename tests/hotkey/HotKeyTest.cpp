// Hot key registration on a real window of the test process: ids, copies, every state transition
// and its error record, real key presses, and a combination that another program holds.
#include "orvo/HotKey.h"

#include "Driver.h"
#include "HeldByAnotherProgram.h"
#include "HeldBySystem.h"
#include "OwnErrorLog.h"
#include "RecordingWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

using Orvo::HotKey;

// Test processes run side by side and hot keys are system-wide, so every test takes combinations
// of its own: all four modifiers (or three of them) with a key no other test uses.
constexpr std::uint32_t kAllFour = MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN;
// Equals 14 (2 + 4 + 8) where kAllFour is 15, so one key yields two different combinations; the
// state table relies on this to tell "passed" from "kept".
constexpr std::uint32_t kNoAlt = MOD_CONTROL | MOD_SHIFT | MOD_WIN;
// Pressed by real input; Win is left out so the desktop has no say in it.
constexpr std::uint32_t kPressable = MOD_ALT | MOD_CONTROL | MOD_SHIFT;

// Gives the handle as a signed decimal int, so a value with its top bit set comes out negative.
// The step through INT_PTR is needed because a 64-bit pointer cannot be cast straight to a
// narrower int.
std::string Number(HWND hwnd) {
    return std::to_string(static_cast<int>(reinterpret_cast<INT_PTR>(hwnd)));
}

// The record names the combination that was refused, not the one the key still holds, so it comes
// in as `passed`. A key holding 'Y' (89) that is asked for 'Z' (90) is expected to log Vk[90].
std::string AlreadyRegisteredRecord(const HotKey& key, const HotKeyValue& passed) {
    return "Orvo::HotKey::Register Hwnd [" + Number(key.GetHwnd()) + "] CtrlID [" +
           std::to_string(key.GetCtrlId()) + "] Modifier[" + std::to_string(passed.modifier) + "] Vk[" +
           std::to_string(passed.vk) + "]";
}

// The value is a parameter because the key cannot supply it after every failure: a fresh key that
// was refused still holds {0, 0}, while the record carries the combination it tried.
std::string SystemErrorRecord(const char* function, DWORD code, const HotKey& key, const HotKeyValue& value) {
    return std::string(function) + " Code [" + std::to_string(code) + "] Hwnd [" + Number(key.GetHwnd()) +
           "] CtrlID [" + std::to_string(key.GetCtrlId()) + "] Modifier[" + std::to_string(value.modifier) +
           "] Vk[" + std::to_string(value.vk) + "]";
}

// Holds no modifier or key, just the window and the id. Both stay the same through every
// transition, so the text can be built after the event.
std::string NotRegisteredRecord(const HotKey& key) {
    return "Orvo::HotKey::Unregister Not Registered HotKey. Hwnd [" + Number(key.GetHwnd()) + "] CtrlID [" +
           std::to_string(key.GetCtrlId()) + "]";
}

// Holds a combination outside any Orvo::HotKey for as long as it lives.
class Blocker {
public:
    // With `block` false the && skips RegisterHotKey, so nothing is held and nothing will be
    // released. A null window ties the hot key to the calling thread, so the Blocker must be
    // released on the thread that created it.
    Blocker(const HotKeyValue& value, bool block)
        : held_(block && RegisterHotKey(nullptr, kId, value.modifier, value.vk)) {}
    ~Blocker() { Release(); }
    Blocker(const Blocker&) = delete;
    Blocker& operator=(const Blocker&) = delete;
    bool Held() const { return held_; }
    // Clearing held_ makes a second call harmless: the state table releases early and the
    // destructor then finds nothing to do.
    void Release() {
        if (held_) {
            UnregisterHotKey(nullptr, kId);
            held_ = false;
        }
    }

private:
    // One id serves every Blocker, so two that hold at the same time on one thread could not be
    // told apart when unregistering.
    static constexpr int kId = 0xBFF1;
    bool held_;
};

// Wine's ntdll exports this function and that of Windows does not. ntdll is loaded in every
// process, so GetModuleHandleW suffices and there is no module reference to give back.
bool RunsUnderWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

class HotKeyTest : public testing::Test {
protected:
    // gtest builds a new fixture for each test, so no test sees messages meant for another.
    // WM_HOTKEY is named here because these tests read Received(); the parameterized fixtures
    // below pass no message and never look at it.
    gui::RecordingWindow window{WM_HOTKEY};
};

// The ids are judged inside the child and come back as its exit code, 0 for 1525 followed by 1526,
// since the parent cannot see the child's objects.
TEST(HotKeyIds, TheFirstOfTheProcessIs1525) {
    // A child process starts with the counter untouched.
    EXPECT_EXIT(
        {
            HotKey first(nullptr);
            HotKey second(nullptr);
            std::exit(first.GetCtrlId() == 1525 && second.GetCtrlId() == 1526 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(HotKeyTest, IdsAreConsecutiveAndNeverReused) {
    // The temporary is destroyed at the end of this statement, so its id would be free for reuse
    // by the next object. That `second` gets first + 1 shows that ids are not handed out again.
    const int first = HotKey(window.Handle()).GetCtrlId();
    const HotKey second(window.Handle());
    const HotKey third(nullptr);
    EXPECT_EQ(second.GetCtrlId(), first + 1);
    // The null window makes no difference: ids come from one counter for the process, not one per
    // window.
    EXPECT_EQ(third.GetCtrlId(), first + 2);
}

TEST_F(HotKeyTest, ANewHotKeyHasNoValueAndIsNotRegistered) {
    const HotKey key(window.Handle());
    EXPECT_EQ(key.GetHwnd(), window.Handle());
    EXPECT_FALSE(key.IsRegistered());
    EXPECT_EQ(key.GetValue(), HotKeyValue{});
}

// Window, id, value and flag are copied, but the system has a single registration under that
// window and id. Either object can therefore release it, and the flag of the other one goes stale.
TEST_F(HotKeyTest, ACopyNamesTheSameRegistration) {
    const HotKeyValue combination{kAllFour, 'C'};
    HotKey source(window.Handle());
    ASSERT_TRUE(source.Register(combination));
    HotKey copy(source);
    EXPECT_EQ(copy.GetCtrlId(), source.GetCtrlId());
    EXPECT_EQ(copy.GetHwnd(), source.GetHwnd());
    EXPECT_TRUE(copy.IsRegistered());
    EXPECT_EQ(copy.GetValue(), combination);

    // Releasing through the copy releases the source's registration; the source does not know.
    ASSERT_TRUE(copy.Unregister());
    EXPECT_FALSE(HeldBySystem(combination));
    EXPECT_TRUE(source.IsRegistered());
    // So the source refuses to register again until its own flag is cleared.
    EXPECT_FALSE(source.Register());
    // The combination is free at this point, so the refusal came from the stale flag alone and
    // must not have reached the system.
    EXPECT_FALSE(HeldBySystem(combination));
}

TEST_F(HotKeyTest, DestroyingARegisteredHotKeyKeepsTheRegistration) {
    const HotKeyValue combination{kAllFour, 'D'};
    int id = 0;
    {
        HotKey key(window.Handle());
        ASSERT_TRUE(key.Register(combination));
        // Saved while the object exists, because the id is needed after the scope to release the
        // registration that outlives it.
        id = key.GetCtrlId();
    }
    EXPECT_TRUE(HeldBySystem(combination));
    // Checks that the registration sits under this window and id, and also gives the combination
    // back.
    EXPECT_TRUE(UnregisterHotKey(window.Handle(), id));
}

TEST_F(HotKeyTest, UnregisterThenRegisterRestoresTheSameCombinationUnderTheSameId) {
    const HotKeyValue combination{kPressable, VK_F13};
    HotKey key(window.Handle());
    ASSERT_TRUE(key.Register(combination));
    ASSERT_TRUE(key.Unregister());
    // Unregister keeps the value, and the Register() without arguments below depends on it. Clear
    // would have left {0, 0} to register.
    EXPECT_EQ(key.GetValue(), combination);
    EXPECT_FALSE(HeldBySystem(combination));
    ASSERT_TRUE(key.Register());
    EXPECT_TRUE(key.IsRegistered());

    ASSERT_TRUE(gui::Activate(window.Handle()));
    gui::PressCombination({VK_CONTROL, VK_MENU, VK_SHIFT}, VK_F13);
    // WM_HOTKEY is posted to the queue of the window's thread, so it need not have arrived when
    // the key press returns.
    ASSERT_TRUE(gui::WaitUntil([&] { return !window.Received().empty(); }));
    EXPECT_EQ(window.Received().front().wParam, static_cast<WPARAM>(key.GetCtrlId()));
    EXPECT_TRUE(key.Clear());
}

// The two hot keys share F14 and differ in Alt alone, so each press must be matched on its exact
// modifiers: 6 for Ctrl and Shift, 7 with Alt added.
TEST_F(HotKeyTest, ARealKeyPressSendsTheModifiersAndTheKey) {
    HotKey ctrlAltShift(window.Handle());
    HotKey ctrlShift(window.Handle());
    ASSERT_TRUE(ctrlAltShift.Register({kPressable, VK_F14}));
    ASSERT_TRUE(ctrlShift.Register({MOD_CONTROL | MOD_SHIFT, VK_F14}));

    ASSERT_TRUE(gui::Activate(window.Handle()));
    gui::PressCombination({VK_CONTROL, VK_SHIFT}, VK_F14);
    gui::PressCombination({VK_SHIFT, VK_MENU, VK_CONTROL}, VK_F14);
    ASSERT_TRUE(gui::WaitUntil([&] { return window.Received().size() >= 2; }));

    const auto& received = window.Received();
    // An assertion that stops the test, since the lines below index both elements; it also rules
    // out a third message.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].wParam, static_cast<WPARAM>(ctrlShift.GetCtrlId()));
    // lParam packs the modifiers in its low word and the virtual key in its high word: here 6 and
    // 125 (VK_F14).
    EXPECT_EQ(LOWORD(received[0].lParam), MOD_CONTROL | MOD_SHIFT);
    EXPECT_EQ(HIWORD(received[0].lParam), VK_F14);
    // The order of pressing does not matter, nor does the repeat flag show in the message.
    EXPECT_EQ(received[1].wParam, static_cast<WPARAM>(ctrlAltShift.GetCtrlId()));
    EXPECT_EQ(LOWORD(received[1].lParam), kPressable);
    EXPECT_EQ(HIWORD(received[1].lParam), VK_F14);
    EXPECT_TRUE(ctrlAltShift.Clear());
    EXPECT_TRUE(ctrlShift.Clear());
}

TEST_F(HotKeyTest, HoldingACombinationDownSendsOneMessage) {
    HotKey held(window.Handle());
    HotKey after(window.Handle());
    ASSERT_TRUE(held.Register({kPressable, VK_F15}));
    ASSERT_TRUE(after.Register({kPressable, VK_F16}));
    // The value is the combination as it was passed in; no repeat flag may show up in it.
    EXPECT_EQ(held.GetValue(), (HotKeyValue{kPressable, VK_F15}));

    ASSERT_TRUE(gui::Activate(window.Handle()));
    gui::KeyDown(VK_CONTROL);
    gui::KeyDown(VK_MENU);
    gui::KeyDown(VK_SHIFT);
    // The keyboard repeats a held key as further key-downs without key-ups.
    for (int repeat = 0; repeat < 5; ++repeat) {
        gui::KeyDown(VK_F15);
    }
    gui::KeyUp(VK_F15);
    // A second combination marks the end: messages arrive in order.
    gui::PressKey(VK_F16);
    gui::KeyUp(VK_SHIFT);
    gui::KeyUp(VK_MENU);
    gui::KeyUp(VK_CONTROL);
    // Waits for the marker's id and not for a number of messages, because that number is what the
    // test measures.
    ASSERT_TRUE(gui::WaitUntil([&] {
        return !window.Received().empty() &&
               window.Received().back().wParam == static_cast<WPARAM>(after.GetCtrlId());
    }));
    EXPECT_EQ(window.Received().front().wParam, static_cast<WPARAM>(held.GetCtrlId()));
    // Read before the two Clear calls, which come ahead of the skip: GTEST_SKIP leaves the test
    // body, and both combinations must be released by then.
    const auto received = window.Received().size();
    EXPECT_TRUE(held.Clear());
    EXPECT_TRUE(after.Clear());
    // Two messages are expected, one for F15 and one for F16. A larger count is excused under Wine
    // alone; on Windows it goes on to fail the check below.
    if (received > 2 && RunsUnderWine()) {
        GTEST_SKIP() << "Wine 8 takes MOD_NOREPEAT but repeats WM_HOTKEY all the same (" << received
                     << " messages); Windows honours it";
    }
    EXPECT_EQ(received, 2u);
}

// A missing message cannot be waited for, so F18 is pressed after F17 as a marker. Had F17 still
// been sent, it would be at the front and the id check would fail.
TEST_F(HotKeyTest, AReleasedHotKeyIsNotSent) {
    HotKey released(window.Handle());
    HotKey marker(window.Handle());
    ASSERT_TRUE(released.Register({kPressable, VK_F17}));
    ASSERT_TRUE(marker.Register({kPressable, VK_F18}));
    ASSERT_TRUE(released.Clear());

    ASSERT_TRUE(gui::Activate(window.Handle()));
    gui::PressCombination({VK_CONTROL, VK_MENU, VK_SHIFT}, VK_F17);
    gui::PressCombination({VK_CONTROL, VK_MENU, VK_SHIFT}, VK_F18);
    ASSERT_TRUE(gui::WaitUntil([&] { return !window.Received().empty(); }));
    ASSERT_EQ(window.Received().size(), 1u);
    EXPECT_EQ(window.Received().front().wParam, static_cast<WPARAM>(marker.GetCtrlId()));
    EXPECT_TRUE(marker.Clear());
}

TEST_F(HotKeyTest, ACombinationHeldByAnotherProgramIsRefusedWithTheSystemsCode) {
    const HotKeyValue combination{kAllFour, 'W'};
    // Declared outside the block so that the same object is first refused and later accepted,
    // which shows that a refusal leaves it usable.
    HotKey key(window.Handle());
    {
        const gui::HeldByAnotherProgram other(HOTKEY_HOLDER_EXE, combination);
        ASSERT_TRUE(other.Holds());
        const gui::OwnErrorLog log;
        EXPECT_FALSE(key.Register(combination));
        EXPECT_FALSE(key.IsRegistered());
        EXPECT_TRUE(key.WasRefusedAsTaken());
        // The refused combination is not stored: the fresh key stays at {0, 0}, though the record
        // below names 15 and 87 ('W').
        EXPECT_EQ(key.GetValue(), HotKeyValue{});
        EXPECT_EQ(log.Count(SystemErrorRecord("Orvo::HotKey::Register", ERROR_HOTKEY_ALREADY_REGISTERED, key,
                                              combination)),
                  1u);
    }
    // Once the other program has ended, the combination is free for us.
    ASSERT_TRUE(gui::WaitUntil([&] { return !HeldBySystem(combination); }));
    EXPECT_TRUE(key.Register(combination));
    // The successful Register has reset the mark left by the earlier refusal.
    EXPECT_FALSE(key.WasRefusedAsTaken());
    EXPECT_TRUE(key.Clear());
}

// `registered` is the value expected afterwards; an empty one means that the text must register
// nothing.
struct StoredCase {
    const char* text;
    HotKeyValue registered;
};

class RegisterFromStoredString : public testing::TestWithParam<StoredCase> {
protected:
    gui::RecordingWindow window{};
};

// Whether a key is present decides the outcome: "15|0" has modifiers but no key, so the object
// ends at {0, 0} and not at {15, 0}.
TEST_P(RegisterFromStoredString, RegistersOnlyAValueWithAKey) {
    HotKey key(window.Handle());
    const gui::OwnErrorLog log;
    key.RegisterFromStoredString(GetParam().text);
    const HotKeyValue expected = GetParam().registered;
    EXPECT_EQ(key.GetValue(), expected);
    EXPECT_EQ(key.IsRegistered(), expected.HasKey());
    if (expected.HasKey()) {
        EXPECT_TRUE(HeldBySystem(expected));
        EXPECT_TRUE(key.Clear());
    }
    // An unusable text has to pass without a complaint about a hot key that was never registered.
    // Clear is called just for the registered cases, so it adds no such record either.
    EXPECT_EQ(log.Count(NotRegisteredRecord(key)), 0u);
}

// Every case has a key of its own among the function keys, with all four modifiers (15).
INSTANTIATE_TEST_SUITE_P(Table, RegisterFromStoredString,
                         testing::Values(StoredCase{"15|124", {kAllFour, VK_F13}},
                                         StoredCase{" 15 | 125 ", {kAllFour, VK_F14}},
                                         StoredCase{"15,126", {kAllFour, VK_F15}},
                                         StoredCase{"0|127", {0, VK_F16}}, StoredCase{"15|0", {}},
                                         StoredCase{"", {}}, StoredCase{"abc", {}}, StoredCase{"15", {}}));

TEST_F(HotKeyTest, AStoredCombinationHeldElsewhereIsKeptUnregisteredAndRegisteredLater) {
    const HotKeyValue combination{kAllFour, 'X'};
    HotKey key(window.Handle());
    const gui::OwnErrorLog log;
    {
        const gui::HeldByAnotherProgram other(HOTKEY_HOLDER_EXE, combination);
        ASSERT_TRUE(other.Holds());
        // Stands for kAllFour (15) and 'X' (88), the combination the other program holds.
        key.RegisterFromStoredString("15|88");
    }
    EXPECT_FALSE(key.IsRegistered());
    // Unlike Register(combination) on a fresh key, which keeps nothing when refused, the stored
    // value stays. That lets Register() try again later and lets ToStoredString write the user's
    // setting back unchanged.
    EXPECT_EQ(key.GetValue(), combination);
    EXPECT_EQ(key.ToStoredString(), "15|88");
    EXPECT_EQ(log.Count(SystemErrorRecord("Orvo::HotKey::Register", ERROR_HOTKEY_ALREADY_REGISTERED, key,
                                          combination)),
              1u);
    ASSERT_TRUE(gui::WaitUntil([&] { return !HeldBySystem(combination); }));
    EXPECT_TRUE(key.Register());
    EXPECT_TRUE(key.Clear());
}

// "15|90" is the same modifiers with 'Z'. The key keeps 'Y' (89), and the record names the
// rejected 'Z'.
TEST_F(HotKeyTest, AStoredStringOnARegisteredHotKeyChangesNothing) {
    HotKey key(window.Handle());
    ASSERT_TRUE(key.Register({kAllFour, 'Y'}));
    const gui::OwnErrorLog log;
    key.RegisterFromStoredString("15|90");
    EXPECT_EQ(key.GetValue(), (HotKeyValue{kAllFour, 'Y'}));
    EXPECT_EQ(log.Count(AlreadyRegisteredRecord(key, {kAllFour, 'Z'})), 1u);
    EXPECT_TRUE(key.Clear());
}

// Every transition of the state table. Each case has a key of its own; the object starts out
// with the "kept" combination unless it is fresh, and the event is about the "passed" one.
enum class Start { Fresh, Registered, Released, StaleFlag };
// RegisterPassed calls Register(passed), RegisterKept calls Register() on the value already held.
// SetValue and CopyValue have no result to check, so their rows state true.
enum class Event { RegisterPassed, RegisterKept, Unregister, Clear, SetValue, CopyValue };
// AtStart means the value just before the event, which is {0, 0} for a fresh object.
enum class ValueAfter { AtStart, Passed, None };
enum class Record { None, AlreadyRegistered, RegisterRefused, NotRegistered, UnregisterRefused };
// What the system holds after the event, whatever the object believes: Kept is the combination
// with Alt, Passed the one without.
enum class Held { Nothing, Kept, Passed };

// One row: the start state and the event, then what object, log and system must show. The letter
// in `key` doubles as virtual key code, as the codes of A to Z equal their ASCII capitals.
// `refusedBySystem` lets a Blocker take the combination first; a refused Unregister needs no
// Blocker, as it comes from StaleFlag.
struct Transition {
    const char* name;
    char key;
    Start start;
    Event event;
    bool refusedBySystem;
    bool result;
    bool registeredAfter;
    ValueAfter valueAfter;
    Record record;
    Held held;
};

// gtest finds this overload through the argument's namespace and prints the row's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const Transition& transition, std::ostream* out) {
    *out << transition.name;
}

class HotKeyStateTable : public testing::TestWithParam<Transition> {
protected:
    gui::RecordingWindow window{};
};

TEST_P(HotKeyStateTable, LeavesTheObjectTheSystemAndTheLogAsStated) {
    const Transition& t = GetParam();
    // For 'N' (78) this gives {15, 78} and the next line {14, 78}: same key, different modifiers,
    // so the system can tell which of the two is held.
    const HotKeyValue kept{kAllFour, static_cast<std::uint32_t>(t.key)};
    const HotKeyValue passed{kNoAlt, static_cast<std::uint32_t>(t.key)};
    HotKey key(window.Handle());
    // The set-up steps build on each other: Released and StaleFlag both register here first, and
    // one of the two conditions below then undoes it in its own way.
    if (t.start != Start::Fresh) {
        ASSERT_TRUE(key.Register(kept));
    }
    if (t.start == Start::Released) {
        ASSERT_TRUE(key.Unregister());
    }
    if (t.start == Start::StaleFlag) {
        // The temporary copy releases the shared registration and clears its own flag, while `key`
        // goes on believing that it is registered.
        ASSERT_TRUE(HotKey(key).Unregister());
    }
    const HotKeyValue atStart = key.GetValue();
    // The Blocker has to take exactly what the event will ask for, and Register() without
    // arguments asks for the value already held.
    const HotKeyValue registeredByEvent = t.event == Event::RegisterKept ? atStart : passed;
    Blocker blocker(registeredByEvent, t.refusedBySystem);
    // Stops the row if the Blocker could not get its combination, as the refusal under test would
    // then have another cause or not happen.
    ASSERT_EQ(blocker.Held(), t.refusedBySystem);

    const gui::OwnErrorLog log;
    // Created right after `key`, it takes the next id, which the id check below uses; the copy
    // made for StaleFlag shares its source's id and takes none. It is also the source for
    // CopyValue.
    HotKey other(window.Handle());
    other.SetValue(passed);
    bool result = true;
    switch (t.event) {
    case Event::RegisterPassed:
        result = key.Register(passed);
        break;
    case Event::RegisterKept:
        result = key.Register();
        break;
    case Event::Unregister:
        result = key.Unregister();
        break;
    case Event::Clear:
        result = key.Clear();
        break;
    case Event::SetValue:
        key.SetValue(passed);
        break;
    case Event::CopyValue:
        key.CopyValue(other);
        break;
    }
    // Has to come before the HeldBySystem checks, which would otherwise see the Blocker's own
    // registration. Row 'G' expects nothing to be held.
    blocker.Release();

    EXPECT_EQ(result, t.result);
    EXPECT_EQ(key.IsRegistered(), t.registeredAfter);
    const HotKeyValue expectedValue = t.valueAfter == ValueAfter::AtStart  ? atStart
                                      : t.valueAfter == ValueAfter::Passed ? passed
                                                                           : HotKeyValue{};
    EXPECT_EQ(key.GetValue(), expectedValue);
    // The event must not change the key's id. In the CopyValue row this shows that the value is
    // taken over without the id of `other`.
    EXPECT_EQ(key.GetCtrlId(), other.GetCtrlId() - 1);

    std::vector<std::string> expectedRecords;
    switch (t.record) {
    case Record::None:
        break;
    case Record::AlreadyRegistered:
        expectedRecords.push_back(AlreadyRegisteredRecord(key, registeredByEvent));
        break;
    case Record::RegisterRefused:
        // Built from the requested combination and not from key.GetValue(): in row 'G' the key
        // still holds {0, 0} while the record shows 14 and 71.
        expectedRecords.push_back(SystemErrorRecord("Orvo::HotKey::Register", ERROR_HOTKEY_ALREADY_REGISTERED,
                                                    key, registeredByEvent));
        break;
    case Record::NotRegistered:
        expectedRecords.push_back(NotRegisteredRecord(key));
        break;
    case Record::UnregisterRefused:
        expectedRecords.push_back(
            SystemErrorRecord("Orvo::HotKey::Unregister", ERROR_HOTKEY_NOT_REGISTERED, key, atStart));
        break;
    }
    auto records = log.Records();
    const std::string ours = "Hwnd [" + Number(window.Handle()) + "]";
    // Drops records that do not name this test's window. Comparing whole lists then also catches a
    // surplus record, and Record::None requires that none is left.
    std::erase_if(records, [&](const std::string& text) { return text.find(ours) == std::string::npos; });
    EXPECT_EQ(records, expectedRecords);

    EXPECT_EQ(HeldBySystem(kept), t.held == Held::Kept);
    EXPECT_EQ(HeldBySystem(passed), t.held == Held::Passed);
    if (t.held != Held::Nothing) {
        // The direct call works whatever the object's flag says, and it proves that the
        // registration sits under the original id even after SetValue or CopyValue changed the
        // value.
        EXPECT_TRUE(UnregisterHotKey(window.Handle(), key.GetCtrlId()));
    }
}

// Every row needs a letter that no other row or test registers, because hot keys are system-wide.
// The names become part of the test names, so they must be unique and contain no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Transitions, HotKeyStateTable,
    testing::Values(
        Transition{"FreshRegisterAccepted", 'F', Start::Fresh, Event::RegisterPassed, false, true, true,
                   ValueAfter::Passed, Record::None, Held::Passed},
        Transition{"FreshRegisterRefusedKeepsNoValue", 'G', Start::Fresh, Event::RegisterPassed, true, false,
                   false, ValueAfter::AtStart, Record::RegisterRefused, Held::Nothing},
        Transition{"ReleasedRegisterRefusedKeepsThePreviousValue", 'H', Start::Released,
                   Event::RegisterPassed, true, false, false, ValueAfter::AtStart, Record::RegisterRefused,
                   Held::Nothing},
        Transition{"ReleasedRegisterAgainAccepted", 'I', Start::Released, Event::RegisterKept, false, true,
                   true, ValueAfter::AtStart, Record::None, Held::Kept},
        Transition{"ReleasedRegisterAgainRefused", 'J', Start::Released, Event::RegisterKept, true, false,
                   false, ValueAfter::AtStart, Record::RegisterRefused, Held::Nothing},
        Transition{"FreshUnregister", 'K', Start::Fresh, Event::Unregister, false, false, false,
                   ValueAfter::AtStart, Record::NotRegistered, Held::Nothing},
        Transition{"FreshClear", 'L', Start::Fresh, Event::Clear, false, false, false, ValueAfter::AtStart,
                   Record::NotRegistered, Held::Nothing},
        Transition{"ReleasedClearKeepsTheValue", 'M', Start::Released, Event::Clear, false, false, false,
                   ValueAfter::AtStart, Record::NotRegistered, Held::Nothing},
        Transition{"RegisteredRegisterAnother", 'N', Start::Registered, Event::RegisterPassed, false, false,
                   true, ValueAfter::AtStart, Record::AlreadyRegistered, Held::Kept},
        Transition{"RegisteredRegisterAgain", 'O', Start::Registered, Event::RegisterKept, false, false, true,
                   ValueAfter::AtStart, Record::AlreadyRegistered, Held::Kept},
        Transition{"RegisteredUnregisterKeepsTheValue", 'P', Start::Registered, Event::Unregister, false,
                   true, false, ValueAfter::AtStart, Record::None, Held::Nothing},
        Transition{"RegisteredClearForgetsTheValue", 'Q', Start::Registered, Event::Clear, false, true, false,
                   ValueAfter::None, Record::None, Held::Nothing},
        Transition{"StaleFlagUnregisterRefused", 'R', Start::StaleFlag, Event::Unregister, false, false, true,
                   ValueAfter::AtStart, Record::UnregisterRefused, Held::Nothing},
        Transition{"StaleFlagClearRefusedKeepsTheValue", 'S', Start::StaleFlag, Event::Clear, false, false,
                   true, ValueAfter::AtStart, Record::UnregisterRefused, Held::Nothing},
        Transition{"RegisteredSetValueLeavesTheSystemAlone", 'T', Start::Registered, Event::SetValue, false,
                   true, true, ValueAfter::Passed, Record::None, Held::Kept},
        Transition{"FreshSetValue", 'U', Start::Fresh, Event::SetValue, false, true, false,
                   ValueAfter::Passed, Record::None, Held::Nothing},
        Transition{"RegisteredCopyValueLeavesTheSystemAlone", 'V', Start::Registered, Event::CopyValue, false,
                   true, true, ValueAfter::Passed, Record::None, Held::Kept}),
    [](const testing::TestParamInfo<Transition>& test) { return std::string(test.param.name); });

} // namespace
