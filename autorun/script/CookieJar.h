#pragma once
// Cookies of addresses, kept per user in a cookie file in the Netscape
// format that browsers and command-line tools read: one cookie a line,
//
//   domain <TAB> subdomains <TAB> path <TAB> secure <TAB> expiry <TAB> name <TAB> value
//
// with TRUE/FALSE flags and the expiry in seconds since 1970 (UTC). Cookies
// without an expiry live in memory for the run of the program only.

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace autorun {

class CCookieJar {
 public:
  // Larger cookie files are not read (and so never replaced).
  static constexpr std::uint64_t kMaxFileSize = 1 << 20;

  struct Cookie {
    std::string domain;
    bool includeSubdomains = false;
    std::string path = "/";
    bool secure = false;
    std::int64_t expires = 0;  // 0: for this run only
    std::string name;
    std::string value;
  };

  explicit CCookieJar(std::string path) : m_strPath(std::move(path)) {}

  // Stores the cookie that data describes for the address: "value" (or
  // "name=value" with an empty name) and attributes after ';' ("expires",
  // "path", "domain", "secure"). An expiry in the past deletes the cookie.
  // False when the address or data make no cookie, or the file cannot be read
  // or written; the file is then left as it was.
  bool Set(const std::string& url, const std::string& name, const std::string& data, std::time_t now);
  // "name=value; name2=value2" of the cookies the address gets, longest path first.
  std::string Get(const std::string& url, std::time_t now) const;

  // The cookies of a file's text; lines that are not cookies are skipped.
  static std::vector<Cookie> Parse(std::string_view text);
  static std::string Serialise(const std::vector<Cookie>& cookies);

  // Host (lower case) and path of an "http://" or "https://" address.
  struct Address {
    std::string host;
    std::string path = "/";
    bool secure = false;
  };
  static bool ParseUrl(std::string_view url, Address& out);
  // "Tue, 01-Jan-2030 10:00:00 GMT" (dashes or blanks in the date).
  static bool ParseExpires(std::string_view text, std::int64_t& out);

 private:
  // False when the file exists but cannot be read.
  bool Load(std::vector<Cookie>& cookies) const;

  std::string m_strPath;
  std::vector<Cookie> m_session;
};

}  // namespace autorun
