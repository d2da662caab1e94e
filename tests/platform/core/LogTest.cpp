/*
 * Feeds one log into a folding stream sink and a capturing sink, then compares what each of them
 * kept.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/core/Log.h"

using namespace platform;

TEST(Log, StreamSinkFoldsRunsOfIdenticalLines) {
    char* buf = nullptr;
    size_t len = 0;
    std::FILE* mem = open_memstream(&buf, &len);
    {
        Log log;
        auto sink = std::make_shared<StreamSink>(mem);
        log.addSink(sink);
        auto capture = std::make_shared<CaptureSink>();
        log.addSink(capture);
        log.info("a");
        // Five equal lines print once plus a count of the others: 5 - 1 = 4.
        for (int i = 0; i < 5; ++i) log.error("b");
        log.info("c");
        log.info("c");
        log.flush();
        EXPECT_EQ(capture->lines().size(), 8u) << "the capture sink keeps every line";
    }
    // fclose brings buf and len up to date, so the string is built only after it.
    std::fclose(mem);
    std::string out(buf, len);
    std::free(buf);
    EXPECT_EQ(out,
              "[info] a\n[error] b\n[error] \xE2\x80\xA6 repeated 4 times\n[info] c\n"
              "[info] \xE2\x80\xA6 repeated 1 times\n");
}
