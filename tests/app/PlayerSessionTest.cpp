// One headless run: scripts from files, the event stream with screen and log
// events, screenshots, and the built-in tour.
#include "app/PlayerSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "shell/MenuLinker.h"
#include "shell/MenuManager.h"
#include "support/SessionFolder.h"

namespace halden {
namespace {

class SplashMenu : public Menu {};

// Says goodbye in the log when the scene ends.
class Farewell : public engine::Component {
  protected:
    void OnDestroy() override { engine::Log::Info("bye"); }
};

class PlayerSessionTest : public ::testing::Test {
  protected:
    CommandLine Line() {
        return CommandLine::Parse(
            {"run", "--headless", "--size", "108x192", "--data-dir", (folder / "data").string()});
    }

    // A start-up screen: a green canvas.
    void Build(engine::Scene& scene) {
        auto& manager = scene.Root().CreateChild("MenuManager").AddComponent<MenuManager>();
        manager.startingScreen = &splash;
    }

    test::SessionFolder folder;
    MenuLinker splash{
        "Splash", engine::Template<SplashMenu>("SplashMenu", [](engine::Node& root) -> SplashMenu& {
            root.AddComponent<engine::Canvas>();
            engine::Node& fill = root.CreateChild("Fill");
            fill.Rect().anchorMin = {0, 0};
            fill.Rect().anchorMax = {1, 1};
            fill.Rect().sizeDelta = {0, 0};
            fill.AddComponent<engine::Image>().SetColor({0, 1, 0, 1});
            return root.AddComponent<SplashMenu>();
        })};
    std::ostringstream out;
    std::ostringstream errors;
    PlayerSession session{Line(), out, errors, [this](engine::Scene& s) { Build(s); }};
};

TEST_F(PlayerSessionTest, PrintsScreenAndLogEventsAndTheDump) {
    ASSERT_EQ(session.RunScript("wait 0.5\ndump\n", "s.txt"), 0) << errors.str();
    engine::Log::Warning("low battery");
    const std::string lines = out.str();
    EXPECT_NE(lines.find("{\"t\":0.017,\"kind\":\"screen\",\"event\":\"open\",\"class\":"
                         "\"SplashMenu\"}\n"),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("{\"t\":0.5,\"stack\":[{\"class\":\"SplashMenu\",\"active\":true}]"),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("\"kind\":\"log\",\"level\":\"warning\",\"text\":\"low battery\""),
              std::string::npos)
        << lines;
    EXPECT_NE(errors.str().find("warning: low battery"), std::string::npos) << errors.str();
}

// A writer thread never reads the scene the frame loop changes: its line
// carries the time of the last frame the loop ended.
TEST_F(PlayerSessionTest, ALineLoggedOnAnotherThreadCarriesTheLastEndedFrameTime) {
    ASSERT_EQ(session.RunScript("wait 0.5\n", "s.txt"), 0) << errors.str();
    session.Scene().RunFor(1);  // frames outside the loop, as if one were under way
    std::thread([] { engine::Log::Warning("disk slow"); }).join();
    EXPECT_NE(out.str().find("{\"t\":0.5,\"kind\":\"log\",\"level\":\"warning\",\"text\":"
                             "\"disk slow\"}\n"),
              std::string::npos)
        << out.str();
    EXPECT_NE(errors.str().find("warning: disk slow\n"), std::string::npos) << errors.str();
}

TEST_F(PlayerSessionTest, ScreenshotsAreTheFrameAsAnRgbPng) {
    const auto file = folder / "shots" / "splash.png";
    ASSERT_EQ(session.RunScript("frames 2\nscreenshot " + file.string() + "\n", "s.txt"), 0)
        << errors.str();
    std::ifstream in(file, std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(png[i]); };
    EXPECT_EQ(byte(19), 108) << "width";
    EXPECT_EQ(byte(23), 192) << "height";
    EXPECT_EQ(byte(24), 8) << "bits a channel";
    EXPECT_EQ(byte(25), 2) << "RGB, no alpha";
    EXPECT_EQ(session.Renderer().CaptureFrame().PixelAt(54, 96), (engine::Color{0, 1, 0, 1}));
}

TEST_F(PlayerSessionTest, TheTourWritesEachStepItCanAndSkipsTheRest) {
    ASSERT_EQ(session.RunTour(folder / "screens"), 0) << errors.str();
    for (const char* name : {"01-start-up.png", "02-first-screen.png"}) {
        EXPECT_TRUE(std::filesystem::exists(folder / "screens" / name)) << name;
        EXPECT_NE(errors.str().find((folder / "screens" / name).string()), std::string::npos);
    }
    EXPECT_NE(errors.str().find("skipped tour step 3:1: no node matches the target "
                                "'name:WeatherTab'"),
              std::string::npos)
        << errors.str();
    EXPECT_FALSE(std::filesystem::exists(folder / "screens" / "03-WeatherTab.png"));
}

TEST(PlayerSessionEnd, WhatTheSceneLogsAtItsEndIsStillAnEventAtItsLastTime) {
    test::SessionFolder folder;
    std::ostringstream out;
    std::ostringstream errors;
    {
        PlayerSession session(
            CommandLine::Parse({"run", "--headless", "--data-dir", folder.Path().string()}), out,
            errors, [](engine::Scene& scene) {
                scene.Root().CreateChild("Farewell").AddComponent<Farewell>();
            });
        ASSERT_EQ(session.RunScript("wait 1\n", "s.txt"), 0) << errors.str();
    }
    EXPECT_NE(out.str().find("{\"t\":1,\"kind\":\"log\",\"level\":\"info\",\"text\":\"bye\"}"),
              std::string::npos)
        << out.str();
}

TEST_F(PlayerSessionTest, AScriptThatCannotBeReadFails) {
    EXPECT_EQ(session.RunScriptFile(folder / "missing.txt"), 2);
    EXPECT_NE(errors.str().find("cannot read the script"), std::string::npos);
}

// With --draw the driver draws each frame whose picture changed, as the
// window does, so the frame statistics count the drawing; without it
// nothing is drawn until a screenshot asks for it.
TEST(PlayerSessionDraw, WithDrawEveryChangedFrameIsDrawn) {
    for (const bool draw : {false, true}) {
        test::SessionFolder folder;
        std::vector<std::string> args{"run",     "--headless", "--size",
                                      "108x192", "--data-dir", folder.Path().string()};
        if (draw) {
            args.emplace_back("--draw");
        }
        std::ostringstream out;
        std::ostringstream errors;
        PlayerSession session(CommandLine::Parse(args), out, errors, [](engine::Scene& scene) {
            engine::Node& canvas = scene.Root().CreateChild("Canvas");
            canvas.AddComponent<engine::Canvas>();
            canvas.CreateChild("Fill").AddComponent<engine::Image>().SetColor({0, 1, 0, 1});
        });
        ASSERT_EQ(session.RunScript("frames 3\n", "s.txt"), 0) << errors.str();
        EXPECT_EQ(session.Renderer().RenderIfChanged(session.Scene()), !draw)
            << (draw ? "drawn already" : "never drawn");
    }
}

// An error stream that holds a line while it is being written, to see
// whether a line of another thread is written meanwhile.
class HoldingBuffer : public std::stringbuf {
  public:
    std::atomic<bool> holding = false;
    std::atomic<bool> overlapped = false;

  protected:
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        const Inside inside(*this);
        if (std::string_view(text, static_cast<size_t>(count)).find("hold") != std::string::npos) {
            Hold();
        }
        return std::stringbuf::xsputn(text, count);
    }
    int_type overflow(int_type c) override {
        const Inside inside(*this);
        return std::stringbuf::overflow(c);
    }

  private:
    // A writer in the buffer; the buffer's own calls of overflow from inside
    // xsputn are the same writer.
    class Inside {
      public:
        explicit Inside(HoldingBuffer& buffer) : buffer_(buffer) {
            if (depth_++ == 0 && ++buffer_.writers_ > 1) {
                buffer_.overlapped = true;
            }
        }
        ~Inside() {
            if (--depth_ == 0) {
                --buffer_.writers_;
            }
        }
        Inside(const Inside&) = delete;
        Inside& operator=(const Inside&) = delete;

      private:
        static inline thread_local int depth_ = 0;
        HoldingBuffer& buffer_;
    };

    // Until another writer comes in; a fault shows within microseconds, so
    // waiting longer only slows the passing run.
    void Hold() {
        holding = true;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        while (!overlapped && std::chrono::steady_clock::now() < end) {
            std::this_thread::yield();
        }
        while (writers_ > 1) {  // the buffer itself takes one writer at a time
            std::this_thread::yield();
        }
    }

    std::atomic<int> writers_ = 0;
};

// The driver's own lines go through the same lock as the log's, which
// writer threads write: a line is never cut by another.
TEST(PlayerSessionErrors, TheDriversLinesAreNotWrittenInsideAnotherThreadsLine) {
    test::SessionFolder folder;
    std::ostringstream out;
    HoldingBuffer buffer;
    std::ostream errors(&buffer);
    PlayerSession session(
        CommandLine::Parse({"run", "--headless", "--data-dir", folder.Path().string()}), out,
        errors, [](engine::Scene&) {});
    std::thread writer([] { engine::Log::Warning("hold"); });
    while (!buffer.holding) {
        std::this_thread::yield();
    }
    EXPECT_EQ(session.RunScript("tap name:Nothing\n", "s.txt"), 2);
    writer.join();
    EXPECT_FALSE(buffer.overlapped);
    EXPECT_EQ(buffer.str(),
              "warning: hold\nhalden: script failed: s.txt:1: no node matches the target "
              "'name:Nothing'\n");
}

// --trace-frames-over writes each frame over the bound with its phases:
// at 0 every frame that took any time, the first one with its drawing.
TEST(PlayerSessionTrace, FramesOverTheBoundAreWrittenWithTheirDrawing) {
    test::SessionFolder folder;
    std::ostringstream out;
    std::ostringstream errors;
    PlayerSession session(
        CommandLine::Parse({"run", "--headless", "--size", "108x192", "--data-dir",
                            folder.Path().string(), "--draw", "--trace-frames-over", "0"}),
        out, errors, [](engine::Scene& scene) {
            engine::Node& canvas = scene.Root().CreateChild("Canvas");
            canvas.AddComponent<engine::Canvas>();
            canvas.CreateChild("Fill").AddComponent<engine::Image>().SetColor({0, 1, 0, 1});
        });
    ASSERT_EQ(session.RunScript("frames 3\n", "s.txt"), 0) << errors.str();
    const std::string stream = out.str();
    const size_t first = stream.find("\"kind\":\"slowframe\"");
    ASSERT_NE(first, std::string::npos) << stream;
    const std::string line = stream.substr(first, stream.find('\n', first) - first);
    EXPECT_NE(line.find("\"drawing\":"), std::string::npos) << line;
    EXPECT_EQ(line.find("\"drawing\":0,"), std::string::npos) << "the first frame draws: " << line;
}

}  // namespace
}  // namespace halden
