// The maze: which presses move the ball and which are refused (with their sounds and the
// blocked hint), the glide and its timing, the end cell, and mazes that cannot be walked.
#include <gtest/gtest.h>

#include "SoundingSceneTest.h"
#include "scene_objects/puzzles/Labyrinth.h"

using namespace testsupport;

namespace {

// A 3 x 3 maze of 40-pixel cells from (100, 100), walls at (0, 1) and (2, 2):
//   . # .
//   . E .
//   . . #
// The ball (20 x 20) starts at (0, 0); the end cell is (1, 1).
const char* const kEnds = "start_i=\"0\" start_j=\"0\" end_i=\"1\" end_j=\"1\"";
std::string Maze(const std::string& attributes = "", const std::string& desc = kEnds,
                 const std::string& ball = "ball") {
    return "<object type=\"labyrinth_object\" id=\"maze\" x=\"100\" y=\"100\" rows=\"3\" cols=\"3\" "
           "ballobj=\"" + ball + "\" hint=\"blocked,other\" aae=\"done\" " +
           attributes +
           "><rect width=\"40\" height=\"40\"/><map_desc " + desc +
           "><map row=\"0 1 0\"/><map row=\"0 0 0\"/><map row=\"0 0 1 1 1\"/>"
           "<map row=\"1 1 1\"/></map_desc>"
           "<object id=\"ball\" name=\"ball\"/></object><object id=\"done\"/>";
}

class LabyrinthTest : public SoundingSceneTest {
protected:
    void SetUp() override {
        SoundingSceneTest::SetUp();
        Solid("rooms/test/ball.png", 20, 20, Rgba{230, 200, 60, 255});
        UseSounds({"move", "need_tool"});
    }
    TLabyrinthObject* Show(const std::string& objects) {
        Load(objects);
        space->LoadTextures();
        space->Show();
        return Get<TLabyrinthObject>("maze");
    }
    // A press at the middle of a cell.
    bool Press(int row, int col, int button = 1) {
        SceneMouseEvent e = At(100 + col * 40 + 20, 100 + row * 40 + 20);
        e.mButton = button;
        return space->OnMouseDown(e);
    }
    // The ball's middle, in cells' pixels.
    void ExpectBallAt(float x, float y) {
        TObject* ball = Get("ball");
        EXPECT_FLOAT_EQ(ball->mX + 10, x);
        EXPECT_FLOAT_EQ(ball->mY + 10, y);
    }
};

TEST_F(LabyrinthTest, PressesInTheBallsRowOrColumnMoveItUnlessAWallIsInTheWay) {
    struct Case {
        int row, col;
        bool moves;
        const char* why;
    } cases[] = {
        {1, 0, true, "free neighbour below"},
        {2, 0, true, "two free cells below"},
        {0, 2, false, "wall between"},
        {0, 1, false, "the target is a wall"},
        {1, 1, false, "diagonal"},
        {0, 0, false, "the ball's own cell"},
    };
    for (const Case& c : cases) {
        TLabyrinthObject* maze = Show(Maze());
        const size_t moves = Plays("move"), refusals = Plays("need_tool");
        Press(c.row, c.col);
        EXPECT_EQ(maze->mCurrentRow, c.moves ? c.row : 0) << c.why;
        EXPECT_EQ(maze->mCurrentCol, c.moves ? c.col : 0) << c.why;
        EXPECT_EQ(Plays("move") - moves, c.moves ? 1u : 0u) << c.why;
        EXPECT_EQ(Plays("need_tool") - refusals, c.moves ? 0u : 1u) << c.why;
        EXPECT_EQ(maze->GetBlockedHint(), c.moves ? "" : "blocked") << c.why;
    }
    // A successful move clears the blocked flag again.
    TLabyrinthObject* maze = Show(Maze());
    Press(1, 1);
    EXPECT_EQ(maze->GetBlockedHint(), "blocked");
    Press(1, 0);
    EXPECT_EQ(maze->GetBlockedHint(), "");
}

TEST_F(LabyrinthTest, TheBallGlidesATenthOfASecondPerCellAndIsActiveMeanwhile) {
    TLabyrinthObject* maze = Show(Maze());
    ExpectBallAt(120, 120);
    Press(2, 0);
    EXPECT_TRUE(Get("ball")->IsActive());
    Step(0.1f);
    ExpectBallAt(120, 160);
    EXPECT_TRUE(Get("ball")->IsActive());
    Step(0.1f);
    ExpectBallAt(120, 200);
    EXPECT_FALSE(Get("ball")->IsActive());
    EXPECT_EQ(space->Take(), "");

    // A move during a move leaves from the cell the last one was heading for.
    Press(1, 0);
    Step(0.05f);
    Press(1, 2);  // passes over the end cell without stopping there
    EXPECT_FLOAT_EQ(maze->mMove.mFromY, 160.0f);
    Step(0.1f, 3);
    ExpectBallAt(200, 160);
    EXPECT_EQ(space->Take(), "");
    // Coming to rest on the end cell runs the event lists, once per arrival.
    Press(1, 1);
    Step(0.1f, 3);
    EXPECT_EQ(space->Take(), "activate done");
    Press(1, 0);
    Step(0.1f, 2);
    Press(1, 1);
    Step(0.1f, 2);
    EXPECT_EQ(space->Take(), "activate done");
}

TEST_F(LabyrinthTest, OtherButtonsAndLockedMazesDoNothing) {
    TLabyrinthObject* maze = Show(Maze());
    Press(1, 0, 3);
    EXPECT_EQ(maze->mCurrentRow, 0);
    maze->Lock();
    EXPECT_FALSE(Press(1, 0));
    Press(1, 1);
    EXPECT_EQ(maze->mCurrentRow, 0);
    EXPECT_EQ(maze->GetBlockedHint(), "");
    EXPECT_EQ(Plays("move") + Plays("need_tool"), 0u);
}

TEST_F(LabyrinthTest, MazesThatCannotBeWalkedAreLeftOutWithALogLine) {
    struct Case {
        const char* attributes;
        const char* desc;
        const char* log;
    } cases[] = {
        {"", "start_i=\"3\" start_j=\"0\" end_i=\"1\" end_j=\"1\"", "start cell outside the map"},
        {"", "start_i=\"0\" start_j=\"-1\" end_i=\"1\" end_j=\"1\"", "start cell outside the map"},
        {"", "start_i=\"0\" start_j=\"0\" end_i=\"-2\" end_j=\"1\"", "end cell outside the map"},
        {"", "start_i=\"0\" start_j=\"0\" end_i=\"1\" end_j=\"3\"", "end cell outside the map"},
        {"rows=\"-4\"", kEnds, "rows or cols outside 1..256"},
    };
    for (const Case& c : cases) {
        std::string maze = Maze(c.attributes, c.desc);
        // A later "rows" attribute would not be read: put the case's one in place of the first.
        if (*c.attributes) maze.replace(maze.find("rows=\"3\""), 8, c.attributes);
        TLabyrinthObject* m = Show(maze);
        EXPECT_FALSE(m->HasGrid()) << c.desc;
        EXPECT_NE(LogText().find(c.log), std::string::npos) << c.desc;
        Press(1, 0);
        Step(0.1f, 3);
        EXPECT_EQ(Plays("move") + Plays("need_tool"), 0u) << c.desc;
    }
}

TEST_F(LabyrinthTest, AMazeWithoutItsBallStillPlays) {
    TLabyrinthObject* maze = Show(Maze("", kEnds, "nobody"));
    EXPECT_EQ(maze->GetBall(), nullptr);
    EXPECT_NE(LogText().find("labyrinth_object maze: no ball named \"nobody\""), std::string::npos);
    Press(1, 0);
    Step(0.1f, 2);
    Press(1, 1);
    Step(0.1f, 2);
    EXPECT_EQ(space->Take(), "activate done");
    EXPECT_FALSE(Get("ball")->IsActive());
}

}  // namespace
