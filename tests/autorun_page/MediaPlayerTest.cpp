// The media player control on Qt Multimedia: a script gives it a file, and
// its play states reach the element's PlayStateChange script.

#include <QApplication>
#include <QElapsedTimer>

#include "ActiveXElement.h"
#include "MediaPlayerControl.h"
#include "PageFixture.h"
#include "VariantPrinting.h"

using namespace autorun;

namespace {

// A quarter second of silence: 8 kHz, 8 bits, mono.
std::string silenceWav() {
  // 2000 one-byte samples at 8000 samples a second make the quarter second, and the same count is
  // the data size in bytes.
  const std::uint32_t samples = 2000;
  // le writes v least significant byte first and keeps the given number of bytes, so le(8000, 4)
  // gives 0x40, 0x1F, 0, 0.
  auto le = [](std::uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
  };
  return "RIFF" + le(36 + samples, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) + le(8000, 4) +
         le(1, 2) + le(8, 2) + "data" + le(samples, 4) + std::string(samples, '\x80');
}

TEST_F(PageTest, TheMediaPlayerPlaysAFileAndReportsItsPlayStates) {
  write("quiet.wav", silenceWav());
  // Run sets the player's URL to the file, and each PlayStateChange adds NewState to the variable
  // states with Plus, so the states pile up in its text.
  load("numElements = 1\nnumScripts = 1",
       "[Element_1]\ntype = ActiveX\nid = player\ncontrolName = WMPlayer.OCX.7\nwidth = 160\nheight = 120\nnumScripts = 1\n"
       "[Element_1_Script_1]\nname = PlayStateChange\nnumScriptItems = 1\n"
       "[Element_1_Script_1_ScriptItem_1]\nname = Modify Variable\nmainOp = Plus\ntargetVar = states\nsrcVar = NewState\n"
       "[Script_1]\nname = Run\nnumScriptItems = 1\n"
       "[Script_1_ScriptItem_1]\nname = SetProperty\ncontrolId = player\nproperty = URL\nvalueType = 8\nvalue = quiet.wav\n");
  CVariableList* store = nullptr;
  ASSERT_EQ(document.Context().Variables().StoreFor(0, store), 0);
  // states starts as an empty string so that the states added to it can be searched for as digits
  // in its text.
  CVariableStores::FindOrCreate(*store, "states").m_value = CVariant::string("");
  auto* player = qobject_cast<CMediaPlayerControl*>(element<CActiveXElement>(0)->Control());
  ASSERT_NE(player, nullptr);
  document.Page()->FireEvent("Run");
  QElapsedTimer waited;
  waited.start();
  const CVariable* states = document.Context().Variables().Lookup("states");
  // Qt events are pumped in 20 ms slices until an 8 appears or 15 seconds pass, since the test
  // runs no event loop of its own to deliver the player's changes.
  while (states->m_value.text().find('8') == std::string::npos && waited.elapsed() < 15000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  // A player error means this machine cannot play the file, so the test is skipped rather than
  // failed.
  if (player->Player().error() != QMediaPlayer::NoError)
    GTEST_SKIP() << "this machine plays no WAV: " << player->Player().errorString().toStdString();
  // Playing (3), then the end of the media (8).
  EXPECT_NE(states->m_value.text().find('3'), std::string::npos) << states->m_value.text();
  EXPECT_NE(states->m_value.text().find('8'), std::string::npos) << states->m_value.text();
  // URL gives back the text the script set, not a path resolved against the project folder.
  EXPECT_EQ(player->URL(), QStringLiteral("quiet.wav"));
}

}  // namespace
