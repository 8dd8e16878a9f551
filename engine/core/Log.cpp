/*
 * Sends each line to stderr if it reaches the threshold, and to the registered sinks whatever its
 * level. One shared state holds the sinks and a mutex that also keeps lines from different threads
 * apart. LogCapture is a sink that stores lines under its own mutex.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <map>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    // Atomic because it is set and read without the mutex.
    std::atomic<LogLevel> threshold{LogLevel::Info};
};

LogState& State() {
    // Built on first use, so logging also works while other statics are being initialised.
    static LogState state;
    return state;
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Off:
            return "off";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::string line(text);
    std::lock_guard lock(s.mutex);
    if (level >= s.threshold.load()) {
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), line.c_str());
    }
    // Sinks run with the mutex held, so a sink must not log or add or remove sinks: it would lock
    // the same mutex again.
    for (auto& [id, sink] : s.sinks) sink(level, line);
}

void Log::SetThreshold(LogLevel level) {
    State().threshold = level;
}
LogLevel Log::Threshold() {
    return State().threshold.load();
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

LogCapture::LogCapture() {
    id_ = Log::AddSink([this](LogLevel level, const std::string& text) {
        std::lock_guard lock(mutex_);
        lines_.push_back({level, text});
    });
}

LogCapture::~LogCapture() {
    // Waits for any Write in progress, so no sink call can touch the members once they are
    // destroyed.
    Log::RemoveSink(id_);
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& l : lines_) n += l.level == level ? 1 : 0;
    return n;
}

}  // namespace engine
