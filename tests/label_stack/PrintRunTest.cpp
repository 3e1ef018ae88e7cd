// Which labels a print run prints and where each copy lands on the sheets.

#include <gtest/gtest.h>

#include <memory>

#include "DocFixture.h"
#include "Etikette.h"
#include "ModelTestUtil.h"
#include "PrintRun.h"

using namespace label;

namespace {

// A stack of labels known by a letter, with their counts and changed marks.
struct Stack {
  explicit Stack(std::initializer_list<std::tuple<char, int32_t, bool>> labels) {
    for (const auto& [letter, count, changed] : labels) {
      auto* l = new CEtikette;
      l->m_nAnzahl = count;
      l->m_bChanged = changed;
      letters[l] = letter;
      list.push_back(l);
    }
  }
  ~Stack() {
    for (CEtikette* l : list) delete l;
  }
  // The letters of a sheet's places, row by row; '.' for an empty place.
  std::string sheet(const CPrintRun& run, int64_t sheet) const {
    std::string out;
    const CPapierFormat& f = run.Format();
    for (int32_t row = 1; row <= f.m_nLabelsY; ++row)
      for (int32_t column = 1; column <= f.m_nLabelsX; ++column) {
        const CEtikette* l = run.LabelAt(sheet, row, column);
        out += l ? letters.at(l) : '.';
      }
    return out;
  }

  CEtikettenListe list;
  std::map<const CEtikette*, char> letters;
};

std::unique_ptr<CPapierFormat> format3x8() {
  std::unique_ptr<CPapierFormat> f(makeFormat(7, "A4 Etiketten", "Zweckform 3474"));
  f->m_nRandLinks = 12;
  return f;
}

}  // namespace

TEST(PrintRun, LabelsFillTheSheetsRowByRowAndGoOnWhereTheLastSheetStopped) {
  const auto format = format3x8();
  Stack stack({{'A', 30, false}, {'B', 20, false}});
  const CPrintRun run(*format, stack.list);
  EXPECT_EQ(run.LabelsPerSheet(), 24);
  EXPECT_EQ(run.Total(), 50);
  EXPECT_EQ(run.Sheets(), 3);
  EXPECT_EQ(stack.sheet(run, 1), std::string(24, 'A'));
  // Sheet 2 starts with the 25th copy of A; B's first 18 copies fill places 7 to 24.
  EXPECT_EQ(stack.sheet(run, 2), std::string(6, 'A') + std::string(18, 'B'));
  EXPECT_EQ(stack.sheet(run, 3), "BB" + std::string(22, '.'));
  EXPECT_EQ(stack.sheet(run, 4), std::string(24, '.'));
}

TEST(PrintRun, LabelsWithoutCopiesArePassedOverWhereverTheyStand) {
  const auto format = format3x8();
  Stack stack({{'Z', 0, false},
               {'A', 2, false},
               {'N', 0, false},
               {'B', 1, false},
               {'M', -3, false},
               {'C', 1, false}});
  const CPrintRun run(*format, stack.list);
  EXPECT_EQ(run.Total(), 4);
  EXPECT_EQ(stack.sheet(run, 1), "AABC" + std::string(20, '.'));

  // All counts 0: nothing to print, but the preview shows one place per label.
  Stack none({{'A', 0, false}, {'B', 0, false}});
  const CPrintRun empty(*format, none.list);
  EXPECT_EQ(empty.Sheets(), 0);
  EXPECT_EQ(empty.PreviewSheets(), 1);
  EXPECT_EQ(stack.sheet(empty, 1), std::string(24, '.'));
}

TEST(PrintRun, TheRunsCountsNeverReachTheStack) {
  const auto format = format3x8();
  Stack stack({{'A', 1, false}, {'B', 1, true}, {'C', 5, false}, {'D', 2, true}, {'E', 1, false}});
  CPrintRun run(*format, stack.list);
  // "Alle geänderten": only B and D, B's copies first.
  run.KeepChangedOnly();
  EXPECT_EQ(stack.sheet(run, 1), "BDD" + std::string(21, '.'));
  run.SetAnzahlen({0, 0, 3});
  EXPECT_EQ(stack.sheet(run, 1), "CCC" + std::string(21, '.'));
  EXPECT_EQ(stack.list.front()->m_nAnzahl, 1);
  EXPECT_EQ((*std::next(stack.list.begin(), 2))->m_nAnzahl, 5);
}

TEST(PrintRun, CountsOfTwoBillionNeedNoMemoryForTheirCopies) {
  const auto format = format3x8();
  Stack stack({{'A', 2'000'000'000, false}, {'B', 2'000'000'000, false}});
  const CPrintRun run(*format, stack.list);
  EXPECT_EQ(run.Total(), 4'000'000'000);
  EXPECT_EQ(run.Sheets(), 166'666'667);
  EXPECT_EQ(stack.sheet(run, 83'333'334), std::string(8, 'A') + std::string(16, 'B'));
  EXPECT_EQ(stack.sheet(run, 166'666'667), std::string(16, 'B') + std::string(8, '.'));
}

TEST(PrintRun, PlacesAreMeasuredFromTheCornerOfTheSheet) {
  const auto format = format3x8();
  Stack stack({{'A', 1, false}});
  const CPrintRun run(*format, stack.list);
  // Left margin + (column - 1) x pitch, top margin + (row - 1) x pitch.
  EXPECT_EQ(run.Place(1, 1), QPointF(12, 5));
  EXPECT_EQ(run.Place(8, 3), QPointF(12 + 2 * 700, 5 + 7 * 370));
  EXPECT_EQ(run.RequiredPaper(), QSizeF(3 * 700 + 12, 8 * 370 + 5));
  EXPECT_EQ(run.LabelAt(1, 9, 1), nullptr);
  EXPECT_EQ(run.LabelAt(1, 1, 4), nullptr);
}

TEST(PrintRun, ARunBeginsAtItsStartPlaceAndLeavesThePlacesBeforeItEmpty) {
  const auto format = format3x8();
  Stack stack({{'A', 3, false}});
  struct Case {
    int32_t start;
    int64_t sheets;
    const char* first;  // the first sheet, row by row
    int row, column;    // where the first label lands
  };
  for (const Case& c : std::vector<Case>{
           {1, 1, "AAA.....................", 1, 1},
           {12, 1, "...........AAA..........", 4, 3},
           // Three labels from the last place: one on this sheet, two on the next.
           {24, 2, ".......................A", 8, 3},
       }) {
    SCOPED_TRACE(c.start);
    CPrintRun run(*format, stack.list);
    run.SetStart(c.start);
    EXPECT_EQ(run.Sheets(), c.sheets);
    EXPECT_EQ(stack.sheet(run, 1), c.first);
    EXPECT_EQ(run.LabelAt(1, c.row, c.column), stack.list.front());
    EXPECT_TRUE(run.Skipped(1, c.row, c.column - 1) || c.start == 1);
    EXPECT_FALSE(run.Skipped(1, c.row, c.column));
    EXPECT_FALSE(run.Skipped(2, 1, 1));  // later sheets are whole
  }
  CPrintRun run(*format, stack.list);
  run.SetStart(24);
  EXPECT_EQ(stack.sheet(run, 2), "AA" + std::string(22, '.'));
  // Places outside the sheet are held within it.
  run.SetStart(0);
  EXPECT_EQ(run.Start(), 1);
  run.SetStart(25);
  EXPECT_EQ(run.Start(), 24);
  // Nothing to print stays nothing, wherever it would begin.
  Stack none({{'A', 0, false}});
  CPrintRun empty(*format, none.list);
  empty.SetStart(5);
  EXPECT_EQ(empty.Sheets(), 0);
}

class PrintRunDocTest : public DocFixture {};

TEST_F(PrintRunDocTest, AStackWithoutSheetPlacesIsRefusedWithAMessage) {
  doc->OnNewDocument();
  doc->Bind(nullptr, doc->Layout());
  EXPECT_FALSE(CPrintRun::Prepare(*doc));
  doc->Bind(app->m_pFormate.front(), doc->Layout());
  doc->PapierFormat()->m_nLabelsX = 0;
  EXPECT_FALSE(CPrintRun::Prepare(*doc));
  EXPECT_EQ(messages.texts(),
            QStringList(
                {QStringLiteral("Der Stapel hat kein Papierformat und kann nicht gedruckt werden."),
                 QStringLiteral("Das Papierformat \"Zweckform 3474\" hat keine Etikettenplätze;\nder Stapel "
                                "kann nicht gedruckt werden.")}));
}

TEST_F(PrintRunDocTest, TheLabelShownPrintsWhatIsBeingTyped) {
  Typing typing(*doc);
  doc->OnNewDocument();
  typing.field = doc->CurrentLabel()->m_Texte[0];
  typing.text = "Kiwi";
  const std::optional<CPrintRun> run = CPrintRun::Prepare(*doc);
  ASSERT_TRUE(run);
  ASSERT_EQ(run->Druckliste().size(), 1u);
  EXPECT_EQ(run->Druckliste()[0].m_pLabel->m_Texte[0]->m_strText, "Kiwi");
}
