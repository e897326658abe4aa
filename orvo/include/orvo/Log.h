#pragma once

// Log records. A part that reports trouble makes a local record of the wanted kind and prints one
// message into it; printing hands the text to the log manager, which queues it for the background
// writer. Nothing comes back to the caller, and the caller never waits for a file.

#include <string>

#if defined(__MINGW_PRINTF_FORMAT)
#define ORVO_PRINTF_FORMAT __MINGW_PRINTF_FORMAT
#else
#define ORVO_PRINTF_FORMAT printf
#endif

namespace Orvo {

class VariantArgumentString {
public:
    static constexpr int kBufferSize = 8192;

    VariantArgumentString();
    virtual ~VariantArgumentString() = default;
    VariantArgumentString(const VariantArgumentString&) = delete;
    VariantArgumentString& operator=(const VariantArgumentString&) = delete;

    // printf rules for 8-bit text. Text longer than the buffer holds is cut to kBufferSize - 1
    // characters; a format the runtime cannot measure prints nothing.
    void Print(const char* format, ...) __attribute__((format(ORVO_PRINTF_FORMAT, 2, 3)));

protected:
    virtual void Write() {}

    char buffer[kBufferSize];
};

class LogInterface : public VariantArgumentString {
public:
    LogInterface(unsigned level, std::string tag);
    ~LogInterface() override = default;

protected:
    void Write() override;

    unsigned level;
    std::string tag;
};

class LogError : public LogInterface {
public:
    LogError();
    ~LogError() override = default;
};

class LogInfo : public LogInterface {
public:
    LogInfo();
    ~LogInfo() override = default;
};

class LogAlarm : public LogInterface {
public:
    LogAlarm();
    ~LogAlarm() override = default;
};

} // namespace Orvo
