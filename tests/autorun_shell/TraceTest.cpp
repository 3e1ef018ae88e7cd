// What an author tracing a project is told besides the items: the events
// fired and the scripts they ran, what is missing, and what was cut short.

#include <QImage>

#include "Browser.h"
#include "ShellFixture.h"

using namespace autorun;

namespace {

class Trace : public ShellTest {
 protected:
  Trace() {
    window.Document().Context().SetNotes([this](const std::string& note) { notes += note + "\n"; });
  }
  bool told(const std::string& text) const { return notes.find(text) != std::string::npos; }

  std::string notes;
};

TEST_F(Trace, TellsEachEventAndTheScriptItRanAndWhatIsMissing) {
  const std::string page =
      "[Main]\ntitle = trace\nwidth = 200\nheight = 100\nnumElements = 3\nnumScripts = 2\n"
      "[Element_1]\ntype = Image\nsrc = gone.bmp\nwidth = 40\nheight = 40\nnumScripts = 1\n" +
      scriptSections("Element_1_Script_1", "OnMouseUp", {"PlaySound;path = quiet.wav"}) +
      "[Element_2]\ntype = Text\ntext = hi\nxpos = 100\n"
      "[Element_3]\ntype = ActiveX\ncontrolName = No.Such.Control\nypos = 50\nwidth = 20\nheight = 20\n" +
      scriptText(1, "OnLoad", {mark("loaded")}) +
      // A script that calls itself is cut once scripts run too deep.
      scriptText(2, "Again", {"ExecuteGlobalScript;scriptName = Again"});
  ASSERT_TRUE(window.Start(container("trace.zez", {{"trace.zeb", page}})));
  EXPECT_TRUE(told("Main: OnLoad runs Script_1")) << notes;
  EXPECT_TRUE(told("Element_1: the picture \"gone.bmp\" is missing")) << notes;
  EXPECT_TRUE(told("Element_3: no control \"No.Such.Control\" can be made here")) << notes;

  notes.clear();
  moveTo({5, 5});
  press({5, 5});
  release({5, 5});
  EXPECT_TRUE(told("Element_1: OnMouseIn, no script")) << notes;
  EXPECT_TRUE(told("Element_1: OnMouseUp runs Element_1_Script_1")) << notes;
  EXPECT_TRUE(told("Element_1_Script_1_ScriptItem_1: the sound \"quiet.wav\" is missing")) << notes;

  notes.clear();
  window.Page()->FireEvent("Again");
  EXPECT_TRUE(told("the script \"Again\" is not run: scripts already run 64 deep inside each other")) << notes;
}

TEST_F(Trace, TellsWhenThePagesPicturesHaveUsedUpTheirBudget) {
  // Two copies of a picture of 25 million pixels leave too little for a third.
  QImage big(5000, 5000, QImage::Format_RGB32);
  big.fill(Qt::darkGreen);
  ASSERT_TRUE(big.save(QString::fromStdString(folder.file("big.jpg")), "JPG"));
  std::string page = "[Main]\ntitle = budget\nwidth = 100\nheight = 100\nnumElements = 3\n";
  for (int n = 1; n <= 3; ++n) page += "[Element_" + std::to_string(n) + "]\ntype = Image\nsrc = big.jpg\n";
  ASSERT_TRUE(window.Start(container("budget.zez", {{"budget.zeb", page}})));
  EXPECT_FALSE(told("Element_2: the picture")) << notes;
  EXPECT_TRUE(told("Element_3: the picture \"big.jpg\" is not shown: the page's pictures have used up their budget "
                   "(17108864 of 67108864 pixels left, it needs 25000000)"))
      << notes;
}

}  // namespace
