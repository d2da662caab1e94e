/*
 * Fans each log line out to the registered sinks, which either print it to a stream or keep it in
 * memory. The sinks hold no lock of their own: Log's mutex is what serialises writes, flushes and
 * changes to the sink list. StreamSink holds back repeated lines as a count, which comes out with
 * the next different line or a flush.
 */
#include "platform/core/Log.h"

#include <algorithm>

namespace platform {

namespace {
const char* prefix(LogLevel level) {
    return level == LogLevel::Error ? "[error] " : "[info] ";
}
}  // namespace

StreamSink::~StreamSink() {
    // Comes before the close, as it may still have a repeat count to write.
    flush();
    if (owns_ && out_) std::fclose(out_);
}

void StreamSink::emitRepeats() {
    if (repeats_ > 0) {
        std::fprintf(out_, "%s\xE2\x80\xA6 repeated %ld times\n", prefix(lastLevel_), repeats_);
        repeats_ = 0;
    }
}

void StreamSink::write(LogLevel level, std::string_view text) {
    // Three equal lines print the first at once and leave repeats_ at 2. After a flush last_ still
    // stands, so a fourth is counted from 1 again and not printed in full.
    if (hasLast_ && level == lastLevel_ && text == last_) {
        ++repeats_;
        return;
    }
    emitRepeats();
    std::fprintf(out_, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
    std::fflush(out_);
    last_.assign(text);
    lastLevel_ = level;
    hasLast_ = true;
}

void StreamSink::flush() {
    if (!out_) return;
    emitRepeats();
    std::fflush(out_);
}

void CaptureSink::write(LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
}

std::vector<std::string> CaptureSink::errors() const {
    std::vector<std::string> out;
    for (auto& l : lines_)
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

std::vector<std::string> CaptureSink::infos() const {
    std::vector<std::string> out;
    for (auto& l : lines_)
        if (l.level == LogLevel::Info) out.push_back(l.text);
    return out;
}

bool CaptureSink::contains(std::string_view text) const {
    return count(text) > 0;
}

size_t CaptureSink::count(std::string_view text) const {
    return static_cast<size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; }));
}

void Log::write(LogLevel level, std::string_view text) {
    // Held while the sinks run, and not recursive: a sink must not log to this same Log.
    std::lock_guard lock(mutex_);
    for (auto& s : sinks_) s->write(level, text);
}

void Log::addSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(mutex_);
    sinks_.push_back(std::move(sink));
}

void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(mutex_);
    std::erase(sinks_, sink);
}

void Log::flush() {
    std::lock_guard lock(mutex_);
    for (auto& s : sinks_) s->flush();
}

}  // namespace platform
