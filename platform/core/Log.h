#pragma once
// The debug log: plain info and error lines. Sinks decide where lines go; the
// terminal and file sinks fold runs of identical lines, the capture sink keeps all.
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Error };

class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void write(LogLevel level, std::string_view text) = 0;
    virtual void flush() {}
};

// Writes "[info] text" / "[error] text" lines to a FILE*, folding a run of identical
// consecutive lines into the first one and a "… repeated N times" line.
class StreamSink : public LogSink {
  public:
    explicit StreamSink(std::FILE* out, bool owns = false) : out_(out), owns_(owns) {}
    ~StreamSink() override;
    void write(LogLevel level, std::string_view text) override;
    void flush() override;

  private:
    void emitRepeats();
    std::FILE* out_;
    bool owns_;
    LogLevel lastLevel_ = LogLevel::Info;
    std::string last_;
    bool hasLast_ = false;
    long repeats_ = 0;
};

// Keeps every line, for tests.
class CaptureSink : public LogSink {
  public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    void write(LogLevel level, std::string_view text) override;
    const std::vector<Line>& lines() const { return lines_; }
    std::vector<std::string> errors() const;
    std::vector<std::string> infos() const;
    bool contains(std::string_view text) const;
    size_t count(std::string_view text) const;
    void clear() { lines_.clear(); }

  private:
    std::vector<Line> lines_;
};

// Thread-safe so that SDK worker threads may log; game code logs on the main thread.
class Log {
  public:
    void info(std::string_view text) { write(LogLevel::Info, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);
    void addSink(std::shared_ptr<LogSink> sink);
    void removeSink(const std::shared_ptr<LogSink>& sink);
    void flush();

  private:
    std::mutex mutex_;
    std::vector<std::shared_ptr<LogSink>> sinks_;
};

}  // namespace platform
