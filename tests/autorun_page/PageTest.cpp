// The page: elements made by type, the sections they read, painting order,
// hit-testing and the background.

#include "ActiveXElement.h"
#include "ImageElement.h"
#include "ImageList.h"
#include "PageFixture.h"
#include "ScriptContext.h"
#include "TextElement.h"

using namespace autorun;

namespace {

// made names the class the loader chose for the element, or is empty when no element is made.
struct TypeCase {
  const char* type;
  const char* made;  // "text", "image", "list", "activex" or "" for nothing
};

class ElementTypes : public PageTest, public ::testing::WithParamInterface<TypeCase> {};

// From the rows, the type is matched by its start, ignoring case: TEXTBOX is text, imageButton an
// image and activexControl ActiveX, while list and the empty type make nothing.
TEST_P(ElementTypes, AreChosenByTheStartOfTheTypeInAnyCase) {
  const TypeCase& c = GetParam();
  load("numElements = 1", std::string("[Element_1]\ntype = ") + c.type + "\n");
  const auto& children = document.Page()->Children();
  // CImageList is tried ahead of CImageElement because a type starting ImageList must report list,
  // though it also starts with Image.
  const std::string made = children.empty()                                    ? ""
                           : dynamic_cast<CTextElement*>(children[0].get())    ? "text"
                           : dynamic_cast<CImageList*>(children[0].get())      ? "list"
                           : dynamic_cast<CImageElement*>(children[0].get())   ? "image"
                           : dynamic_cast<CActiveXElement*>(children[0].get()) ? "activex"
                                                                                : "other";
  EXPECT_EQ(made, c.made);
}

INSTANTIATE_TEST_SUITE_P(Table, ElementTypes,
                         ::testing::Values(TypeCase{"Text", "text"}, TypeCase{"TEXTBOX", "text"},
                                           TypeCase{"Image", "image"}, TypeCase{"imageButton", "image"},
                                           TypeCase{"ImageList", "list"}, TypeCase{"IMAGELIST2", "list"},
                                           TypeCase{"list", ""}, TypeCase{"ActiveX", "activex"}, TypeCase{"activexControl", "activex"}, TypeCase{"", ""}));

TEST_F(PageTest, ElementsReadTheSectionOfTheirPositionWhenATypeMakesNothing) {
  // Element_2 makes nothing, so the element made for Element_3 reads Element_2.
  load("numElements = 3",
       "[Element_1]\ntype = Text\nid = first\n"
       "[Element_2]\ntype = list\nid = second\n"
       "[Element_3]\ntype = Text\nid = third\n");
  ASSERT_EQ(document.Page()->Children().size(), 2u);
  // The second child reads Element_2, so it takes id second, and third is never registered.
  EXPECT_EQ(document.Page()->Children()[1]->m_strSection, "Element_2");
  EXPECT_EQ(document.Context().Ids().Find("second"), document.Page()->Children()[1].get());
  EXPECT_EQ(document.Context().Ids().Find("third"), nullptr);
}

TEST_F(PageTest, AHugeElementCountCostsOnlyTheSectionsThatExist) {
  // Only Element_1 exists, so a count of two billion still yields one child.
  load("numElements = 2000000000", "[Element_1]\ntype = Text\n");
  EXPECT_EQ(document.Page()->Children().size(), 1u);
}

TEST_F(PageTest, TheLaterOfTwoOverlappingElementsIsDrawnOnTopAndTakesTheClick) {
  save("red.bmp", filled(40, 40, 0xFF0000));
  save("blue.bmp", filled(40, 40, 0x0000FF));
  // Red covers 10 to 49 on each axis and blue 30 to 69, so they overlap from 30 to 49.
  load("width = 100\nheight = 100\nnumElements = 2",
       "[Element_1]\ntype = Image\nsrc = red.bmp\nxpos = 10\nypos = 10\n"
       "[Element_2]\ntype = Image\nsrc = blue.bmp\nxpos = 30\nypos = 30\n");
  const QImage page = paint();
  EXPECT_EQ(page.pixel(20, 20) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(page.pixel(35, 35) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(page.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);  // no background: white
  const auto& children = document.Page()->Children();
  // Hit-testing agrees with painting: the later element wins where both cover the point.
  EXPECT_EQ(document.ElementAt({35, 35}), children[1].get());
  EXPECT_EQ(document.ElementAt({20, 20}), children[0].get());
  // Right and bottom edges lie outside: the red picture ends before 50.
  EXPECT_EQ(document.ElementAt({49, 20}), children[0].get());
  // At y = 20 blue has not begun, and red's last column is 49, so nothing is hit.
  EXPECT_EQ(document.ElementAt({50, 20}), nullptr);
  EXPECT_EQ(document.ElementAt({5, 5}), nullptr);
}

TEST_F(PageTest, AnElementThatFailsToLoadStopsTheElementsAfterIt) {
  save("strip.bmp", filled(20, 20, 0x00FF00));
  // Element_2 fails to load; Element_1 stays, and Element_3 is never made even though its picture
  // exists.
  load("width = 100\nheight = 100\nnumElements = 3",
       "[Element_1]\ntype = Text\nid = before\nxpos = 0\nypos = 0\n"
       "[Element_2]\ntype = ImageList\nid = list\nsrc = strip.bmp\nframe = 2\n"
       "[Element_2_Frame_0]\nleft = 0\ntop = 0\nright = 10\nbottom = 10\n"
       "[Element_2_Frame_1]\nleft = 10\ntop = 0\nright = 20\nbottom = 10\n"
       "[Element_3]\ntype = Image\nid = after\nsrc = strip.bmp\nxpos = 50\nypos = 50\n");
  EXPECT_NE(document.Context().Ids().Find("before"), nullptr);
  EXPECT_EQ(document.Context().Ids().Find("list"), nullptr);
  EXPECT_EQ(document.Context().Ids().Find("after"), nullptr);
  // No element and no paint at Element_3's position: the page stays white there.
  EXPECT_EQ(document.ElementAt({55, 55}), nullptr);
  EXPECT_EQ(paint().pixel(55, 55) & 0xFFFFFF, 0xFFFFFFu);
}

// The 2 × 2 picture has red, green, blue and yellow quarters.
TEST_F(PageTest, BackgroundsAreStretchedOrTiled) {
  QImage quarters = filled(2, 2, 0xFF0000);
  quarters.setPixel(1, 0, 0x00FF00);
  quarters.setPixel(0, 1, 0x0000FF);
  quarters.setPixel(1, 1, 0xFFFF00);
  save("quarters.bmp", quarters);
  load("width = 10\nheight = 10\nwatermark = quarters.bmp");
  // Stretched to 10 × 10, each source pixel covers 5 × 5, so (2,2) is red, (7,2) green and (7,7)
  // yellow.
  QImage page = paint();
  EXPECT_EQ(page.pixel(2, 2) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(page.pixel(7, 2) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(page.pixel(7, 7) & 0xFFFFFF, 0xFFFF00u);

  // The fixture's load never calls Clear, so the first page is cleared before the second load.
  document.Clear();
  load("width = 10\nheight = 10\nwatermark = quarters.bmp\ntiled = true");
  // Tiled, the picture repeats every two pixels: even x at row 0 is red, odd x green, and (9,9),
  // odd on both axes, yellow.
  page = paint();
  EXPECT_EQ(page.pixel(2, 0) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(page.pixel(3, 0) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(page.pixel(9, 9) & 0xFFFFFF, 0xFFFF00u);
}

TEST_F(PageTest, AScreenBackdropShowsTheScreenAndNoWatermark) {
  window.screen = filled(10, 10, 0x123456);
  save("red.bmp", filled(10, 10, 0xFF0000));
  // windowType 4 makes a backdrop, which paints what the window grabs from the screen beneath it,
  // and the red watermark is not drawn.
  load("width = 10\nheight = 10\nwindowType = 4\nwatermark = red.bmp");
  EXPECT_TRUE(document.Page()->IsBackdrop());
  EXPECT_EQ(paint().pixel(5, 5) & 0xFFFFFF, 0x123456u);
}

TEST_F(PageTest, TheUnloadScriptRunsWhenTheDocumentIsCleared) {
  load("numScripts = 1",
       "[Script_1]\nname = OnUnload\nnumScriptItems = 1\n"
       "[Script_1_ScriptItem_1]\nname = SetVariable\nvarName = unloaded\nvalueType = 3\nvalue = 7\n");
  // Loading does not run OnUnload; only Clear does, before it drops the page from the document and
  // the context.
  EXPECT_EQ(document.Context().Variables().Lookup("unloaded"), nullptr);
  document.Clear();
  ASSERT_NE(document.Context().Variables().Lookup("unloaded"), nullptr);
  EXPECT_EQ(document.Page(), nullptr);
  EXPECT_EQ(document.Context().Page(), nullptr);
}

TEST_F(PageTest, PagesLargerThanTheLimitAreCut) {
  // A width of 100000 is cut to kMaxSide, and a negative height becomes 0.
  load("width = 100000\nheight = -5");
  int width = 0, height = 0;
  document.Page()->GetSize(width, height);
  EXPECT_EQ(width, CBrowser::kMaxSide);
  EXPECT_EQ(height, 0);
}

}  // namespace
