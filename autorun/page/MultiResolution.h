#pragma once
// Fits a project made for one screen size to the screen at hand: sections
// that ask for it ("resize", "reposition") have their sizes, positions and
// font sizes scaled by the ratio of the screen to the design size ("xres",
// "yres" of "Main"). It works on the private copy of a data file that every
// load makes, so the archive keeps the values as written.

namespace autorun {

class CDataFile;

class CMultiResolution {
 public:
  virtual ~CMultiResolution() = default;

  // Scales the data file for a screen of that size. False, and nothing
  // changed, when "xres" or "yres" is missing (or not above 0).
  bool Apply(CDataFile& data, int screenWidth, int screenHeight);

  // A number scaled by mode (0 to 6) and factor, with mean the mean factor;
  // rounded up from a fraction of 0.41.
  static int Scale(int value, int mode, double factor, double mean);

  double XFactor() const { return m_fXFactor; }

 private:
  double m_fXFactor = 1;
  double m_fYFactor = 1;
  double m_fMeanFactor = 1;
};

}  // namespace autorun
