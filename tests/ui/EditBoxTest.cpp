#include <gtest/gtest.h>
#include <tinyxml.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "BlockFont.h"
#include "DrawingTest.h"
#include "core/InputEvent.h"
#include "graphics/GameCursors.h"
#include "graphics/fonts/FontManager.h"
#include "ui/EditBox.h"
#include "ui/SimpleTextImage.h"
#include "ui/UIInfoHolder.h"
#include "ui/WindowManager.h"

using namespace testsupport;

namespace {

struct EditRecorder : TMyEditListener {
    std::vector<std::string> log;
    std::u16string entered;
    bool acceptKey = true, acceptChar = true, acceptText = true;

    void OnEditEnter(int id, const std::u16string& text) override {
        log.push_back("enter " + std::to_string(id));
        entered = text;
    }
    bool AcceptEditKey(int, int32_t) override { return acceptKey; }
    bool AcceptEditChar(int, int32_t) override { return acceptChar; }
    bool AcceptEditText(int, const std::u16string&) override { return acceptText; }
};

// Letters and digits of the block font are 10 pixels wide, a space 5; nothing else has a
// glyph.
class EditBoxTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        InstallBlockFont("default");
        edit = std::make_unique<TMyEditWindow>();
    }
    void TearDown() override {
        edit.reset();
        testsupport::DestroyWindowManagerAndTestWindows();
        DestroyGameCursors();
        TFontManager::Destroy();
    }
    void Type(const std::string& text) {
        for (char c : text) edit->HandleInput(0, static_cast<unsigned char>(c));
    }
    void Key(int32_t key, int times = 1) {
        for (int i = 0; i < times; ++i) edit->HandleInput(key, 0);
    }
    std::u16string Text() const { return edit->mText; }

    std::unique_ptr<TMyEditWindow> edit;
};

}  // namespace

TEST_F(EditBoxTest, TypesAndMovesTheCaret) {
    Type("abc");
    EXPECT_EQ(Text(), u"abc");
    EXPECT_EQ(edit->mCaret, 3);
    struct Step {
        int32_t key;
        int caret;
    };
    // The caret stays within the text at both ends.
    for (const Step& s : {Step{SDLK_LEFT, 2}, Step{SDLK_HOME, 0}, Step{SDLK_LEFT, 0}, Step{SDLK_RIGHT, 1},
                          Step{SDLK_END, 3}, Step{SDLK_RIGHT, 3}}) {
        Key(s.key);
        EXPECT_EQ(edit->mCaret, s.caret) << s.key;
    }
    Key(SDLK_HOME);
    Type("x");
    EXPECT_EQ(Text(), u"xabc");
    EXPECT_EQ(edit->mCaret, 1);
    EXPECT_EQ(edit->mAnchor, -1);
}

TEST_F(EditBoxTest, MaximumLengthCutsTheText) {
    Type("abcdefghij");
    Type("k");
    EXPECT_EQ(Text(), u"abcdefghij");
    EXPECT_EQ(edit->mCaret, 10);
    // Typed in the middle, the last character is pushed out.
    Key(SDLK_LEFT, 5);
    Type("z");
    EXPECT_EQ(Text(), u"abcdezfghi");
    EXPECT_EQ(edit->mCaret, 6);

    edit->SetText(u"", true);
    edit->mMaxLength = -1;
    Type("abcdefghijklmn");
    EXPECT_EQ(Text(), u"abcdefghijklmn");

    // A maximum width drops what does not fit from the end.
    edit->SetText(u"", true);
    edit->mMaxWidth = 25;
    Type("abc");
    EXPECT_EQ(Text(), u"ab");
    EXPECT_EQ(edit->mCaret, 2);
}

TEST_F(EditBoxTest, SelectionIsReplacedOrLeftByTheKeys) {
    edit->SetText(u"abc", true);
    EXPECT_EQ(edit->mCaret, 3);
    EXPECT_EQ(edit->mAnchor, 0);
    Type("x");
    EXPECT_EQ(Text(), u"x");
    EXPECT_EQ(edit->mCaret, 1);

    edit->SetText(u"abc", true);
    Key(SDLK_LEFT);
    EXPECT_EQ(edit->mCaret, 0);
    EXPECT_EQ(edit->mAnchor, -1);
    edit->mAnchor = 1;
    edit->mCaret = 0;
    Key(SDLK_RIGHT);
    EXPECT_EQ(edit->mCaret, 1);
    EXPECT_EQ(edit->mAnchor, -1);

    // Backspace and Delete take a selection away whole.
    for (int32_t key : {SDLK_BACKSPACE, SDLK_DELETE}) {
        edit->SetText(u"abcd", true);
        edit->mAnchor = 1;
        edit->mCaret = 3;
        Key(key);
        EXPECT_EQ(Text(), u"ad") << key;
        EXPECT_EQ(edit->mCaret, 1);
        EXPECT_EQ(edit->mAnchor, -1);
    }

    // A key that is no edit ends the selection; a character without a glyph, or one the
    // listener refuses, keeps it.
    EditRecorder listener;
    edit->SetEditListener(&listener);
    edit->SetText(u"abc", true);
    edit->HandleInput(0, -62);  // first byte of a two-byte UTF-8 character
    edit->HandleInput(0, '!');
    EXPECT_EQ(Text(), u"abc");
    EXPECT_EQ(edit->mAnchor, 0);
    listener.acceptChar = false;
    edit->HandleInput(0, 'x');
    EXPECT_EQ(Text(), u"abc");
    EXPECT_EQ(edit->mAnchor, 0);
    Key(SDLK_HOME);
    EXPECT_EQ(edit->mAnchor, -1);
}

TEST_F(EditBoxTest, BackspaceAndDelete) {
    edit->SetText(u"abcd", true);
    edit->mAnchor = -1;
    edit->mCaret = 0;
    Key(SDLK_BACKSPACE);
    EXPECT_EQ(Text(), u"abcd");
    EXPECT_EQ(edit->mCaret, 0);
    Key(SDLK_DELETE);
    EXPECT_EQ(Text(), u"bcd");
    Key(SDLK_END);
    Key(SDLK_DELETE);
    EXPECT_EQ(Text(), u"bcd");
    EXPECT_EQ(edit->mCaret, 3);
    Key(SDLK_BACKSPACE);
    EXPECT_EQ(Text(), u"bc");
    EXPECT_EQ(edit->mCaret, 2);
    Key(SDLK_BACKSPACE, 5);
    EXPECT_EQ(Text(), u"");
    EXPECT_EQ(edit->mCaret, 0);
}

TEST_F(EditBoxTest, UndoSwapsOneStep) {
    Type("abc");
    edit->HandleInput(0, TMyEditWindow::kUndoCode);
    EXPECT_EQ(Text(), u"");
    EXPECT_EQ(edit->mCaret, 0);
    edit->HandleInput(0, TMyEditWindow::kUndoCode);
    EXPECT_EQ(Text(), u"abc");
    EXPECT_EQ(edit->mCaret, 3);

    // A run of Backspaces is one step; so is a run of Deletes at one place.
    edit->SetText(u"abcdef", true);
    edit->mAnchor = -1;
    Key(SDLK_BACKSPACE, 2);
    EXPECT_EQ(Text(), u"abcd");
    edit->HandleInput(SDLK_LEFT, TMyEditWindow::kUndoCode);  // the code wins over the key
    EXPECT_EQ(Text(), u"abcdef");
    EXPECT_EQ(edit->mCaret, 6);
    Key(SDLK_HOME);
    Key(SDLK_DELETE, 3);
    EXPECT_EQ(Text(), u"def");
    edit->HandleInput(0, TMyEditWindow::kUndoCode);
    EXPECT_EQ(Text(), u"abcdef");
    EXPECT_EQ(edit->mCaret, 0);

    // Typing somewhere else starts a new step.
    edit->SetText(u"", true);
    Type("ab");
    Key(SDLK_HOME);
    Type("x");
    edit->HandleInput(0, TMyEditWindow::kUndoCode);
    EXPECT_EQ(Text(), u"ab");
}

TEST_F(EditBoxTest, ListenerDecides) {
    EditRecorder listener;
    edit->SetEditListener(&listener);
    edit->mId = 4;
    // Key-downs and text events go through their questions.
    KeyInfo home{SDLK_HOME, 0};
    edit->OnTextInput('a');
    edit->OnTextInput('b');
    EXPECT_TRUE(edit->OnKeyDown(home));
    EXPECT_EQ(edit->mCaret, 0);
    listener.acceptKey = false;
    EXPECT_TRUE(edit->OnKeyDown(KeyInfo{SDLK_END, 0}));
    EXPECT_EQ(edit->mCaret, 0);
    listener.acceptKey = true;
    listener.acceptChar = false;
    edit->OnTextInput('c');
    EXPECT_EQ(Text(), u"ab");
    listener.acceptChar = true;

    EXPECT_TRUE(edit->OnKeyDown(KeyInfo{SDLK_RETURN, 0}));
    EXPECT_EQ(listener.log, std::vector<std::string>{"enter 4"});
    EXPECT_EQ(listener.entered, u"ab");

    // A listener that refuses every text freezes it, caret moves included.
    listener.acceptText = false;
    Type("x");
    Key(SDLK_END);
    Key(SDLK_DELETE);
    EXPECT_EQ(Text(), u"ab");
    EXPECT_EQ(edit->mCaret, 0);
}

TEST_F(EditBoxTest, WithoutAListenerEverythingIsAccepted) {
    ASSERT_EQ(edit->GetEditListener(), nullptr);
    edit->OnTextInput('a');
    edit->OnTextInput('b');
    EXPECT_TRUE(edit->OnKeyDown(KeyInfo{SDLK_LEFT, 0}));
    EXPECT_TRUE(edit->OnKeyDown(KeyInfo{SDLK_BACKSPACE, 0}));
    EXPECT_TRUE(edit->OnKeyDown(KeyInfo{SDLK_RETURN, 0}));
    EXPECT_EQ(Text(), u"b");
    EXPECT_EQ(edit->mCaret, 0);
}

TEST_F(EditBoxTest, ScrollsToKeepTheCaretInView) {
    // 50 wide leaves 42 pixels: four characters and a bit.
    edit->SetRect(0, 0, 50, 30);
    edit->mMaxLength = -1;
    Type("abcde");
    EXPECT_EQ(edit->mScrollOffset, 1);
    Type("fgh");
    EXPECT_EQ(edit->mScrollOffset, 4);
    // Home and End move the view in steps of ten, never past the last character.
    Key(SDLK_HOME);
    EXPECT_EQ(edit->mScrollOffset, 0);
    Key(SDLK_END);
    EXPECT_EQ(edit->mScrollOffset, 7);
    edit->SetText(u"abcdefghijklmnopqrstuvwxyz", false);
    EXPECT_EQ(edit->mScrollOffset, 25);
    edit->SetText(u"abcdefghijklmnopqrstuvwxyz", true);
    EXPECT_EQ(edit->mScrollOffset, 0);
}

TEST_F(EditBoxTest, ClickPlacesTheCaretAndDragSelects) {
    auto* screen = new TMyWindow();
    screen->SetRect(100, 100, 600, 400);
    TMyEditWindow* box = new TMyEditWindow(screen);
    box->SetRect(20, 30, 200, 40);
    box->SetText(u"abcd", true);
    GetWindowManager()->PushWindow(screen, false, 0);
    struct Case {
        int x, caret;
    };
    // Each character's middle plus 5 pixels is where the caret passes it.
    for (const Case& c : {Case{0, 0}, Case{9, 0}, Case{10, 1}, Case{29, 2}, Case{30, 3}, Case{150, 4}})
        EXPECT_EQ(box->CaretIndexAt(c.x, 0), c.caret) << c.x;

    auto send = [](int type, int x) {
        InputEvent event;
        event.type = type;
        event.param = type == kEventMove ? 0 : 1;
        event.x = 120 + x;
        event.y = 140;
        GetWindowManager()->HandleEvent(event);
    };
    send(kEventMove, 12);
    send(kEventLeftDown, 12);
    EXPECT_EQ(box->mCaret, 1);
    EXPECT_EQ(box->mAnchor, -1);
    send(kEventMove, 31);
    EXPECT_EQ(box->mAnchor, 1);
    EXPECT_EQ(box->mCaret, 3);
    send(kEventLeftUp, 31);
    EXPECT_TRUE(box->HasSelection());
    // A click that does not move leaves no selection behind.
    send(kEventLeftDown, 12);
    send(kEventMove, 13);
    send(kEventLeftUp, 13);
    EXPECT_EQ(box->mAnchor, -1);

    // Scrolled, the thresholds count from the first visible character; left of the first
    // one the caret goes to the very start.
    box->SetText(u"abcdefgh", true);
    box->mScrollOffset = 4;
    EXPECT_EQ(box->CaretIndexAt(12, 0), 5);
    EXPECT_EQ(box->CaretIndexAt(3, 0), 0);

    // Key-downs and text events reach the box through its screen.
    box->SetText(u"", true);
    for (int32_t code : {int32_t('h'), int32_t(-61), int32_t('i')}) {
        InputEvent text;
        text.type = kEventText;
        text.param = code;
        GetWindowManager()->HandleEvent(text);
    }
    InputEvent back;
    back.type = kEventKeyDown;
    back.param = SDLK_BACKSPACE;
    GetWindowManager()->HandleEvent(back);
    EXPECT_EQ(box->mText, u"h");
}

TEST_F(EditBoxTest, SelectWordTakesTheWordAndWhatEndsIt) {
    struct Case {
        const char16_t* text;
        int caret, anchor, end;
    };
    const Case cases[] = {
        {u"ab cd", 1, 0, 3},
        {u"ab cd", 4, 3, 5},
        {u"a_1 b", 0, 0, 4},
        {u"ab", 2, -1, 2},  // at the end: nothing
    };
    for (const Case& c : cases) {
        edit->SetText(c.text, true);
        edit->mAnchor = -1;
        edit->mCaret = c.caret;
        edit->SelectWord();
        EXPECT_EQ(edit->mAnchor, c.anchor) << c.caret;
        EXPECT_EQ(edit->mCaret, c.end) << c.caret;
    }
}

TEST_F(EditBoxTest, CaretBlinks) {
    EXPECT_FALSE(edit->Update(0.6f));
    EXPECT_EQ(edit->mCaretVisible, 1);
    edit->Update(0.4f);
    EXPECT_EQ(edit->mCaretVisible, 0);
    edit->Update(0.5f);
    // A caret move shows it at once and starts the period again.
    Type("a");
    EXPECT_EQ(edit->mCaretVisible, 1);
    EXPECT_EQ(edit->mBlinkElapsed, 0.0f);
    edit->Update(0.99f);
    EXPECT_EQ(edit->mCaretVisible, 1);
}

TEST_F(EditBoxTest, BuiltFromADescription) {
    TUIInfoHolder holder;
    TiXmlDocument doc;
    doc.Parse(
        "<ui><object name='player' type='edit' x='100' y='100' w='200' h='40' valign='0' font='default' "
        "flags='-1' id='9' color='255.255.255.255' outlinecolor='255.0.0.255' backcolor='0.0.255.255' "
        "hilitecolor='0.255.0.255' hilitetextcolor='0.0.0.255' dofinger='1'/></ui>");
    holder.Load(doc.RootElement());
    const auto* info = dynamic_cast<const TUIEdit*>(holder.FindInfo("player"));
    ASSERT_NE(info, nullptr);
    TMyWindow parent;
    TMyEditWindow* box = TMyEditWindow::CreateFromInfo(info, &parent);
    ASSERT_EQ(parent.mChildren.size(), 1u);
    EXPECT_EQ(box->mId, 9);
    EXPECT_EQ(box->mName, "player");
    EXPECT_TRUE(box->mHandCursor);
    EXPECT_EQ(box->mDrawOutline, 1);
    EXPECT_EQ(box->GetX(), 100);  // no anchoring
    EXPECT_EQ(box->GetY(), 100);
    EXPECT_EQ(box->GetLabel()->GetWidth(), 200);
    EXPECT_EQ(box->GetLabel()->GetHeight(), 40);
    EXPECT_EQ(box->mColors[TMyEditWindow::kBackColor].b, 1.0f);
    EXPECT_EQ(box->mColors[TMyEditWindow::kOutlineColor].r, 1.0f);
    EXPECT_EQ(box->mColors[TMyEditWindow::kTextColor].g, 1.0f);
    EXPECT_EQ(box->mColors[TMyEditWindow::kHiliteColor].g, 1.0f);
    EXPECT_EQ(box->mColors[TMyEditWindow::kHiliteTextColor].a, 1.0f);

    // The text at the label's place 4 pixels in, the caret bar, and the outline; the back
    // and hilite colours are not drawn.
    box->SetText(u"ab", true);
    box->mAnchor = -1;
    canvas.Clear(kClear);
    parent.Draw();
    // Baseline (40 + 10) / 2 - 1 = 24 below the top; blocks rise 10 above it.
    EXPECT_EQ(canvas.At(104, 115), kWhite);
    EXPECT_EQ(canvas.At(111, 123), kWhite);
    EXPECT_EQ(canvas.At(112, 115), kClear);
    EXPECT_EQ(canvas.At(114, 115), kWhite);
    EXPECT_EQ(canvas.At(124, 105), kRed);  // caret after 20 pixels of text
    EXPECT_EQ(canvas.At(124, 134), kRed);
    EXPECT_EQ(canvas.At(124, 135), kClear);
    EXPECT_EQ(canvas.At(150, 100), kRed);
    EXPECT_EQ(canvas.At(150, 140), kRed);
    EXPECT_EQ(canvas.At(100, 120), kRed);
    EXPECT_EQ(canvas.At(300, 120), kRed);
    EXPECT_EQ(canvas.At(200, 120), kClear);

    // Scrolled, the text starts at the first visible character; a hidden caret and no
    // outline leave only the text.
    box->mScrollOffset = 1;
    box->mCaretVisible = 0;
    box->mDrawOutline = 0;
    canvas.Clear(kClear);
    parent.Draw();
    ExpectBounds(104, 114, 111, 123);
}
