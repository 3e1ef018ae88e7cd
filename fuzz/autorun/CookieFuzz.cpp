// The cookie file reader over arbitrary text, and cookies set from arbitrary
// data into it.
#include <cstdint>
#include <string>

#include "CookieJar.h"
#include "FuzzFile.h"

using namespace autorun;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CCookieJar::Serialise(CCookieJar::Parse(text));
  std::int64_t expires = 0;
  CCookieJar::ParseExpires(text, expires);

  FuzzFile file;
  if (!file.write(data, size)) return 0;
  CCookieJar jar(file.path());
  jar.Get("http://example.com/a/b", 1'800'000'000);
  // The text as a cookie's data: its first line names the address.
  const size_t end = text.find('\n');
  CCookieJar scratch("/dev/null/cookies");  // never written: the folder cannot exist
  scratch.Set(text.substr(0, end), "", end == std::string::npos ? text : text.substr(end + 1), 1'800'000'000);
  return 0;
}
