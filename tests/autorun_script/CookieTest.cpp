/*
 * Tests the cookie jar and the SetCookie and GetCookie actions. ExpiryClause turns a time and a
 * day count into an expires clause that ParseExpires must read back. CCookieJar keeps cookies in a
 * text file that Set rewrites and Get reads, matching host, path, secure flag and expiry against a
 * fixed now; bad input must be refused without touching the file. The action tests run through
 * ActionTest, where SetCookie becomes a logged line and GetCookie reads the jar file the fixture
 * names.
 */
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "ActionFixture.h"
#include "CookieActions.h"
#include "CookieJar.h"

using namespace autorun;

namespace {

using V = CVariant;
using Lines = std::vector<std::string>;

constexpr std::time_t kNow = 1'800'000'000;  // Fri, 15 Jan 2027 08:00:00 UTC

TEST(CookieExpiry, ClauseNamesDayAndMonthInEnglishToTheMinute) {
  const struct {
    std::time_t now;
    int days;
    const char* clause;
  } cases[] = {
      {kNow, 0, " expires = Fri, 15-Jan-2027 08:00:00 GMT"},
      {kNow + 59, 1, " expires = Sat, 16-Jan-2027 08:00:00 GMT"},
      {kNow, 365, " expires = Sat, 15-Jan-2028 08:00:00 GMT"},
      {kNow, -30, " expires = Wed, 16-Dec-2026 08:00:00 GMT"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CSetCookie::ExpiryClause(c.now, c.days), c.clause) << c.days;
    std::int64_t parsed = 0;
    // substr(11) drops the 11 characters of " expires = ", leaving the date for ParseExpires.
    ASSERT_TRUE(CCookieJar::ParseExpires(std::string(c.clause).substr(11), parsed)) << c.clause;
    // The clause keeps whole minutes: in the second row now + 59 + 86400 becomes now + 86400,
    // since now itself is a multiple of 60.
    EXPECT_EQ(parsed, (c.now + c.days * 86400) / 60 * 60);
  }
}

TEST(CookieExpiry, DatesThatAreNoDates) {
  std::int64_t t = 0;
  // Refused in turn: empty text, an unknown month, day 32, a year before the epoch, a time without
  // seconds, and text with no weekday or time.
  for (const char* text : {"", "Fri, 15-Foo-2027 08:00:00 GMT", "Fri, 32-Jan-2027 08:00:00 GMT",
                           "Fri, 15-Jan-1969 08:00:00 GMT", "Fri, 15-Jan-2027 8:00 GMT", "15 Jan"})
    EXPECT_FALSE(CCookieJar::ParseExpires(text, t)) << text;
}

class CookieJarTest : public ::testing::Test {
 protected:
  std::string path() const { return folder.file("cookies.txt"); }
  TempDir folder;
};

TEST_F(CookieJarTest, CookiesGoToTheAddressesTheyWereSetFor) {
  CCookieJar jar(path());
  ASSERT_TRUE(jar.Set("http://www.example.com/shop/cart", "user", "anna; expires = Sat, 16-Jan-2027 08:00:00 GMT", kNow));
  ASSERT_TRUE(jar.Set("http://www.example.com/", "", "lang=de; path=/shop; expires = Sat, 16-Jan-2027 08:00:00 GMT", kNow));
  ASSERT_TRUE(jar.Set("http://example.com/", "site", "1; domain=.example.com; expires = Sat, 16-Jan-2027 08:00:00 GMT", kNow));
  // Host-only cookies go to www in any letter case and also on port 8080; the domain cookie goes
  // to every host under the domain and to none outside it. Two days on, all have passed their
  // expiry.
  EXPECT_EQ(jar.Get("http://www.example.com/shop/x", kNow), "lang=de; user=anna; site=1");
  EXPECT_EQ(jar.Get("http://WWW.example.com:8080/", kNow), "user=anna; site=1");
  EXPECT_EQ(jar.Get("http://other.example.com/shopping", kNow), "site=1");
  EXPECT_EQ(jar.Get("http://example.org/", kNow), "");
  EXPECT_EQ(jar.Get("http://www.example.com/", kNow + 2 * 86400), "");  // all expired
  // Another program reads them from the file.
  EXPECT_EQ(CCookieJar(path()).Get("http://www.example.com/", kNow), "user=anna; site=1");
}

TEST_F(CookieJarTest, TheFileIsInTheNetscapeFormatAndForTheUserAlone) {
  CCookieJar jar(path());
  ASSERT_TRUE(jar.Set("https://example.com/", "id", "7; expires = Sat, 16-Jan-2027 08:00:00 GMT; secure", kNow));
  // Each line holds domain, subdomain flag, path, secure flag, expiry in seconds, name and value;
  // 1800086400 is kNow plus 86400. The mode 0600 leaves the file to its owner, and Parse with
  // Serialise must give it back byte for byte.
  EXPECT_EQ(readFile(path()), "# Netscape HTTP Cookie File\nexample.com\tFALSE\t/\tTRUE\t1800086400\tid\t7\n");
  struct stat info {};
  ASSERT_EQ(stat(path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(jar.Get("http://example.com/", kNow), "");  // secure cookies only over https
  EXPECT_EQ(CCookieJar::Serialise(CCookieJar::Parse(readFile(path()))), readFile(path()));
}

TEST_F(CookieJarTest, ReplacingDeletingAndSessionCookies) {
  CCookieJar jar(path());
  ASSERT_TRUE(jar.Set("http://example.com/", "a", "1; expires = Sat, 16-Jan-2027 08:00:00 GMT", kNow));
  // A second Set of the same name replaces the value rather than adding a cookie.
  ASSERT_TRUE(jar.Set("http://example.com/", "a", "2; expires = Sat, 16-Jan-2027 08:00:00 GMT", kNow));
  // Data without an expires clause makes a session cookie, which the jar keeps but a new jar
  // reading the file does not see; a later expiry before now deletes a.
  ASSERT_TRUE(jar.Set("http://example.com/", "s", "session", kNow));
  EXPECT_EQ(jar.Get("http://example.com/", kNow), "a=2; s=session");
  EXPECT_EQ(CCookieJar(path()).Get("http://example.com/", kNow), "a=2");  // the session ends with the program
  ASSERT_TRUE(jar.Set("http://example.com/", "a", "x; expires = Thu, 01-Jan-2015 00:00:00 GMT", kNow));
  EXPECT_EQ(jar.Get("http://example.com/", kNow), "s=session");
}

TEST_F(CookieJarTest, WhatMakesNoCookieChangesNothing) {
  CCookieJar jar(path());
  ASSERT_TRUE(jar.Set("http://example.com/", "a", "1; expires = Sat, 16-Jan-2027 08:00:00 GMT", kNow));
  const std::string before = readFile(path());
  // Refused in turn: no scheme, a scheme other than http, no host, an empty name with no "=" in
  // the data, a tab in the name, a newline in the data, and a domain the host does not belong to.
  const struct {
    const char* url;
    const char* name;
    const char* data;
  } cases[] = {
      {"example.com", "b", "1"},
      {"ftp://example.com/", "b", "1"},
      {"http:///", "b", "1"},
      {"http://example.com/", "", "no equals sign"},
      {"http://example.com/", "b\tc", "1"},
      {"http://example.com/", "b", "1\nexample.com\tFALSE\t/\tFALSE\t0\tinjected\tx"},
      {"http://example.com/", "b", "1; domain=other.org"},
  };
  for (const auto& c : cases) EXPECT_FALSE(jar.Set(c.url, c.name, c.data, kNow)) << c.url << " " << c.data;
  EXPECT_EQ(readFile(path()), before);
}

TEST_F(CookieJarTest, AFileThatCannotBeReadIsNeverReplaced) {
  // One byte over kMaxFileSize: the jar does not read the file, so Set refuses to write over it
  // and Get finds nothing.
  const std::string big(CCookieJar::kMaxFileSize + 1, '#');
  std::ofstream(path()) << big;
  CCookieJar jar(path());
  EXPECT_FALSE(jar.Set("http://example.com/", "a", "1; expires = Sat, 16-Jan-2027 08:00:00 GMT", kNow));
  EXPECT_EQ(readFile(path()).size(), big.size());
  EXPECT_EQ(jar.Get("http://example.com/", kNow), "");
}

TEST(CookieFile, ParseSkipsWhatIsNoCookie) {
  // A "#HttpOnly_" line is read as a cookie, with the prefix and the domain's leading dot removed
  // and subdomains on; the "\r" is dropped from its value. Lines with a non-numeric expiry, too
  // few fields or no domain are skipped; an empty value is kept.
  const auto cookies = CCookieJar::Parse(
      "# Netscape HTTP Cookie File\n"
      "#HttpOnly_.example.com\tTRUE\t/\tFALSE\t2000000000\tsid\tabc\r\n"
      "example.com\tFALSE\t/\tFALSE\tnot a number\tx\ty\n"
      "too\tfew\tfields\n"
      "\tFALSE\t/\tFALSE\t0\tnodomain\tz\n"
      "example.com\tFALSE\t/p\tFALSE\t0\tempty\t\n");
  ASSERT_EQ(cookies.size(), 2u);
  EXPECT_EQ(cookies[0].domain, "example.com");
  EXPECT_TRUE(cookies[0].includeSubdomains);
  EXPECT_EQ(cookies[0].value, "abc");
  EXPECT_EQ(cookies[1].name, "empty");
  EXPECT_EQ(cookies[1].value, "");
}

// The clause is kept with the item's data: the second run sends two, and
// the cookie file takes the later expiry.
TEST_F(ActionTest, SetCookieSendsOneExpiryClauseThenTwo) {
  loadPage(scriptText(1, "Run", {"SetCookie;URL = http://example.com/;Cookie = user;data = anna;days = 30"}), 1);
  for (size_t clauses = 1; clauses <= 2; ++clauses) {
    log.clear();
    page->FireEvent("Run");
    ASSERT_EQ(log.size(), 1u);
    // rfind from position 0 matches only at the start, so this checks the line begins with the
    // prefix.
    EXPECT_EQ(log[0].rfind("set cookie \"http://example.com/\" \"user\" \"anna; expires = ", 0), 0u) << log[0];
    size_t found = 0;
    for (size_t at = log[0].find("; expires = "); at != std::string::npos; at = log[0].find("; expires = ", at + 1))
      ++found;
    EXPECT_EQ(found, clauses) << log[0];
  }
  const std::string file = folder.file("jar.txt");
  ASSERT_TRUE(CCookieJar(file).Set("http://example.com/", "user",
                                   "anna; expires = Sat, 16-Jan-2036 08:00:00 GMT; expires = Sat, 17-Jan-2037 08:00:00 GMT",
                                   kNow));
  const auto cookies = CCookieJar::Parse(readFile(file));
  ASSERT_EQ(cookies.size(), 1u);
  EXPECT_EQ(cookies[0].value, "anna");
  EXPECT_EQ(cookies[0].expires, 2115792000);  // the second clause
}

TEST_F(ActionTest, SetCookieTakesNameAndDataFromVariables) {
  setVariable("name", V::string("score"));
  setVariable("value", V::i4(12));
  setVariable("number", V::i4(5));
  const auto sent = [&](const std::string& keys) {
    const Lines lines = effects({"SetCookie;URL = http://example.com/;Cookie = c;data = d;" + keys});
    // The line is cut before " expires", or "<nothing>" when no line was logged; empty data logs
    // none.
    return lines.empty() ? std::string("<nothing>") : lines[0].substr(0, lines[0].find(" expires"));
  };
  // Both variables replace the item's values; the number 12 is sent as text.
  EXPECT_EQ(sent("CookieVar = name;dataVar = value"), "set cookie \"http://example.com/\" \"score\" \"12;");
  // A name variable that is no string and a missing data variable leave the item's own name and
  // data.
  EXPECT_EQ(sent("CookieVar = number;dataVar = missing"), "set cookie \"http://example.com/\" \"c\" \"d;");
  EXPECT_EQ(effects({"SetCookie;URL = http://example.com/;Cookie = c;data = "}), Lines{});
}

TEST_F(ActionTest, GetCookieFindsTheNameExactlyAndTakesTheVariablesType) {
  CCookieJar(folder.file("cookies.txt"))
      .Set("http://example.com/", "", "userid=77; expires = Sat, 16-Jan-2036 08:00:00 GMT", std::time(nullptr));
  CCookieJar(folder.file("cookies.txt"))
      .Set("http://example.com/", "", "id=3; expires = Sat, 16-Jan-2036 08:00:00 GMT", std::time(nullptr));
  // The found value takes the variable's type: "77" into an i4, "3" into a boolean gives true. A
  // name not found gives 0 or "0", an empty name gives the whole cookie string, and CookieVar
  // replaces CookieName with the variable's text.
  const struct {
    const char* keys;
    V before;
    V after;
  } cases[] = {
      {"CookieName = id", V::string(""), V::string("3")},  // not the tail of "userid"
      {"CookieName = userid", V::i4(0), V::i4(77)},
      {"CookieName = user", V::string("old"), V::string("0")},
      {"CookieName = missing", V::i4(9), V::i4(0)},
      {"CookieName = ", V::string(""), V::string("userid=77; id=3")},
      {"CookieName = id;CookieVar = which", V::string(""), V::string("77")},
      {"CookieName = id", V::boolean(false), V::boolean(true)},
  };
  setVariable("which", V::string("userid"));
  for (const auto& c : cases) {
    setVariable("v", c.before);
    run({std::string("GetCookie;URL = http://example.com/;DataVar = v;") + c.keys});
    EXPECT_EQ(valueOf("v"), c.after) << c.keys;
  }
  EXPECT_EQ(run({"GetCookie;URL = http://example.com/;CookieName = id;DataVar = none", mark("after")}),
            Lines{"after"});
}

}  // namespace
