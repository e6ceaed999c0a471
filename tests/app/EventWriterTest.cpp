// EventWriter: lines wait for flush() and go out whole and unchanged; a
// store report makes the next sendReports() send; a broken stream stops once.
#include "app/EventWriter.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>

namespace {

// Counts the writes that reach it, as the kernel would see them.
class CountingBuf : public std::stringbuf {
 public:
  // Goes up by one for each sync(), not for each insertion, so two lines sent with one flush count
  // as one write.
  int writes = 0;

 protected:
  // std::ostream::flush() ends up here. The text stays in the stringbuf, so str() can still be
  // compared afterwards.
  int sync() override {
    ++writes;
    return 0;
  }
};

// Refuses every byte: a full disk or a reader gone.
class BrokenBuf : public std::streambuf {
 protected:
  // A stream may hand over single characters or whole blocks, so both ways in must fail for the
  // ostream to go bad.
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(EventWriter, LinesWaitForTheFlushAndGoOutUnchangedInOneWrite) {
  CountingBuf buf;
  std::ostream out(&buf);
  app::EventWriter events(out);
  events.write("scene", {{"index", 1}});
  events.write("sound", {{"clip", "pop"}});
  // The lines wait inside the writer; the stream's own buffer has not seen them yet.
  EXPECT_EQ(buf.str(), "");
  events.flush();
  EXPECT_EQ(buf.str(), "{\"t\":0.0,\"event\":\"scene\",\"index\":1}\n{\"t\":0.0,\"event\":\"sound\",\"clip\":\"pop\"}\n");
  EXPECT_EQ(buf.writes, 1);
  events.flush();  // nothing waits: no write
  EXPECT_EQ(buf.writes, 1);
}

TEST(EventWriter, OnlyAWaitingStoreReportIsSentBeforeTheNextStoreWrite) {
  std::ostringstream out;
  app::EventWriter events(out);
  events.write("sound", {{"clip", "pop"}});
  events.sendReports();
  EXPECT_EQ(out.str(), "") << "a sound is no report of a write";
  events.writeReport("store", {{"key", "coins"}, {"value", 5}});
  // The report takes along the sound line that was waiting before it, so the lines keep the order
  // in which they were written.
  events.sendReports();
  EXPECT_EQ(out.str(),
            "{\"t\":0.0,\"event\":\"sound\",\"clip\":\"pop\"}\n{\"t\":0.0,\"event\":\"store\",\"key\":\"coins\",\"value\":5}\n");
  const std::string sent = out.str();
  events.write("sound", {{"clip", "pop"}});
  events.sendReports();
  EXPECT_EQ(out.str(), sent) << "the report went out: nothing waits";
}

TEST(EventWriter, TheLastLinesGoOutWhenTheWriterEnds) {
  std::ostringstream out;
  {
    // The inner scope ends the writer while the stream still lives, so its destructor can send the
    // line before the text is read.
    app::EventWriter events(out);
    events.write("prefs", {{"values", nlohmann::ordered_json::object()}});
  }
  EXPECT_EQ(out.str(), "{\"t\":0.0,\"event\":\"prefs\",\"values\":{}}\n");
}

// An uncaught exception ends the process through std::terminate: the lines
// of the frame so far are in the file all the same.
TEST(EventWriter, AnUncaughtExceptionStillSendsTheWaitingLines) {
  // The process id in the name keeps test runs going on at the same time out of each other's file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("zorvika-terminate-" + std::to_string(::getpid()) + ".jsonl");
  // Empties the stdio buffers before the fork, so the child holds no copy of pending output that
  // could appear twice.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    app::EventWriter events(out);
    events.flushOnTerminate();
    events.write("scene", {{"index", 1}});
    // std::terminate() runs no destructors for these locals, so neither the writer nor the
    // ofstream gets its usual chance to send the line. The child also never returns into the test
    // runner.
    std::terminate();
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
  std::stringstream text;
  text << std::ifstream(file, std::ios::binary).rdbuf();
  std::filesystem::remove(file);
  EXPECT_EQ(text.str(), "{\"t\":0.0,\"event\":\"scene\",\"index\":1}\n");
}

TEST(EventWriter, ABrokenStreamStopsOnceAndDropsWhatFollows) {
  BrokenBuf buf;
  std::ostream out(&buf);
  std::ostringstream errors;
  app::EventWriter events(out, errors, "--events 'e.jsonl'");
  events.write("scene", {{"index", 0}});
  // Writing only queues the line, so the broken stream is not noticed until the flush.
  EXPECT_FALSE(events.stopped());
  events.flush();
  EXPECT_TRUE(events.stopped());
  events.write("scene", {{"index", 1}});
  events.flush();
  // Comparing the whole text also shows that the second write and flush added no second message.
  EXPECT_EQ(errors.str(),
            "zorvika: events stopped: cannot write to --events 'e.jsonl'; the game and its store go on without them\n");
}

TEST(EventWriter, TheCapStopsTheStreamButSendsTheLinesBeforeIt) {
  std::ostringstream out, errors;
  app::EventWriter events(out, errors, "standard output");
  events.setLimit(40, "--max-events-bytes");
  events.write("scene", {{"index", 1}});  // 37 bytes
  events.write("scene", {{"index", 2}});
  // The cap is judged when a line is written, before anything is flushed: one line fits in 40
  // bytes, two do not.
  EXPECT_TRUE(events.capped());
  events.flush();
  EXPECT_EQ(out.str(), "{\"t\":0.0,\"event\":\"scene\",\"index\":1}\n");
}

}  // namespace
