// The event stream of a real game, read as a live reader would: at every
// frame's end the file holds every line of that frame and of those before;
// on standard output the report line still comes after the last event.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/App.h"
#include "app/Session.h"
#include "app/ZorvikaGame.h"
#include "tests/support/AppRun.h"

namespace {

using namespace apprun;

struct FrameEnd {
  double t = 0;
  std::uintmax_t bytes = 0;  // the events file's size as the frame left it
};

// Each line's clock and the stream's size once it is written.
std::vector<std::pair<double, std::size_t>> lineEnds(const std::string& events) {
  std::vector<std::pair<double, std::size_t>> ends;
  std::istringstream lines(events);
  std::size_t at = 0;
  for (std::string line; std::getline(lines, line);) {
    at += line.size() + 1;
    ends.emplace_back(Json::parse(line)["t"].get<double>(), at);
  }
  return ends;
}

TEST(EventStream, EveryFramesLinesAreInTheFileAtItsEnd) {
  TempDir dir;
  const fs::path events = dir / "e.jsonl";
  app::ZorvikaGame game;
  app::AppExtensions ext;
  ext.game = &game;
  const std::vector<std::string> args = {"zorvika", "--headless", "--seed", "3", "--content",
                                         std::string(ZORVIKA_SOURCE_DIR) + "/content", "--store",
                                         (dir / "p.db").string(), "--set", "zorv_currentLvl=1", "--scene", "1",
                                         "--autoplay", "--until", "30", "--events", events.string()};
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  std::istringstream in;
  app::App app(out, err, in);
  std::vector<FrameEnd> ends;
  app.setSessionRunner([&](std::unique_ptr<app::Session> session) {
    if (session->start())
      while (session->step()) ends.push_back({session->engine().clock().nowPrecise(), fs::file_size(events)});
    return session->finish();
  });
  ASSERT_EQ(app.run(static_cast<int>(argv.size()), argv.data(), ext), 0) << err.str();
  const std::string whole = readFile(events);
  ASSERT_GT(ends.size(), 1000u);
  ASSERT_GT(parseLines(whole).size(), 50u) << "the game hit no ball: too few lines to tell";
  // The stream only grows, so its size says which lines were in it.
  const auto lines = lineEnds(whole);
  std::size_t next = 0, due = 0;
  for (const FrameEnd& end : ends) {
    while (next < lines.size() && lines[next].first <= end.t + 1e-9) due = lines[next++].second;
    ASSERT_EQ(end.bytes, due) << "at the end of the frame at t = " << end.t;
  }
  EXPECT_NE(whole.rfind("\"event\":\"prefs\""), std::string::npos) << "the exit's line";
}

// Events and the report share standard output: the report comes last, as
// `| tail -n 1` takes it.
TEST(EventStream, TheReportFollowsTheLastEventOnStandardOutput) {
  TempDir dir;
  app::ZorvikaGame game;
  app::AppExtensions ext;
  ext.game = &game;
  const std::vector<std::string> args = {"zorvika", "--headless", "--content", std::string(ZORVIKA_SOURCE_DIR) + "/content",
                                         "--store", (dir / "p.db").string(), "--map", "1", "--autoplay", "--report"};
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  std::istringstream in;
  ASSERT_EQ(app::App(out, err, in).run(static_cast<int>(argv.size()), argv.data(), ext), 0) << err.str();
  std::vector<std::string> lines;
  std::istringstream text(out.str());
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.back().rfind("Biohazard: ", 0), 0u) << lines.back();
  EXPECT_EQ(Json::parse(lines[lines.size() - 2])["event"], "prefs");
}

}  // namespace
