// Every text a box can show lies inside it, clear of its title and of its buttons, full
// screen and in the 4:3 crop of the 800 x 600 window (TextFit.h says how that is judged).
// The boxes and the texts come from what the game ships and does, not from a list kept
// here:
// - the message boxes with every term of the term table as their message, followed by the
//   longest path a notice names (a data folder under a home folder named by 32 of the
//   widest letters a user name may have), under every title the code opens them with
//   (found in the sources) and every term the table names a title; a term's gaps ("%s",
//   "%d") carry the longest values;
// - the notices about the user folder as their own code composes and opens them, with such
//   a data folder, and the longest of them followed by any further sentence of the table;
// - the popups the code writes texts into (the tips and the reward hints, the level's name,
//   the level's end, the difficulty, the players, the no-moves notice), fed from the tables
//   they read.
// Every screen and popup description with its own texts is judged where the player meets
// it, by WindowModeCropTest's walk through the game. The notices are also read back from
// their pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ShippedGameFixture.h"
#include "TestSupport.h"
#include "TextFit.h"
#include "app/UserFolderNotices.h"
#include "board/BoardMahjong.h"
#include "core/AppState.h"
#include "core/BufferBin.h"
#include "core/DamagedFiles.h"
#include "core/File.h"
#include "core/SaveFailures.h"
#include "core/Settings.h"
#include "core/Termins.h"
#include "core/TextUtils.h"
#include "graphics/fonts/ImageFont.h"
#include "mahjong/GameTypes.h"
#include "progress/Rewards.h"
#include "progress/UserInfo.h"
#include "screens/DifficultyWindow.h"
#include "screens/LevelCompleteWindow.h"
#include "screens/LevelNameWindow.h"
#include "screens/ProfileWindows.h"
#include "screens/TipWindow.h"
#include "ui/Button.h"
#include "ui/EditBox.h"
#include "ui/FlyWindow.h"
#include "ui/MessageBox.h"
#include "ui/SimpleTextImage.h"
#include "ui/WindowManager.h"

using namespace testsupport;

namespace {

// Faults of many boxes: every one is counted, the first few are told.
class Faults {
public:
    void Check(TMyWindow* window, const std::string& what) {
        ++mChecked;
        const std::string fault = FirstTextFault(window);
        if (fault.empty()) return;
        if (++mCount <= 12) ADD_FAILURE() << what << ": " << fault;
    }
    ~Faults() {
        if (mCount > 12) ADD_FAILURE() << mCount << " boxes in all do not hold their texts";
    }
    int Checked() const { return mChecked; }

private:
    int mCount = 0, mChecked = 0;
};

// A fly window flown in to its place; other windows stand where they are.
void BringToRest(TMyWindow* window) {
    auto* fly = dynamic_cast<TFlyWindow*>(window);
    for (int i = 0; fly && i < 400 && fly->GetState() != TFlyWindow::kShown; ++i) fly->Update(0.02f);
    window->Update(0.0f);
}

// The characters a Linux user name may hold.
const std::string kUserNameLetters = "abcdefghijklmnopqrstuvwxyz0123456789_-";

char WidestOf(const std::string& letters, ImageFont* font) {
    char widest = letters.front();
    for (char c : letters)
        if (font->StringWidthW(std::u16string(1, char16_t(c))) > font->StringWidthW(std::u16string(1, char16_t(widest))))
            widest = c;
    return widest;
}

// The data folder of a player whose user name is 32 of the given letter, as the game finds
// it by default.
std::string LongDataFolder(char letter) {
    return "/home/" + std::string(32, letter) + "/.local/share/Orvane Games/KelvaraMahjong";
}
// The longest name a notice gives a file of that folder: a damaged copy of the settings
// kept aside when a hundred names are taken.
std::string LongKeptFile(char letter) { return LongDataFolder(letter) + "/settings.dat.good.damaged-100"; }

// The term with its gaps filled by the longest values they take: a player's name at its
// longest and in its widest letter for "%s" and for a named gap ("{name}", "{n}": a name
// is wider than any count), a number of five digits for "%d".
std::string Filled(const std::string& key, char nameLetter) {
    std::string text = GetTermins()->GetTerm(key);
    const std::string name(static_cast<size_t>(kMaxNameLength), nameLetter);
    for (const auto& [gap, value] : {std::pair<std::string, std::string>{"%s", name}, {"%d", "99999"}, {"%i", "99999"}})
        for (size_t at = text.find(gap); at != std::string::npos; at = text.find(gap, at + value.size()))
            text.replace(at, gap.size(), value);
    for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + name.size())) {
        const size_t close = text.find('}', open);
        if (close == std::string::npos) break;
        text.replace(open, close + 1 - open, name);
    }
    return text;
}

// The arguments of the call whose parenthesis opens at text[open], split at the commas
// outside brackets and quotes, trimmed.
std::vector<std::string> CallArguments(const std::string& text, size_t open) {
    std::vector<std::string> args;
    std::string current;
    int depth = 0;
    bool quoted = false;
    for (size_t i = open + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            current += c;
            if (c == '\\' && i + 1 < text.size()) current += text[++i];
            else if (c == '"') quoted = false;
            continue;
        }
        if (c == '"') quoted = true;
        if (c == '(' || c == '{' || c == '[') ++depth;
        if ((c == ')' || c == '}' || c == ']') && depth-- == 0) break;
        if (c == ',' && depth == 0) {
            args.push_back(current);
            current.clear();
            continue;
        }
        current += c;
    }
    args.push_back(current);
    for (std::string& arg : args) {
        arg.erase(0, arg.find_first_not_of(" \t\r\n"));
        arg.erase(arg.find_last_not_of(" \t\r\n") + 1);
    }
    return args;
}

bool IsLiteral(const std::string& arg) { return arg.size() >= 2 && arg.front() == '"' && arg.back() == '"'; }
bool IsName(const std::string& arg) { return std::regex_match(arg, std::regex("[A-Za-z_]\\w*")); }

// The titles the game opens message boxes with: the caption argument of every message box
// made in the game's sources, a literal, or the parameter of the function that makes the
// box, given as a literal where that function is called.
std::set<std::string> MessageBoxTitles() {
    std::set<std::string> titles;
    const std::regex made("TMessageBoxOk(?:Cancel)?Window\\s*\\(");
    const std::regex function("(\\w+)\\s*\\(([^()]*)\\)\\s*(?:const\\s*)?\\{");
    for (const char* floor : {"app", "board", "screens", "ui", "progress", "mahjong", "scene", "core"}) {
        const std::string folder = SourceDir() + "/" + floor;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.path().extension() != ".cpp") continue;
            const std::string text = ReadFile(entry.path().string());
            for (auto m = std::sregex_iterator(text.begin(), text.end(), made); m != std::sregex_iterator(); ++m) {
                const size_t open = static_cast<size_t>(m->position() + m->length() - 1);
                const std::vector<std::string> args = CallArguments(text, open);
                if (args.size() < 3) continue;
                if (IsLiteral(args[1])) {
                    titles.insert(args[1].substr(1, args[1].size() - 2));
                    continue;
                }
                if (!IsName(args[1])) continue;  // the constructors' own definitions
                // Forwarded: the enclosing function's parameter, then its callers' literals.
                std::smatch enclosing;
                std::string before = text.substr(0, static_cast<size_t>(m->position()));
                std::string name;
                int index = -1;
                for (auto f = std::sregex_iterator(before.begin(), before.end(), function); f != std::sregex_iterator();
                     ++f) {
                    std::vector<std::string> params = CallArguments("(" + (*f)[2].str() + ")", 0);
                    for (size_t p = 0; p < params.size(); ++p) {
                        std::smatch last;
                        if (std::regex_search(params[p], last, std::regex("(\\w+)$")) && last[1] == args[1]) {
                            name = (*f)[1];
                            index = static_cast<int>(p);
                        }
                    }
                }
                if (index < 0) continue;
                const std::regex call("\\b" + name + "\\s*\\(");
                for (auto c = std::sregex_iterator(text.begin(), text.end(), call); c != std::sregex_iterator(); ++c) {
                    const std::vector<std::string> given =
                        CallArguments(text, static_cast<size_t>(c->position() + c->length() - 1));
                    if (static_cast<int>(given.size()) > index && IsLiteral(given[static_cast<size_t>(index)]))
                        titles.insert(given[static_cast<size_t>(index)].substr(1, given[static_cast<size_t>(index)].size() - 2));
                }
            }
        }
    }
    return titles;
}

class TextFitTest : public ShippedGameTest {
protected:
    // The player's data folder lies under a home folder named by 32 of the widest letters a
    // user name may have ('m' in the demo font, checked below), so that the notices that
    // name it name a path as long as a real one: "/tmp/km??????/home/mmm...", made by the
    // test whoever runs it.
    void SetUp() override {
        mHome = std::make_unique<ScopedHome>(13 + 6 + 32, std::vector<std::string>{"home", std::string(32, 'm')});
        ShippedGameTest::SetUp();
    }
    void TearDown() override {
        RemoveDamagedFileNotice();
        ResetDamagedFiles();
        ShippedGameTest::TearDown();
        mHome.reset();
    }

    // The message label's font: the letters of the long values are its widest.
    static ImageFont* MessageFont() {
        TMessageBoxOkWindow box(nullptr, "", "", -1);
        return box.GetMessageLabel() ? box.GetMessageLabel()->mFont : nullptr;
    }

    // Where the text of a label is drawn, read from the pixels: the place that changes when
    // its text is taken away, with the canvas at the offset (0 full screen, -168 the crop),
    // in canvas columns of the full screen.
    Area Ink(TSimpleTextImage* label, int offset) {
        const CanvasImage shown = DrawAt(offset);
        // Drawn clear rather than taken away: the box keeps the room its text asks for.
        const float alpha = label->mAlpha;
        label->mAlpha = 0.0f;
        const CanvasImage without = DrawAt(offset);
        label->mAlpha = alpha;
        Area ink{1 << 20, 1 << 20, -1, -1};
        for (int y = 0; y < shown.Height(); ++y)
            for (int x = 0; x < shown.Width(); ++x)
                if (shown.At(x, y) != without.At(x, y)) {
                    ink.l = std::min(ink.l, x - offset);
                    ink.t = std::min(ink.t, y);
                    ink.r = std::max(ink.r, x - offset + 1);
                    ink.b = std::max(ink.b, y + 1);
                }
        return ink;
    }

    // A notice of the window manager at rest: its lines, and its pixels in both modes: the
    // message drawn in the rows of its label, in the box and above the buttons, the title
    // in the box and above the message, the box inside the crop.
    void ExpectNoticeReadsWhole(int windowId, const char* shot) {
        ASSERT_TRUE(RunUntil([windowId] { return GetWindowManager()->FindWindow(windowId) != nullptr; }));
        Settle();
        auto* box = dynamic_cast<TMessageBoxWindow*>(GetWindowManager()->FindWindow(windowId));
        ASSERT_NE(box, nullptr);
        const std::string fault = FirstTextFault(box);
        EXPECT_TRUE(fault.empty()) << fault;
        TSimpleTextImage* message = box->GetMessageLabel();
        TSimpleTextImage* caption = box->GetCaptionLabel();
        ASSERT_TRUE(message && caption);
        int buttonsTop = 1 << 20;
        for (TMyWindow* child : box->mChildren)
            if (dynamic_cast<TMyButton*>(child)) buttonsTop = std::min(buttonsTop, Area::Of(child).t);
        for (const int offset : {0, -168}) {
            SCOPED_TRACE(offset == 0 ? "full screen" : "window mode");
            const Area words = Ink(message, offset), title = Ink(caption, offset);
            ASSERT_LT(words.l, words.r) << "no message drawn";
            ASSERT_LT(title.l, title.r) << "no title drawn";
            const Area label = Area::Of(message);
            EXPECT_TRUE(label.Holds(words)) << "the message at " << words.Text() << " leaves its label " << label.Text();
            EXPECT_LT(words.b, buttonsTop) << "the message at " << words.Text() << " runs into the buttons";
            EXPECT_TRUE(Area::Of(box).Holds(title)) << "the title at " << title.Text() << " leaves the box";
            EXPECT_LT(title.b, words.t) << "the title at " << title.Text() << " runs into the message";
            EXPECT_TRUE(kWindowCropArea.Holds(Area::Of(box))) << "the box leaves the 4:3 crop";
            if (const char* out = std::getenv("KM_SAVE_SHOTS"))
                DrawAt(offset).SavePng(std::string(out) + "/" + shot + (offset == 0 ? "-full.png" : "-window.png"));
        }
    }

    std::unique_ptr<ScopedHome> mHome;
};

// The game starts on a user folder whose settings file fails its check beside a good copy of
// it, every name a kept copy could take up to ".damaged-99" taken: the notice the game
// shows is the one a player meets, composed by the game's own code.
class TextFitDamagedSettingsTest : public TextFitTest {
protected:
    void PrepareUserFolder() override {
        ResetDamagedFiles();
        InstallDamagedFileNotice();
        // The settings as the game saves them, with their last good copy beside them.
        InstallProfileProvider();
        TSettings* settings = CreateSettings("mysettings");
        settings->AddProfile("Anna");
        settings->SaveSettings();
        const std::string folder = UserFolder();
        std::string bytes = ReadFile(folder + "/settings.dat");
        ASSERT_GT(bytes.size(), 8u);
        bytes[6] = static_cast<char>(bytes[6] ^ 0x5A);  // one byte changed
        ASSERT_TRUE(WriteFile(folder + "/settings.dat", bytes));
        ASSERT_TRUE(WriteFile(folder + "/settings.dat.damaged", "older"));
        for (int n = 2; n < 100; ++n) ASSERT_TRUE(WriteFile(folder + "/settings.dat.damaged-" + std::to_string(n), "older"));
    }
    // The notice the start-up opened, at rest.
    TMessageBoxWindow* StartUpNotice() {
        EXPECT_TRUE(RunUntil([] { return GetWindowManager()->FindWindow(kDamagedFileNoticeId) != nullptr; }));
        Settle();
        return dynamic_cast<TMessageBoxWindow*>(GetWindowManager()->FindWindow(kDamagedFileNoticeId));
    }
};

// The game starts on a user folder whose settings file it cannot read (another user's: an
// injected open failure, as the tests may run as root) beside a good copy: the notice it
// opens names the file and why.
class TextFitUnreadableSettingsTest : public TextFitTest {
protected:
    void PrepareUserFolder() override {
        ResetDamagedFiles();
        InstallDamagedFileNotice();
        InstallProfileProvider();
        TSettings* settings = CreateSettings("mysettings");
        settings->AddProfile("Anna");
        settings->SaveSettings();
        InjectFileFailure(UserFolder() + "/settings.dat", EACCES);
    }
    void TearDown() override {
        InjectFileFailure(UserFolder() + "/settings.dat", 0);
        TextFitTest::TearDown();
    }
};

}  // namespace

// Every term of the table as a message box's message, with a notice's longest path after
// it, under the tallest title the game gives a message box, and every title alone; the
// longest notice the game composes, followed by any further sentence of the table.
TEST_F(TextFitDamagedSettingsTest, EveryTermFitsTheMessageBoxesWithTheLongestValues) {
    ImageFont* font = MessageFont();
    ASSERT_NE(font, nullptr);
    // The data folder above is named by the widest letter a user name may have.
    const char letter = WidestOf(kUserNameLetters, font);
    ASSERT_EQ(letter, 'm');
    const char nameLetter = WidestOf("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", font);

    std::set<std::string> titles = MessageBoxTitles();
    for (const char* known : {"quit", "CannotSaveTitle", "DamagedFileTitle", "NoMorePlayersTitle"})
        ASSERT_EQ(titles.count(known), 1u) << known << " was not found among the message boxes' titles";
    const std::vector<std::string> keys = GetTermins()->Keys();
    ASSERT_GT(keys.size(), 100u);
    // And every term the table names a title, however the code comes to give it.
    for (const std::string& key : keys)
        if (key.size() > 5 && key.compare(key.size() - 5, 5, "title") == 0) titles.insert(key);

    // The notices composed by their own code, with the longest path, and the one the game
    // opened at its start on the damaged settings; the longest of them.
    std::vector<std::string> notices = {SaveFailureText(LongDataFolder(letter)), DamagedFileText(LongKeptFile(letter))};
    TMessageBoxWindow* startUp = StartUpNotice();
    ASSERT_NE(startUp, nullptr);
    notices.push_back(WideToUtf8(startUp->GetMessageLabel()->mText));
    RemovePopups();

    Faults faults;
    using Make = std::function<TMessageBoxWindow*()>;
    const std::pair<const char*, Make> kinds[] = {
        {"mbok", [] { return new TMessageBoxOkWindow(nullptr, "", "", -1); }},
        {"mbokcancel", [] { return new TMessageBoxOkCancelWindow(nullptr, "", "", -1); }},
    };
    for (const auto& row : kinds) {
        const char* const kind = row.first;
        const Make& make = row.second;
        // Laid out at rest with the title and message given, checked, taken away.
        auto check = [&](const std::string& title, const std::string& message, const std::string& what) {
            TMessageBoxWindow* box = make();
            box->GetCaptionLabel()->SetText(title);
            box->GetMessageLabel()->SetText(message);
            BringToRest(box);
            faults.Check(box, std::string(kind) + ", " + what);
            delete box;
        };
        auto heightOf = [&](const std::string& title, bool asTitle) {
            std::unique_ptr<TMessageBoxWindow> box(make());
            TSimpleTextImage* label = asTitle ? box->GetCaptionLabel() : box->GetMessageLabel();
            label->SetText(title);
            box->FitToTexts();
            return label->GetHeight();
        };
        std::string tallestTitle, longestNotice;
        for (const std::string& key : titles) {
            const std::string title = key.empty() ? "" : Filled(key, nameLetter);
            if (tallestTitle.empty() || heightOf(title, true) > heightOf(tallestTitle, true)) tallestTitle = title;
            check(title, "", "the title " + key);
        }
        for (const std::string& notice : notices)
            if (longestNotice.empty() || heightOf(notice, false) > heightOf(longestNotice, false)) longestNotice = notice;
        for (const std::string& key : keys) {
            const std::string text = Filled(key, nameLetter);
            check(tallestTitle, text + " " + LongKeptFile(letter), "the term " + key + " and a path");
            check(tallestTitle, longestNotice + "\n" + text, "the longest notice and the term " + key);
        }
    }
    EXPECT_GT(faults.Checked(), 4 * static_cast<int>(keys.size()));
}

// The notice about the player list in every case its code composes it for, under the title
// it is given: the list from its copy (the settings damaged or missing), from neither file,
// the copy damaged beside whole settings; with six players read back at the longest name in
// the widest letter, players without a name, and a long data folder.
TEST_F(TextFitTest, EveryPlayerListNoticeReadsWholeUnderItsTitle) {
    ImageFont* font = MessageFont();
    ASSERT_NE(font, nullptr);
    const char letter = WidestOf(kUserNameLetters, font);
    const char nameLetter = WidestOf("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", font);
    std::vector<std::string> six;
    for (int i = 0; i < kMaxProfiles; ++i)
        six.push_back(std::string(static_cast<size_t>(kMaxNameLength - 1), nameLetter) + std::to_string(i));
    using Source = TPlayerListReport::Source;
    Faults faults;
    for (const Source from : {Source::kOwnFile, Source::kLastGoodCopy, Source::kNone})
        for (const bool ownMissing : {false, true})
            for (const bool namesBack : {false, true})
                for (const size_t unlisted : {0u, 1u, 2u})
                    for (const bool optionsBack : {false, true}) {
                        // Read from neither file, a damaged one whose bytes are as saved gives
                        // its options back.
                        if (optionsBack && from != Source::kNone) continue;
                        TPlayerListReport report;
                        report.listFrom = from;
                        report.optionsReadBack = optionsBack;
                        report.ownFileMissing = ownMissing;
                        report.folder = LongDataFolder(letter);
                        if (!ownMissing) report.kept.push_back(LongKeptFile(letter));
                        if (namesBack) report.namesReadBack = six;
                        for (size_t i = 0; i < unlisted; ++i) report.unlistedProfiles.push_back("user" + std::to_string(i + 7));
                        auto* box = new TMessageBoxOkWindow(nullptr, PlayerListTitleKey(report), "", -1);
                        box->GetMessageLabel()->mText = Utf8ToWide(PlayerListText(report));
                        BringToRest(box);
                        faults.Check(box, "the player list notice titled " + PlayerListTitleKey(report) + ": " +
                                              PlayerListText(report));
                        delete box;
                    }
    EXPECT_EQ(faults.Checked(), 48);
}

// The notices about the user folder, as the game composes and opens them: at its start on
// a damaged settings file beside its last good copy, kept aside under the longest name, and
// when progress cannot be saved, in a data folder under a long home folder.
TEST_F(TextFitDamagedSettingsTest, TheUserFolderNoticesReadWholeWithALongDataFolder) {
    const std::string folder = UserFolder();
    ASSERT_NE(folder.find("/home/" + std::string(32, 'm') + "/.local/share/Orvane Games/KelvaraMahjong"),
              std::string::npos);
    ASSERT_NE(StartUpNotice(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(folder + "/settings.dat.damaged-100")) << "the damaged settings were not kept aside";
    ExpectNoticeReadsWhole(kDamagedFileNoticeId, "damaged-settings-notice");
    RemovePopups();

    InstallSaveFailureNotice();
    ResetSaveFailures();
    TBufferBin buffer;
    buffer.WriteInt(1);
    ASSERT_FALSE(buffer.SaveToFile("user:a-folder-that-is-not-there/user1", true, 0));
    ExpectNoticeReadsWhole(kSaveFailureNoticeId, "progress-notice");
    RemovePopups();

    // A player's profile read from its copy, and a kept one read back, under the longest
    // kept name.
    ReportRestoredProfile("Anna", folder + "/user32767.damaged-100", true, false);
    ExpectNoticeReadsWhole(kDamagedFileNoticeId, "restored-profile-notice");
    RemovePopups();
    ReportReadBackProfile("Anna", folder + "/user32767.damaged-100", false);
    ExpectNoticeReadsWhole(kDamagedFileNoticeId, "read-back-profile-notice");
}

// The popups whose texts the code writes: each text from the table it is read from.
TEST_F(TextFitTest, TheTextsThePopupsAreGivenFitTheirBoxes) {
    Faults faults;
    auto check = [&](TMyWindow* window, const std::string& what) {
        BringToRest(window);
        faults.Check(window, what);
        delete window;
    };
    // The tips by their ids, the rewards' hints on the map.
    for (int id = 0; id < kTipCount; ++id) {
        if (TipTermName(id).empty()) continue;
        auto* tip = new TipWindow(TipTermName(id));
        tip->PlaceNear(680, 384);
        check(tip, "tip " + TipTermName(id));
    }
    ASSERT_FALSE(gRewardList.empty());
    for (const TReward* reward : gRewardList)
        for (const std::string& text : {reward->mHint, reward->mHintComplete}) {
            auto* tip = new TipWindow(text, TipWindow::kHoverTipLayout);
            tip->mWithArrow = false;
            tip->PlaceNear(680, 384);
            check(tip, "reward hint " + text);
        }
    // The level's name, for every game type, with two-digit numbers.
    for (const GameTypeRow& row : AllGameTypes()) {
        auto* name = new TLevelNameWindow(nullptr);
        name->SetLevelInfo(99, 99, GetGameTypeName(row.mCode));
        check(name, std::string("level name of ") + row.mNameTerm);
    }
    // The level's end, won and lost, with the largest numbers it shows.
    gRewardConnector.mTotalScore = 99999999;
    gRewardConnector.m3StarLevels = 999;
    gRewardConnector.mLevelsCompleted = 999;
    gRewardConnector.mRemovedColls = 999999;
    gRewardConnector.mLevelsWithoutHint = 999;
    gRewardConnector.mLevelsWithoutShuffle = 999;
    for (const bool won : {true, false}) {
        LevelCompleteInfo info;
        info.mWon = won;
        info.mScore = 99999;
        info.mStars = won ? 3 : 0;
        auto* end = new TLevelCompleteWindow(info, nullptr);
        BringToRest(end);
        for (int i = 0; i < 200; ++i) end->Update(0.02f);
        check(end, won ? "level complete" : "level lost");
    }
    // The difficulty in each of its modes.
    for (int mode = TSelectDifficultyModeWindow::kCasual; mode <= TSelectDifficultyModeWindow::kCustom; ++mode) {
        auto* difficulty = new TSelectDifficultyModeWindow(nullptr);
        difficulty->ShowMode(mode);
        check(difficulty, "difficulty mode " + std::to_string(mode));
    }
    // Six players with the longest names in the widest letter a name may have.
    ImageFont* font = MessageFont();
    ASSERT_NE(font, nullptr);
    const char nameLetter = WidestOf("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", font);
    auto* settings = static_cast<TMySettings*>(gAppState.mSettings);
    for (int i = 0; i < kMaxProfiles; ++i)
        settings->AddProfile(std::string(static_cast<size_t>(kMaxNameLength - 1), nameLetter) + std::to_string(i));
    auto* players = new TSelectUserWindow(nullptr);
    players->Refresh();
    check(players, "players");
    // The question before one of them is deleted, naming the player under its title.
    auto* question = new TMessageBoxOkCancelWindow(nullptr, "DeletePlayerTitle", "", -1);
    question->GetMessageLabel()->mText = Utf8ToWide(DeletePlayerQuestion(settings->GetProfileNameAt(0)));
    check(question, "the question before a player is deleted");
    // The name entry empty, at its longest and after each kind of character left out (the
    // widest such character the font shows), the line under the field saying so.
    auto* naming = new TUserNameWindow(nullptr);
    ASSERT_TRUE(naming->mNote && naming->mEdit);
    naming->Update(0.0f);
    check(naming, "the name entry before a name is typed");
    std::string signs;
    for (char c = '!'; c < 127; ++c)
        if (!IsNameCharacter(c) && c != '"') signs += c;
    const char widestSign = WidestOf(signs, font);
    for (const int32_t refused : {int32_t(' '), int32_t(widestSign), int32_t(0x416)}) {
        naming = new TUserNameWindow(nullptr);
        naming->mEdit->SetText(std::u16string(static_cast<size_t>(kMaxNameLength - 1), char16_t(nameLetter)), true);
        naming->mEdit->mAnchor = -1;
        naming->mEdit->OnTextInput(refused);
        naming->Update(0.0f);
        check(naming, "the name entry with the character " + std::to_string(refused) + " left out");
    }
    naming = new TUserNameWindow(nullptr);
    naming->mEdit->SetText(std::u16string(static_cast<size_t>(kMaxNameLength), char16_t(nameLetter)), true);
    naming->Update(0.0f);
    check(naming, "the name entry at its longest");

    // The no-moves notice, as the board opens it: on a board a shuffle can help and on one
    // where only undo can (two tiles left, one on the other).
    PlayLevel(0, 0);
    TBoardMahjong* board = GetBoardMahjong();
    Layout_t* layout = board->GetCurrentLayout();
    std::set<std::string> noticeTexts;
    for (const bool beyondShuffle : {false, true}) {
        if (beyondShuffle) {
            int32_t low = -1, high = -1;
            for (int32_t a = 0; a < layout->mTileCount && high < 0; ++a)
                for (int32_t b = 0; b < layout->mTileCount && high < 0; ++b)
                    if (layout->First(b).mLayer == layout->First(a).mLayer + 1 &&
                        layout->First(b).mRow == layout->First(a).mRow && layout->First(b).mCol == layout->First(a).mCol) {
                        low = a;
                        high = b;
                    }
            ASSERT_GE(high, 0) << "no tile of the first level lies on another";
            for (int32_t t = 0; t < layout->mTileCount; ++t)
                if (t != low && t != high && layout->IsOnBoard(t)) layout->RemoveTile(t, kUndoFace, false, true);
            layout->ComputeMoves();
        }
        RemovePopups();
        board->OpenNoMovesNotice();
        TMyWindow* notice = Manager()->FindWindow(kNoMovesWindowId);
        ASSERT_NE(notice, nullptr);
        Settle();
        if (auto* mess = dynamic_cast<TSimpleTextImage*>(notice->FindChildByName("mess"))) noticeTexts.insert(mess->mTermKey);
        faults.Check(notice, beyondShuffle ? "no-moves notice, only undo helps" : "no-moves notice");
    }
    EXPECT_EQ(noticeTexts.size(), 2u) << "the notice did not show both of its texts";
}

// The notices about files that cannot be read, mended or saved, and about a folder without
// a lock, as their code composes them with the longest values they take (a data folder
// under a 32-letter home, an owner's name of 32 letters, the longest player names, six of
// them), in both message boxes under their titles; and the ones the game opens itself, at
// its start on a settings file it cannot read and on a folder it cannot lock, read whole
// from their pixels in both modes.
TEST_F(TextFitUnreadableSettingsTest, TheNoticesOfFilesThatCannotBeReadOrLockedFit) {
    ImageFont* font = MessageFont();
    ASSERT_NE(font, nullptr);
    const char letter = WidestOf(kUserNameLetters, font);
    const char nameLetter = WidestOf("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", font);
    const std::string folder = LongDataFolder(letter);
    const std::string name(static_cast<size_t>(kMaxNameLength), nameLetter);
    TUnreadableFile owned;
    owned.path = folder + "/settings.dat.good";
    owned.error = EACCES;
    owned.owner = std::string(32, letter);
    owned.ownedByPlayer = false;
    owned.permissions = "rw-------";
    TUnreadableFile pipe = owned;
    pipe.path = folder + "/settings.dat";
    pipe.kind = TUnreadableFile::Kind::kPipe;
    TUnreadableFile failed = owned;
    failed.kind = TUnreadableFile::Kind::kFile;
    failed.error = EIO;

    std::vector<std::pair<std::string, std::string>> notices;  // title key, text
    auto list = [&](const TPlayerListReport& report) { notices.push_back({PlayerListTitleKey(report), PlayerListText(report)}); };
    TPlayerListReport report;
    report.folder = folder;
    // Both files there and unreadable, six names read back from nowhere else, every other
    // sentence the report can hold.
    report.listFrom = TPlayerListReport::Source::kNone;
    report.ownFileUnreadable = true;
    report.unreadable = {pipe, owned};
    report.unlistedProfiles = {"user1", "user2", "user3"};
    list(report);
    report.listFrom = TPlayerListReport::Source::kLastGoodCopy;
    report.unreadable = {owned};
    list(report);
    // The settings file damaged, its names read back and not saved, the copy unreadable.
    report = TPlayerListReport();
    report.folder = folder;
    report.listFrom = TPlayerListReport::Source::kNone;
    report.copyDamaged = false;
    report.namesReadBack.assign(6, name);
    report.notSaved = true;
    report.kept = {LongKeptFile(letter)};
    report.unreadable = {failed};
    report.unlistedProfiles = {"user7", "user8"};
    list(report);
    report = TPlayerListReport();
    report.folder = folder;
    report.unreadable = {owned};
    list(report);
    for (const TUnreadableFile& file : {owned, pipe, failed})
        notices.push_back({"UnreadableFileTitle", UnreadableProfileText(name, file)});
    for (const bool saved : {true, false}) {
        notices.push_back({"DamagedFileTitle", MendedProfileText(name, folder + "/user32767.damaged-100", saved)});
        for (const bool earlierSave : {false, true})
            notices.push_back({"DamagedFileTitle",
                               RestoredProfileText(name, folder + "/user32767.damaged-100", saved, earlierSave)});
    }
    notices.push_back({"ProfileReadBackTitle", ReadBackProfileText(name, folder + "/user32767.damaged-100", false)});
    notices.push_back({"ProfileReadBackTitle", ReadBackProfileText(name, folder + "/user32767.good", true)});
    // What a start finds of a player's saves besides: progress not found (the file and its
    // copy no files of their own, or missing), read past a name of another file, another
    // save kept, a damaged file with no name to be kept under.
    TProfileFinding finding;
    finding.path = folder + "/user32767";
    finding.fileNotOwn = "the same file as " + folder + "/user32766";
    finding.copyNotOwn = "the same file as " + folder + "/user32766.good";
    notices.push_back({ProfileFindingTitleKey(finding), ProfileFindingText(name, finding)});
    finding.fileNotOwn = finding.copyNotOwn = "";
    notices.push_back({ProfileFindingTitleKey(finding), ProfileFindingText(name, finding)});
    finding.what = TProfileFinding::Case::kNotOwnReadFromCopy;
    finding.fileNotOwn = "the same file as " + folder + "/user32766";
    finding.kept = folder + "/user32767.good";
    notices.push_back({ProfileFindingTitleKey(finding), ProfileFindingText(name, finding)});
    finding.what = TProfileFinding::Case::kOtherSaveKept;
    finding.kept = folder + "/user32767.good.damaged-100";
    notices.push_back({ProfileFindingTitleKey(finding), ProfileFindingText(name, finding)});
    finding.what = TProfileFinding::Case::kNoKeptName;
    finding.kept = folder + "/user32767";
    notices.push_back({ProfileFindingTitleKey(finding), ProfileFindingText(name, finding)});
    notices.push_back({"NoFolderLockTitle", NoFolderLockText(folder)});
    // While the list cannot be saved: a new player of this run only, a player not deleted.
    notices.push_back({"PlayerForThisRunTitle", PlayerForThisRunText(name)});
    notices.push_back({"PlayerNotDeletedTitle", PlayerNotDeletedText(name)});

    Faults faults;
    using Make = std::function<TMessageBoxWindow*()>;
    const std::pair<const char*, Make> kinds[] = {
        {"mbok", [] { return new TMessageBoxOkWindow(nullptr, "", "", -1); }},
        {"mbokcancel", [] { return new TMessageBoxOkCancelWindow(nullptr, "", "", -1); }},
    };
    for (const auto& [kind, make] : kinds)
        for (const auto& [title, text] : notices) {
            // A term missing from the table would show its key.
            EXPECT_EQ(text.find("File"), std::string::npos) << text;
            EXPECT_EQ(text.find("PlayerList"), std::string::npos) << text;
            TMessageBoxWindow* box = make();
            box->GetCaptionLabel()->SetText(GetTermins()->GetTerm(title));
            box->GetMessageLabel()->SetText(text);
            BringToRest(box);
            faults.Check(box, std::string(kind) + ", " + text.substr(0, 60));
            delete box;
        }
    EXPECT_EQ(faults.Checked(), 2 * static_cast<int>(notices.size()));

    ASSERT_TRUE(RunUntil([] { return GetWindowManager()->FindWindow(kDamagedFileNoticeId) != nullptr; }));
    auto* startUp = dynamic_cast<TMessageBoxWindow*>(GetWindowManager()->FindWindow(kDamagedFileNoticeId));
    ASSERT_NE(startUp, nullptr);
    const std::string shown = WideToUtf8(startUp->GetMessageLabel()->mText);
    EXPECT_NE(shown.find("settings.dat cannot be read: its permissions ("), std::string::npos) << shown;
    EXPECT_NE(shown.find(UserFolder()), std::string::npos) << shown;
    ExpectNoticeReadsWhole(kDamagedFileNoticeId, "unreadable-settings-notice");
    RemovePopups();
    TellNoFolderLock(UserFolder());
    ExpectNoticeReadsWhole(kFolderLockNoticeId, "folder-lock-notice");
}
