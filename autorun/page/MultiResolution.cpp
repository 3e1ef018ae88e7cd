/*
 * Scales sizes and positions in a data file by the ratio of the screen to the design size. Apply
 * computes the factors, then two passes over all sections rewrite the listed keys of each section
 * that holds a resize or reposition mode, each value going through Scale.
 */
#include "MultiResolution.h"

#include <cmath>
#include <limits>
#include <string>

#include "DataFile.h"

namespace autorun {

// Modes 1 and 2 always scale, 3 and 4 only when the mean is below 1, 5 and 6 only when it is above
// 1; other modes keep the value.
int CMultiResolution::Scale(int value, int mode, double factor, double mean) {
  double result = value;
  switch (mode) {
    case 1: result = value * mean; break;
    case 2: result = value * factor; break;
    case 3: if (mean < 1) result = value * mean; break;
    case 4: if (mean < 1) result = value * factor; break;
    case 5: if (mean > 1) result = value * mean; break;
    case 6: if (mean > 1) result = value * factor; break;
    default: break;
  }
  constexpr double kLimit = std::numeric_limits<int>::max();
  // Results out of int range clamp to plus or minus INT_MAX; NaN fails the test and gives INT_MAX.
  if (!(std::fabs(result) < kLimit)) return result < 0 ? -std::numeric_limits<int>::max() : std::numeric_limits<int>::max();
  const double whole = std::trunc(result);
  // The fraction is rounded up from 0.41: 10.41 gives 11 and 10.4 gives 10; for negatives the
  // fraction is negative, so -10.6 gives -10.
  return static_cast<int>(whole) + (result - whole >= 0.41 ? 1 : 0);
}

bool CMultiResolution::Apply(CDataFile& data, int screenWidth, int screenHeight) {
  int designWidth = 0, designHeight = 0;
  if (!data.GetInt("Main", "xres", designWidth) || !data.GetInt("Main", "yres", designHeight)) return false;
  // A design size of 0 gives no ratio to scale by.
  if (designWidth <= 0 || designHeight <= 0) return false;
  m_fXFactor = static_cast<double>(screenWidth) / designWidth;
  m_fYFactor = static_cast<double>(screenHeight) / designHeight;
  m_fMeanFactor = (m_fXFactor + m_fYFactor) / 2;

  const auto pass = [&](const char* modeKey, std::initializer_list<std::pair<const char*, double>> keys) {
    size_t line = 0;
    std::string section;
    // Each section header is visited once; the next search starts on the line after it.
    for (size_t header = 0; data.FindNextSection(line, header, section); line = header + 1) {
      int mode = 0;
      if (!data.GetDecimal(section, modeKey, mode)) continue;
      for (const auto& [key, factor] : keys) {
        int value = 0;
        // A key is rewritten only when present: width 800 with xres 800 on a screen 1024 wide and
        // mode 2 becomes 1024.
        if (data.GetDecimal(section, key, value)) data.SetInt(section, key, Scale(value, mode, factor, m_fMeanFactor));
      }
    }
  };
  pass("resize", {{"width", m_fXFactor}, {"height", m_fYFactor}, {"fontSize", m_fMeanFactor}});
  pass("reposition", {{"xpos", m_fXFactor}, {"ypos", m_fYFactor}});
  return true;
}

}  // namespace autorun
