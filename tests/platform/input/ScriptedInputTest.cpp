// The scripted input format and its replay through the input service.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/core/World.h"
#include "platform/input/Input.h"

using namespace platform;

// Checks the scripted input format from text to effect. Parameterised cases feed one faulty script
// each to the parser and look for the source name, line number and reason in the error text. A
// second test parses one valid script and inspects the resulting events. The last writes a script
// to disk, loads it, hands it to the input service and steps a world frame by frame, noting when
// the key and axis changes show.
struct BadLine {
    const char* text;
    int line;
    // A fragment the error must contain, so the rest of the wording can change freely.
    const char* says;
};

class ScriptErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptErrors, NameTheLineAndWhatIsWrong) {
    std::string err;
    auto s = ScriptedInput::parse(GetParam().text, "demo.txt", &err);
    EXPECT_FALSE(s.has_value());
    EXPECT_NE(err.find("demo.txt:" + std::to_string(GetParam().line) + ":"), std::string::npos)
        << err;
    EXPECT_NE(err.find(GetParam().says), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Lines, ScriptErrors,
                         ::testing::Values(BadLine{"0 key escape sideways", 1, "down|up"},
                                           BadLine{"# fine\n\nx key r down", 3, "not a number"},
                                           BadLine{"-1 key r down", 1, "not a number"},
                                           BadLine{"2 key r down\n1 key r up", 2, "time order"},
                                           BadLine{"1 click 10", 1, "click <x> <y>"},
                                           BadLine{"1 drag 0 0 1 1", 1, "<seconds>"},
                                           BadLine{"1 touch 0 hover 1 1", 1, "down|move|up"},
                                           BadLine{"1 axis Mouse X fast", 1, "axis <name> <value>"},
                                           BadLine{"1", 1, "expected '<time> <event>"},
                                           BadLine{"1 teleport 3 4", 1,
                                                   "unknown event 'teleport'"}));

TEST(ScriptedInputFile, ReadsEveryKindWithMultiWordNamesAndComments) {
    const char* text =
        "# a demonstration\n"
        "0.0 key left shift down   # steady aim\n"
        "0.5 axis Mouse X -0.25\n"
        "0.5 button Fire1 down\n"
        "1 click 640 360\n"
        "1 drag 10 20 30 40 0.5\n"
        "1 touchdrag 10 20 30 40 0\n"
        "2 touch 1 move 5 6\n"
        "2 tap 7 8\n"
        "3 wheel -1\n"
        "3 move 1 2\n"
        "3 text hello there\n";
    std::string err;
    auto s = ScriptedInput::parse(text, "t", &err);
    ASSERT_TRUE(s) << err;
    const auto& e = s->events();
    // Twelve lines give eleven events, because the opening comment line yields none.
    ASSERT_EQ(e.size(), 11u);
    EXPECT_EQ(e[0].name, "left shift");
    EXPECT_TRUE(e[0].down);
    EXPECT_EQ(e[1].name, "Mouse X");
    EXPECT_FLOAT_EQ(e[1].value, -0.25f);
    EXPECT_EQ(e[4].kind, ScriptEvent::Kind::Drag);
    EXPECT_EQ(e[4].b, glm::vec2(30, 40));
    EXPECT_EQ(e[6].finger, 1);
    // Phase follows the order down, move, up, counted from 0, so "move" is 1.
    EXPECT_EQ(e[6].phase, 1);
    EXPECT_EQ(e[10].name, "hello there");
    EXPECT_EQ(e[10].line, 12);

    EXPECT_FALSE(ScriptedInput::load("/nonexistent/input.txt", &err));
    EXPECT_NE(err.find("cannot open"), std::string::npos);
}

TEST(ScriptedInputReplay, LinesTakeEffectAtTheirRunTimeEvenWhileTheGameIsPaused) {
    Log log;
    World world{log};
    Input input{log};
    world.setService<Input>(&input);
    world.addSystem(&input);
    const std::string path = ::testing::TempDir() + "/korvane_input_script.txt";
    {
        // The inner scope closes the stream, so the text is on disk before load opens the path.
        std::ofstream f(path);
        f << "0.5 key escape down\n0.5 key escape up\n1.0 axis Mouse X 2\n1.5 axis Mouse X 0\n";
    }
    std::string err;
    auto script = ScriptedInput::load(path, &err);
    ASSERT_TRUE(script) << err;
    input.play(*script);
    world.time().timeScale = 0;  // a paused game must not stall the script

    int escapeFrame = -1;
    int axisFrames = 0;
    for (int f = 1; f <= 120; ++f) {
        world.frame(1.0 / 60);
        // Every report overwrites the frame, so a key-up that lingered past its own frame would
        // leave a number above 30.
        if (input.getKeyUp("escape")) escapeFrame = f;
        if (input.getAxis("Mouse X") == 2.0f) ++axisFrames;
    }
    EXPECT_EQ(escapeFrame, 30);  // run time reaches 0.5 s at frame 30
    // The value is set at frame 60 and cleared at frame 90, so frames 60 to 89 count.
    EXPECT_EQ(axisFrames, 30);   // held from 1.0 s to 1.5 s
    EXPECT_TRUE(input.scriptFinished());
    // input is declared after world and so destroyed first; unregister it while both still exist.
    world.removeSystem(&input);
    std::remove(path.c_str());
}
