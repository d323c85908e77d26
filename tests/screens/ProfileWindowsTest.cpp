#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "WayInFixture.h"
#include "core/File.h"
#include "core/InputEvent.h"
#include "core/SaveFailures.h"
#include "core/Termins.h"
#include "core/TextUtils.h"
#include "screens/ProfileWindows.h"
#include "ui/Button.h"
#include "ui/EditBox.h"
#include "ui/MessageBox.h"
#include "ui/SimpleTextImage.h"
#include "ui/WindowManager.h"

using namespace testsupport;

namespace {

class ProfileWindowsTest : public WayInFixture {
protected:
    TSelectUserWindow* OpenProfiles() {
        auto* window = new TSelectUserWindow(nullptr);
        GetWindowManager()->ShowPopup(window);
        EXPECT_TRUE(WaitShown(window));
        return window;
    }
    // Types through the manager's text routing, as the frame loop does with text events.
    void Type(const std::u16string& text) {
        for (char16_t c : text) GetWindowManager()->OnTextInput(c);
    }
    // The name window opened by "create", with a name entered and confirmed through OK.
    // The name is put in the field as a whole: the demo fonts have no Cyrillic glyphs, and
    // the field takes only typed characters its font can show.
    void CreateThroughWindow(TSelectUserWindow* profiles, const std::u16string& name) {
        ClickWindow(profiles->mCreateButton);
        auto* naming = dynamic_cast<TUserNameWindow*>(FindPopup(kNamingWindowId));
        ASSERT_NE(naming, nullptr);
        ASSERT_TRUE(WaitShown(naming));
        naming->mEdit->SetText(name, true);
        ClickWindow(naming->FindChildByName("ok"));
        ASSERT_TRUE(RunUntil([&] { return !FindPopup(kNamingWindowId); }));
    }
    // Delete clicked for the selected player and its question answered with the button named.
    void AnswerDeleteQuestion(TSelectUserWindow* window, const char* button) {
        ClickWindow(window->mDeleteButton);
        auto* question = dynamic_cast<TMessageBoxOkCancelWindow*>(FindPopup(TSelectUserWindow::kDeleteBoxId));
        ASSERT_NE(question, nullptr);
        ASSERT_TRUE(WaitShown(question));
        ClickWindow(question->FindChildByName(button));
    }
    static std::u16string LineText(TSelectUserWindow* window, int slot) { return window->GetLine(slot)->mText; }
    // Pixels of the rectangle that differ between two pictures.
    static int ChangedIn(const CanvasImage& a, const CanvasImage& b, int x, int y, int w, int h) {
        int n = 0;
        for (int py = y; py < y + h; ++py)
            for (int px = x; px < x + w; ++px) n += a.At(px, py) != b.At(px, py) ? 1 : 0;
        return n;
    }
};

TEST_F(ProfileWindowsTest, LineClicksSelectOnlyExistingPlayers) {
    struct Case {
        int players;
        int clickedSlot;
        int selected;
        bool changed;
    } cases[] = {
        {0, 0, -1, false},  // nobody to select
        {3, 4, 2, false},   // the fifth line is empty: the current player stays selected
        {3, 1, 1, true},    // the second player
        {3, 2, 2, false},   // the one already selected: nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.players << " players, line " << c.clickedSlot + 1);
        SetUp();
        for (int i = 0; i < c.players; ++i) Settings().AddProfile("Player" + std::to_string(i + 1));
        TSelectUserWindow* window = OpenProfiles();
        EXPECT_EQ(window->mDeleteButton->mDisabled, c.players == 0);
        ClickWindow(window->GetLine(c.clickedSlot));
        GetWindowManager()->OnMouseMove(MouseInfo{0, 0, 0});  // no line keeps the hover colour
        EXPECT_EQ(window->mSelected, c.selected);
        EXPECT_EQ(window->mChanged, c.changed);
        for (int slot = 0; slot < kMaxProfiles; ++slot) {
            TSimpleTextSelected* line = window->GetLine(slot);
            EXPECT_EQ(line->mSelected != 0, slot == c.selected) << "line " << slot + 1;
            const ColorF& expected = slot == c.selected ? line->mLineSelectedColor : line->mSavedColor;
            EXPECT_EQ(line->mColor.r, expected.r);
            EXPECT_EQ(line->mColor.g, expected.g);
        }
        TearDown();
    }
}

TEST_F(ProfileWindowsTest, SixPlayersRefuseAnotherAndFiveOpenTheNameWindow) {
    AddPlayers({"A", "B", "C", "D", "E"});
    TSelectUserWindow* window = OpenProfiles();
    ClickWindow(window->mCreateButton);
    ASSERT_NE(FindPopup(kNamingWindowId), nullptr);
    delete GetWindowManager()->Remove(FindPopup(kNamingWindowId));

    Settings().AddProfile("F");
    ClickWindow(window->mCreateButton);
    auto* notice = dynamic_cast<TMessageBoxOkWindow*>(FindPopup(-1));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->GetMessageLabel()->mTermKey, "NoMorePlayersAvalible");
    EXPECT_EQ(FindPopup(kNamingWindowId), nullptr);
    // The box has a title: light letters in its title band.
    ASSERT_TRUE(WaitShown(notice));
    canvas.Clear({0, 0, 0, 255});
    notice->Draw();
    const CanvasImage shot = canvas.Capture();
    int light = 0;
    for (int y = notice->GetY() + 20; y < notice->GetY() + 70; ++y)
        for (int x = notice->GetX() + 20; x < notice->GetX() + 540; ++x) {
            const Rgba p = shot.At(x, y);
            light += std::max({p.r, p.g, p.b}) > 180;
        }
    EXPECT_GT(light, 150);
}

TEST_F(ProfileWindowsTest, NewPlayerBecomesCurrentAndADuplicateNameIsRefusedInAnyCase) {
    AddPlayers({"Anna"});
    TSelectUserWindow* window = OpenProfiles();
    CreateThroughWindow(window, u"Boris");
    ASSERT_EQ(Settings().GetProfileCount(), 2);
    EXPECT_EQ(Settings().GetCurrentProfile(), 1);
    EXPECT_EQ(window->mSelected, 1);
    EXPECT_TRUE(window->mChanged);
    EXPECT_EQ(LineText(window, 1), u"Boris");

    for (const std::u16string& again : {std::u16string(u"aNNA"), std::u16string(u"BORIS")}) {
        CreateThroughWindow(window, again);
        auto* notice = dynamic_cast<TMessageBoxOkWindow*>(FindPopup(-1));
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->GetMessageLabel()->mTermKey, "EnterCorrectName");
        EXPECT_EQ(notice->GetCaptionLabel()->mTermKey, "NameTakenTitle");
        EXPECT_FALSE(notice->GetCaptionLabel()->mText.empty()) << "the box has no title";
        EXPECT_EQ(Settings().GetProfileCount(), 2);
        GetWindowManager()->Remove(notice);
        delete notice;
    }
}

TEST_F(ProfileWindowsTest, DeletingTheSelectedPlayerSelectsTheFirstAndTheLastLeavesNone) {
    AddPlayers({"Anna", "Boris", "Clara"});
    TSelectUserWindow* window = OpenProfiles();
    ClickWindow(window->GetLine(1));
    ASSERT_EQ(window->mSelected, 1);

    const std::string borisFile = UserFolder() + "/user2";
    ASSERT_TRUE(PathExists(borisFile));
    ASSERT_NO_FATAL_FAILURE(AnswerDeleteQuestion(window, "ok"));
    ASSERT_TRUE(RunUntil([&] { return Settings().GetProfileCount() == 2; }));
    EXPECT_FALSE(PathExists(borisFile));
    EXPECT_EQ(window->mSelected, 0);
    EXPECT_EQ(LineText(window, 0), u"Anna");
    EXPECT_EQ(LineText(window, 1), u"Clara");
    EXPECT_EQ(LineText(window, 2), u"");
    EXPECT_TRUE(window->GetLine(0)->mSelected);

    // Cancelling the question deletes nothing.
    ASSERT_NO_FATAL_FAILURE(AnswerDeleteQuestion(window, "cancel"));
    ASSERT_TRUE(RunUntil([&] { return !FindPopup(TSelectUserWindow::kDeleteBoxId); }));
    EXPECT_EQ(Settings().GetProfileCount(), 2);

    for (int left = 1; left >= 0; --left) {
        window->OnFlyWindowClosed(nullptr, TSelectUserWindow::kDeleteBoxId, 1);
        EXPECT_EQ(Settings().GetProfileCount(), left);
    }
    EXPECT_EQ(window->mSelected, -1);
    EXPECT_TRUE(window->mDeleteButton->mDisabled);
    EXPECT_FALSE(window->GetLine(0)->mSelected);
}

// The question before a player is deleted stands under a title and names the player chosen,
// both drawn.
TEST_F(ProfileWindowsTest, TheDeleteQuestionNamesThePlayerUnderATitle) {
    AddPlayers({"Anna", "Boris", "Clara"});
    TSelectUserWindow* window = OpenProfiles();
    ClickWindow(window->GetLine(1));
    ClickWindow(window->mDeleteButton);
    auto* question = dynamic_cast<TMessageBoxOkCancelWindow*>(FindPopup(TSelectUserWindow::kDeleteBoxId));
    ASSERT_NE(question, nullptr);
    ASSERT_TRUE(WaitShown(question));
    TSimpleTextImage* title = question->GetCaptionLabel();
    TSimpleTextImage* message = question->GetMessageLabel();
    ASSERT_TRUE(title && message);
    EXPECT_FALSE(title->mText.empty()) << "no title";
    EXPECT_NE(message->mText.find(u"Boris"), std::u16string::npos) << WideToUtf8(message->mText);
    EXPECT_EQ(message->mText.find(u"{"), std::u16string::npos) << WideToUtf8(message->mText);
    for (const char16_t* other : {u"Anna", u"Clara"}) EXPECT_EQ(message->mText.find(other), std::u16string::npos);
    // Each label's text is drawn: the picture changes where it is left out.
    for (TSimpleTextImage* label : {title, message}) {
        canvas.Clear({0, 0, 0, 255});
        question->Draw();
        const CanvasImage with = canvas.Capture();
        const float alpha = label->mAlpha;
        label->mAlpha = 0.0f;
        canvas.Clear({0, 0, 0, 255});
        question->Draw();
        label->mAlpha = alpha;
        int x = 0, y = 0;
        label->GetAbsolutePosition(x, y);
        EXPECT_GT(ChangedIn(with, canvas.Capture(), x, y, label->GetWidth(), label->GetHeight()), 100)
            << label->mName << " not drawn";
    }
}

// While the player list cannot be saved (a full disk), the Players window says so at the
// change: a new player is told to play in this run only (unless the notice of the run's
// first failed save is told at that moment) and no profile file is written for them; a listed player asked to be deleted stays, files and all, and is told so; the player
// of this run only goes without a word. Each notice has its title and names the player,
// both drawn.
TEST_F(ProfileWindowsTest, WhileTheListCannotBeSavedTheWindowSaysSoAtTheChange) {
    AddPlayers({"Anna", "Boris"});
    const std::string folder = UserFolder();
    InjectFileFailure(folder + "/settings.dat.tmp", ENOSPC);
    struct DiskWithRoomAfter {
        std::string path;
        ~DiskWithRoomAfter() { InjectFileFailure(path, 0); }
    } room{folder + "/settings.dat.tmp"};
    // A folder that cannot be written at all: the run's first failed save opens the notice
    // that progress cannot be kept, which tells of the new player too.
    ResetSaveFailures();
    TSelectUserWindow* window = OpenProfiles();
    CreateThroughWindow(window, u"Bea");
    ASSERT_EQ(Settings().GetProfileCount(), 3);
    EXPECT_TRUE(HasSaveFailed());
    EXPECT_EQ(FindPopup(kPlayerListNoticeId), nullptr);
    EXPECT_FALSE(PathExists(folder + "/user3"));
    window->OnFlyWindowClosed(nullptr, TSelectUserWindow::kDeleteBoxId, 1);
    ASSERT_EQ(Settings().GetProfileCount(), 2);
    auto expectNotice = [&](const char* title, const char16_t* name, const char16_t* says) {
        RunUntil([&] { return FindPopup(kPlayerListNoticeId) != nullptr; });
        auto* notice = dynamic_cast<TMessageBoxOkWindow*>(FindPopup(kPlayerListNoticeId));
        ASSERT_NE(notice, nullptr) << "no notice naming " << WideToUtf8(name);
        ASSERT_TRUE(WaitShown(notice));
        EXPECT_EQ(WideToUtf8(notice->GetCaptionLabel()->mText), title);
        const std::u16string text = notice->GetMessageLabel()->mText;
        EXPECT_NE(text.find(name), std::u16string::npos) << WideToUtf8(text);
        EXPECT_NE(text.find(says), std::u16string::npos) << WideToUtf8(text);
        for (TSimpleTextImage* label : {notice->GetCaptionLabel(), notice->GetMessageLabel()}) {
            canvas.Clear({0, 0, 0, 255});
            notice->Draw();
            const CanvasImage with = canvas.Capture();
            const float alpha = label->mAlpha;
            label->mAlpha = 0.0f;
            canvas.Clear({0, 0, 0, 255});
            notice->Draw();
            label->mAlpha = alpha;
            int x = 0, y = 0;
            label->GetAbsolutePosition(x, y);
            EXPECT_GT(ChangedIn(with, canvas.Capture(), x, y, label->GetWidth(), label->GetHeight()), 100)
                << label->mName << " not drawn";
        }
        ClickWindow(notice->FindChildByName("ok"));
        ASSERT_TRUE(RunUntil([&] { return !FindPopup(kPlayerListNoticeId); }));
    };

    CreateThroughWindow(window, u"Cora");
    expectNotice("Player not kept", u"Cora", u"in this run only");
    ASSERT_EQ(Settings().GetProfileCount(), 3);
    EXPECT_EQ(LineText(window, 2), u"Cora");
    EXPECT_EQ(window->mSelected, 2);
    EXPECT_FALSE(PathExists(folder + "/user4")) << "a profile that no list names was written";

    // The game knows the list cannot be saved now: Delete tells so at once, and asks nothing.
    ClickWindow(window->GetLine(1));
    ClickWindow(window->mDeleteButton);
    EXPECT_EQ(FindPopup(TSelectUserWindow::kDeleteBoxId), nullptr);
    expectNotice("Player not deleted", u"Boris", u"cannot be deleted");
    EXPECT_EQ(FindPopup(TSelectUserWindow::kDeleteBoxId), nullptr);
    EXPECT_EQ(Settings().GetProfileCount(), 3);
    EXPECT_EQ(LineText(window, 1), u"Boris");
    EXPECT_EQ(window->mSelected, 1);
    EXPECT_TRUE(PathExists(folder + "/user2"));

    // A player of this run only can go: asked as ever.
    ClickWindow(window->GetLine(2));
    ASSERT_NO_FATAL_FAILURE(AnswerDeleteQuestion(window, "ok"));
    ASSERT_TRUE(RunUntil([&] { return Settings().GetProfileCount() == 2; }));
    EXPECT_EQ(FindPopup(kPlayerListNoticeId), nullptr);

    // Once a save of the list goes through, Delete asks again.
    InjectFileFailure(folder + "/settings.dat.tmp", 0);
    ASSERT_TRUE(Settings().SaveSettings());
    ClickWindow(window->GetLine(1));
    ClickWindow(window->mDeleteButton);
    EXPECT_NE(FindPopup(TSelectUserWindow::kDeleteBoxId), nullptr);
    EXPECT_EQ(FindPopup(kPlayerListNoticeId), nullptr);
}

// The line under the name field says what a name may hold from the start; a character left
// out is told with what a name holds, and stays told while the name it was left out of
// stands ("Ann Lee" typed reads "AnnLee"); at ten characters typing stops and the line says
// that a name holds no more.
TEST_F(ProfileWindowsTest, TheLineUnderTheNameFieldSaysWhatANameHoldsAndWhatWasLeftOut) {
    TUserNameWindow* naming = OpenUserNameWindow(nullptr);
    ASSERT_TRUE(WaitShown(naming));
    ASSERT_NE(naming->mNote, nullptr);
    auto term = [](const char* key, const char* gap = "", const std::string& value = "") {
        std::string text = WideToUtf8(GetTermins()->GetTermW(key));
        const size_t at = *gap ? text.find(gap) : std::string::npos;
        if (at != std::string::npos) text.replace(at, std::string(gap).size(), value);
        return Utf8ToWide(text);
    };
    const std::u16string rule = term("un_rule", "{n}", std::to_string(kMaxNameLength));
    const std::u16string full = term("un_limit", "{n}", std::to_string(kMaxNameLength));
    const std::u16string space = term("un_refusedspace");
    const std::u16string other = term("un_refusedother");
    for (const std::u16string& text : {rule, full, space, other}) ASSERT_FALSE(text.empty());
    EXPECT_NE(rule.find(Utf8ToWide(std::to_string(kMaxNameLength))), std::u16string::npos);
    const struct {
        std::u16string typed;  // typed, or one backspace for u"\b"
        std::u16string field;
        std::u16string note;
    } steps[] = {
        {u"", u"", rule},
        {u"Ann Lee", u"AnnLee", space},
        {u"-", u"AnnLee", term("un_refusedchar", "{c}", "-")},
        {u"\u00e9", u"AnnLee", term("un_refusedchar", "{c}", "\xC3\xA9")},
        {u"\u0416", u"AnnLee", other},  // a Cyrillic letter the demo font cannot show
        {u"\b\b\b\b\b\b", u"", rule},
        {u" ", u"", space},
        {u"Annabelle", u"Annabelle", space},
        {u"xy", u"Annabellex", full},
        {u"!", u"Annabellex", term("un_refusedchar", "{c}", "!")},
        {u"\b", u"Annabelle", term("un_refusedchar", "{c}", "!")},
        {u"\b\b\b\b\b\b\b\b\b", u"", rule},
    };
    for (const auto& step : steps) {
        for (char16_t c : step.typed) {
            if (c == u'\b')
                GetWindowManager()->OnKeyDown(KeyInfo{SDLK_BACKSPACE, 0});
            else
                Type(std::u16string(1, c));
        }
        Step(0.02f);
        SCOPED_TRACE(WideToUtf8(step.typed));
        EXPECT_EQ(naming->mEdit->mText, step.field);
        EXPECT_EQ(WideToUtf8(naming->mNote->mText), WideToUtf8(step.note));
        EXPECT_TRUE(naming->mNote->mVisible);
    }

    // Drawn, under the field and above the buttons.
    canvas.Clear({0, 0, 0, 255});
    naming->Draw();
    const CanvasImage with = canvas.Capture();
    naming->mNote->mVisible = false;
    canvas.Clear({0, 0, 0, 255});
    naming->Draw();
    naming->mNote->mVisible = true;
    int x = 0, y = 0;
    naming->mNote->GetAbsolutePosition(x, y);
    EXPECT_GT(ChangedIn(with, canvas.Capture(), x, y, naming->mNote->GetWidth(), naming->mNote->GetHeight()), 100);
}

// Typed for real, a character of several UTF-8 bytes reaches the field as its first byte
// alone: an accented letter is named under the field as a sign is, and the field takes
// nothing of it; a letter the font cannot show (the demo font shows Latin-1's) is told
// without its picture.
TEST_F(ProfileWindowsTest, AnAccentedLetterTypedIsNamedUnderTheNameField) {
    TUserNameWindow* naming = OpenUserNameWindow(nullptr);
    ASSERT_TRUE(WaitShown(naming));
    const auto typeEvent = [](const char* utf8) {
        SDL_Event event;
        SDL_zero(event);
        event.type = SDL_TEXTINPUT;
        std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
        InputEvent input;
        ASSERT_TRUE(TranslateSdlEvent(event, input));
        input.Dispatch();
    };
    const auto left = [](const char* key, const std::string& character = "") {
        return WideToUtf8(Utf8ToWide(FilledTerm(key, "{c}", character)));
    };
    const struct {
        const char* typed;
        std::string note;
    } cases[] = {
        {"\xC3\xA9", left("un_refusedchar", "\xC3\xA9")},    // é
        {"\xC3\x9C", left("un_refusedchar", "\xC3\x9C")},    // Ü
        {"\xC3\xB1", left("un_refusedchar", "\xC3\xB1")},    // ñ
        {"\xD0\x96", left("un_refusedother")},               // a Cyrillic letter the demo font cannot show
        {"\xC2\xA7", left("un_refusedchar", "\xC2\xA7")},    // a sign of two bytes
    };
    typeEvent("A");
    typeEvent("n");
    for (const auto& c : cases) {
        typeEvent(c.typed);
        Step(0.02f);
        EXPECT_EQ(naming->mEdit->mText, u"An") << c.typed;
        EXPECT_EQ(WideToUtf8(naming->mNote->mText), c.note) << c.typed;
    }
}

TEST_F(ProfileWindowsTest, NameFieldTakesLettersAndDigitsUpToTenAndOkNeedsAName) {
    TUserNameWindow* naming = OpenUserNameWindow(nullptr);
    ASSERT_TRUE(WaitShown(naming));
    ClickWindow(naming->FindChildByName("ok"));
    Step(0.05f);
    EXPECT_EQ(naming->GetState(), TFlyWindow::kShown);  // nothing typed yet

    Type(u"Ann a-9_\u00e9");
    EXPECT_EQ(naming->mEdit->mText, u"Anna9");
    Type(u"bcdefgh");
    EXPECT_EQ(naming->mEdit->mText, u"Anna9bcdef");
    EXPECT_EQ(naming->mEdit->mText.size(), 10u);
    ClickWindow(naming->FindChildByName("ok"));
    EXPECT_EQ(naming->GetResult(), 1);
}

TEST(ProfileNames, LettersAToZAndDigitsOnly) {
    const struct {
        int32_t code;
        bool taken;
    } cases[] = {
        {'0', true},   {'9', true},   {'/', false},  {':', false},  {'A', true},    {'Z', true},
        {'@', false},  {'[', false},  {'a', true},   {'z', true},   {'`', false},   {'{', false},
        {' ', false},  {'_', false},  {0xE9, false}, {0x40F, false}, {0x410, false}, {0x44F, false},
        {0x450, false}, {0x401, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsNameCharacter(c.code), c.taken) << std::hex << c.code;
}

// A name comes back through the settings file with the bytes and letters it was entered with.
TEST_F(ProfileWindowsTest, ANameComesBackAsTheSameLetters) {
    TSelectUserWindow* window = OpenProfiles();
    CreateThroughWindow(window, u"Zed42");
    ASSERT_EQ(Settings().GetProfileCount(), 1);
    EXPECT_EQ(Settings().GetProfileNameAt(0), "Zed42");
    EXPECT_EQ(LineText(window, 0), u"Zed42");

    TMySettings reread;
    ASSERT_TRUE(reread.LoadSettings());
    EXPECT_EQ(reread.GetProfileNameAt(0), "Zed42");
}

}  // namespace
