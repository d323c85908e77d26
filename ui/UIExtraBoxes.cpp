/*
 * Reads the more specialised element descriptions: hint, back and task boxes, list box, tool
 * holder, tutorial records and special buttons. Apart from the tutorial arrow, a Read here starts
 * with TUIBaseBox::Read or TUIMyButton::Read and ends by storing mKind, which replaces the kind
 * the base call stored. Some records keep a general kind, so mKind alone does not identify their
 * class. Missing attributes fall back to the defaults given in the calls, and a few first try a
 * second attribute name.
 */
#include "ui/UIExtraBoxes.h"

#include "core/Xml.h"

void TUIHintBox::Read(const TiXmlElement* element) {
    TUIBaseBox::Read(element);
    mTX = GetXmlPlace(element, "tx", 0);
    mTY = GetXmlPlace(element, "ty", 0);
    mFont = GetXmlString(element, "font");
    // The same kind a plain box has; hint, back and task boxes cannot be told apart by it.
    mKind = kUIBox;
}

void TUIBackBox::Read(const TiXmlElement* element) {
    TUIBaseBox::Read(element);
    mImage = GetXmlString(element, "image");
    mKind = kUIBox;
}

void TUITaskBox::Read(const TiXmlElement* element) {
    TUIBaseBox::Read(element);
    mFont = GetXmlString(element, "font");
    mKind = kUIBox;
}

void TUIListBox::Read(const TiXmlElement* element) {
    TUIBaseBox::Read(element);
    mRows = GetXmlInt(element, "rows", 0);
    mCols = GetXmlInt(element, "cols", 0);
    mTX = GetXmlPlace(element, "tx", 0);
    mTY = GetXmlPlace(element, "ty", 0);
    // A missing time becomes 1, whereas missing rows and columns become 0.
    mTime = GetXmlFloat(element, "time", 1.0f);
    mFont = GetXmlString(element, "font");
    mKind = kUIListBox;
}

void TUIToolHolder::Read(const TiXmlElement* element) {
    TUIBaseBox::Read(element);
    mSlotCount = GetXmlInt(element, "slotcount", 0);
    mOffY = GetXmlPlace(element, "offy", 0);
    mCellW = GetXmlPlace(element, "cellw", 0);
    mCellH = GetXmlPlace(element, "cellh", 0);
    mMaxY = GetXmlPlace(element, "maxy", 0);
    // The result is ignored, so a holder without this rectangle is read like any other.
    ReadUIRect(element, "activebox", mActiveBox);
    mUpTime = GetXmlFloat(element, "uptime", 0.25f);
    mHideTime = GetXmlFloat(element, "hidetime", 1.5f);
    mFont = GetXmlString(element, "font");
    mKind = kUIToolHolder;
}

// An arrow is a part of a tutorial, not an element with a kind: it neither runs the base Read nor
// stores mKind, and it takes its position from "x" and "y" alone, with no "rect" form.
void TUITutorialArrow::Read(const TiXmlElement* element) {
    mX = GetXmlPlace(element, "x", 0);
    mY = GetXmlPlace(element, "y", 0);
    mCX = GetXmlPlace(element, "cx", 0);
    mCY = GetXmlPlace(element, "cy", 0);
    mA = GetXmlInt(element, "a", 0);
    mScale = GetXmlFloat(element, "scale", 1.0f);
    // Missing scale and alpha limits are stored as -1, which keeps them distinct from a limit
    // written as 0.
    mScaleMin = GetXmlFloat(element, "scalemin", -1.0f);
    mScaleMax = GetXmlFloat(element, "scalemax", -1.0f);
    mScaleTime = GetXmlFloat(element, "scaletime", 0.2f);
    mAlphaMin = GetXmlFloat(element, "alphamin", -1.0f);
    mAlphaMax = GetXmlFloat(element, "alphamax", -1.0f);
    mAlphaTime = GetXmlFloat(element, "alphatime", 0.2f);
    mImage = GetXmlString(element, "image");
}

void TUITutorial::Read(const TiXmlElement* element) {
    TUIBaseBox::Read(element);
    mStateStr = GetXmlString(element, "statestr");
    mText1 = GetXmlString(element, "text1");
    mText2 = GetXmlString(element, "text2");
    mClickToContinue = GetXmlBool(element, "clicktocontinue", true);
    mShowSkipBtn = GetXmlBool(element, "showskipbtn", true);
    mFinalize = GetXmlBool(element, "finalize", false);
    mHideFast = GetXmlBool(element, "hide_fast", false);
    mScale = GetXmlBool(element, "scale", false);
    // Holds only pointers to nodes that the XML document owns; the arrows copy their values out,
    // so nothing here has to be freed.
    std::vector<TiXmlElement*> arrows;
    GetXmlChildren(element, "arrow", arrows);
    // Replaces the whole list with default records, one for each element found. Reading into a
    // used record thus leaves no old arrows behind, and a tutorial without arrows ends with an
    // empty list.
    mArrows.assign(arrows.size(), TUITutorialArrow());
    for (size_t i = 0; i < arrows.size(); ++i) mArrows[i].Read(arrows[i]);
    mKind = kUITutorial;
}

void TUITutorialWindow::Read(const TiXmlElement* element) {
    TUIBaseBox::Read(element);
    mX1 = GetXmlPlace(element, "x1", 0);
    mY1 = GetXmlPlace(element, "y1", 0);
    // Older files give the first rectangle no size of its own and share the second's.
    mW1 = GetXmlInt(element, "w1", 0, "w2");
    // Width and height fall back independently: with w1="200", h2="90" and no "h1", the first
    // rectangle is 200 wide and 90 high.
    mH1 = GetXmlInt(element, "h1", 0, "h2");
    mX2 = GetXmlPlace(element, "x2", 0);
    mY2 = GetXmlPlace(element, "y2", 0);
    mW2 = GetXmlPlace(element, "w2", 0);
    mH2 = GetXmlPlace(element, "h2", 0);
    mFS1 = GetXmlInt(element, "fs1", 0);
    mFS2 = GetXmlInt(element, "fs2", 0);
    mFont = GetXmlString(element, "font");
    mKind = kUITutorialWindow;
}

// Takes the same attributes as an ordinary button; only the kind differs. It must be stored after
// the button's Read, which sets kUIButton, because described windows choose the widget by it.
void TUILockInterfButton::Read(const TiXmlElement* element) {
    TUIMyButton::Read(element);
    mKind = kUILockInterfButton;
}

void TUIRegenerateButton2Info::Read(const TiXmlElement* element) {
    TUIMyButton::Read(element);
    mOffX = GetXmlPlace(element, "offx", 0);
    mOffY = GetXmlPlace(element, "offy", 0);
    // The order of the fallbacks matters for the pair: time1="12" alone gives 12 and 12,
    // time2="40" alone gives 5 and 40, and neither gives 5 and 30.
    mTime1 = GetXmlFloat(element, "time1", 5.0f);
    // Older files give one time for both.
    mTime2 = GetXmlFloat(element, "time2", 30.0f, "time1");
    mKind = kUIRegenerateButton2;
}

// Adds the names and offsets of further layers to a button. "over" and "over2" are separate
// attributes with an offset pair each; "fill" has no offsets here but an alpha, 1 by default.
void TRegenerateVideoButton2Info::Read(const TiXmlElement* element) {
    TUIMyButton::Read(element);
    mFill = GetXmlString(element, "fill");
    mTop = GetXmlString(element, "top");
    mBack = GetXmlString(element, "back");
    mOver2 = GetXmlString(element, "over2");
    mOver = GetXmlString(element, "over");
    mBlocked = GetXmlString(element, "blocked");
    mOver2X = GetXmlPlace(element, "over2x", 0);
    mOver2Y = GetXmlPlace(element, "over2y", 0);
    mOverX = GetXmlPlace(element, "overx", 0);
    mOverY = GetXmlPlace(element, "overy", 0);
    mTopX = GetXmlPlace(element, "topx", 0);
    mTopY = GetXmlPlace(element, "topy", 0);
    mBackX = GetXmlPlace(element, "backx", 0);
    mBackY = GetXmlPlace(element, "backy", 0);
    mBlockedX = GetXmlPlace(element, "blockedx", 0);
    mBlockedY = GetXmlPlace(element, "blockedy", 0);
    mFillAlpha = GetXmlFloat(element, "fillalpha", 1.0f);
    // Stays an ordinary button by kind, unlike TUIRegenerateButton2Info, so code that needs the
    // extra fields must know the class by other means.
    mKind = kUIButton;
}
