/*
 * Reads and writes the per-user cookie file and works out which cookies an address gets. Parse and
 * Serialise turn the file's tab-separated lines into Cookie records and back. ParseUrl and
 * ParseExpires turn a script's address and expiry text into a host, a path and seconds since 1970.
 * Set reads the whole file, drops the old copy of the cookie and every expired one, and rewrites
 * the file whole; cookies without an expiry go to m_session instead. Get merges the file's cookies
 * with m_session and keeps those whose domain, path, expiry and secure flag fit the address.
 */
#include "CookieJar.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "AsciiCase.h"
#include "RegularFile.h"
#include "SafeWrite.h"

namespace autorun {

namespace {

// Only blanks and tabs count as white space, the separators used inside cookie data and dates.
std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Empty parts are kept and the result always has at least one element: "a;;b" gives "a", "", "b",
// and "" gives one empty part.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii::lower(c);
  return out;
}

// A tab or line break inside a field would make other lines of the file.
bool fitsAField(std::string_view text) { return text.find_first_of("\t\r\n") == std::string_view::npos; }

// Only the whole text counts as a number: "12x" and "" fail, and so does a leading '+', which
// from_chars does not accept.
bool parseNumber(std::string_view text, std::int64_t& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Months are counted from March so that a leap day falls at the end of the year; 1970-01-01
  // becomes y=1969, era=4, yoe=369, doy=306, doe=135080, and 4*146097+135080-719468 gives 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool domainMatches(const CCookieJar::Cookie& cookie, const std::string& host) {
  if (host == cookie.domain) return true;
  return cookie.includeSubdomains && host.size() > cookie.domain.size() &&
         host.compare(host.size() - cookie.domain.size(), cookie.domain.size(), cookie.domain) == 0 &&
         host[host.size() - cookie.domain.size() - 1] == '.';
}

// cookiePath is never empty here: Parse skips empty path fields, Set takes only paths that start
// with '/', and the default is "/". So "/docs" matches "/docs" and "/docs/a" but not "/docsx".
bool pathMatches(const std::string& cookiePath, const std::string& path) {
  if (path.compare(0, cookiePath.size(), cookiePath) != 0) return false;
  return path.size() == cookiePath.size() || cookiePath.back() == '/' || path[cookiePath.size()] == '/';
}

// The identity of a cookie; a new cookie with the same domain, path and name replaces the old one.
bool sameCookie(const CCookieJar::Cookie& a, const CCookieJar::Cookie& b) {
  return a.domain == b.domain && a.path == b.path && a.name == b.name;
}

}  // namespace

bool CCookieJar::ParseUrl(std::string_view url, Address& out) {
  Address address;
  const size_t colon = url.find("://");
  if (colon == std::string_view::npos) return false;
  const std::string scheme = lower(url.substr(0, colon));
  if (scheme != "http" && scheme != "https") return false;
  address.secure = scheme == "https";
  std::string_view rest = url.substr(colon + 3);
  const size_t pathStart = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, pathStart);
  // The user part ends at the last '@' of the authority, and the port is dropped, because cookies
  // are kept per host.
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (const size_t port = authority.find(':'); port != std::string_view::npos) authority = authority.substr(0, port);
  if (authority.empty() || !fitsAField(authority)) return false;
  address.host = lower(authority);
  if (pathStart != std::string_view::npos && rest[pathStart] == '/') {
    std::string_view path = rest.substr(pathStart);
    path = path.substr(0, path.find_first_of("?#"));
    address.path = std::string(path);
  }
  out = std::move(address);
  return true;
}

// "Wed, 01-Jan-2031 10:00:00 GMT" drops the weekday up to the comma, turns dashes into blanks and
// gives the words "01", "Jan", "2031", "10:00:00" and "GMT". Text after the fourth word is
// ignored, so the zone is read as GMT.
bool CCookieJar::ParseExpires(std::string_view text, std::int64_t& out) {
  text = trim(text);
  if (const size_t comma = text.find(','); comma != std::string_view::npos) text.remove_prefix(comma + 1);
  std::string date(trim(text));
  std::replace(date.begin(), date.end(), '-', ' ');
  std::vector<std::string_view> words;
  for (std::string_view word : split(date, ' ')) {
    if (!word.empty()) words.push_back(word);
  }
  if (words.size() < 4) return false;
  static const char* const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
  // Only the first three letters are compared, so "January" is read as "jan" as well.
  const std::string monthName = lower(words[1]).substr(0, 3);
  const auto month = std::find_if(std::begin(kMonths), std::end(kMonths),
                                  [&](const char* m) { return monthName == m; });
  std::int64_t day = 0, year = 0;
  if (month == std::end(kMonths) || !parseNumber(words[0], day) || !parseNumber(words[2], year)) return false;
  const std::vector<std::string_view> time = split(words[3], ':');
  std::int64_t h = 0, m = 0, s = 0;
  if (time.size() != 3 || !parseNumber(time[0], h) || !parseNumber(time[1], m) || !parseNumber(time[2], s))
    return false;
  // A second of 60 is allowed for a leap second; years before 1970 are refused, so the result is
  // never negative.
  if (day < 1 || day > 31 || year < 1970 || year > 9999 || h > 23 || m > 59 || s > 60 || h < 0 || m < 0 || s < 0)
    return false;
  const auto monthNumber = static_cast<unsigned>(month - std::begin(kMonths) + 1);
  out = daysFromCivil(year, monthNumber, static_cast<unsigned>(day)) * 86400 + h * 3600 + m * 60 + s;
  return true;
}

// The header line and comments start with '#' and are skipped. Lines prefixed "#HttpOnly_" are
// read as cookies. A line needs exactly seven fields, a domain, a path and a numeric expiry.
std::vector<CCookieJar::Cookie> CCookieJar::Parse(std::string_view text) {
  std::vector<Cookie> cookies;
  for (std::string_view line : split(text, '\n')) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Browsers mark cookies hidden from page scripts this way; they are cookies all the same.
    constexpr std::string_view kHttpOnly = "#HttpOnly_";
    if (line.substr(0, kHttpOnly.size()) == kHttpOnly) line.remove_prefix(kHttpOnly.size());
    else if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string_view> fields = split(line, '\t');
    if (fields.size() != 7 || fields[0].empty() || fields[2].empty()) continue;
    Cookie cookie;
    cookie.includeSubdomains = fields[1] == "TRUE";
    // The subdomain flag comes from the second field alone; a leading dot in the domain is only
    // dropped.
    cookie.domain = lower(fields[0].front() == '.' ? fields[0].substr(1) : fields[0]);
    cookie.path = std::string(fields[2]);
    cookie.secure = fields[3] == "TRUE";
    if (!parseNumber(fields[4], cookie.expires) || cookie.domain.empty()) continue;
    cookie.name = std::string(fields[5]);
    cookie.value = std::string(fields[6]);
    cookies.push_back(std::move(cookie));
  }
  return cookies;
}

// Writes the leading dot for subdomain cookies, as other readers expect. The header begins with
// '#', so Parse skips it when the text is read back.
std::string CCookieJar::Serialise(const std::vector<Cookie>& cookies) {
  std::string text = "# Netscape HTTP Cookie File\n";
  for (const Cookie& c : cookies) {
    text += (c.includeSubdomains ? "." : "") + c.domain + '\t' + (c.includeSubdomains ? "TRUE" : "FALSE") + '\t' +
            c.path + '\t' + (c.secure ? "TRUE" : "FALSE") + '\t' + std::to_string(c.expires) + '\t' + c.name +
            '\t' + c.value + '\n';
  }
  return text;
}

bool CCookieJar::Load(std::vector<Cookie>& cookies) const {
  std::error_code error;
  // A missing file is an empty jar: cookies is left as passed in and the result is true. Only an
  // error while checking for the file gives false.
  if (!std::filesystem::exists(m_strPath, error)) return !error;
  std::string text;
  if (!regularfile::readAll(m_strPath, kMaxFileSize, text)) return false;
  cookies = Parse(text);
  return true;
}

// For data "id=42; path=/app; secure" with an empty name, the cookie is "id" with value "42", path
// "/app" and the secure flag, host-only for the address's host.
bool CCookieJar::Set(const std::string& url, const std::string& name, const std::string& data, std::time_t now) {
  Address address;
  if (!ParseUrl(url, address)) return false;
  Cookie cookie;
  cookie.domain = address.host;
  cookie.secure = false;
  const std::vector<std::string_view> parts = split(data, ';');
  // split always yields at least one part, so front() exists even for empty data.
  std::string_view value = trim(parts.front());
  if (name.empty()) {
    const size_t equals = value.find('=');
    if (equals == std::string_view::npos) return false;
    cookie.name = std::string(trim(value.substr(0, equals)));
    value = trim(value.substr(equals + 1));
  } else {
    cookie.name = name;
  }
  cookie.value = std::string(value);
  bool expired = false;
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string_view part = trim(parts[i]);
    const size_t equals = part.find('=');
    const std::string attribute = lower(trim(part.substr(0, equals)));
    const std::string_view argument = equals == std::string_view::npos ? "" : trim(part.substr(equals + 1));
    if (attribute == "expires") {
      // Of several clauses the last one counts, as in a header.
      if (ParseExpires(argument, cookie.expires)) expired = cookie.expires <= now;
    } else if (attribute == "path" && !argument.empty() && argument.front() == '/') {
      cookie.path = std::string(argument);
    } else if (attribute == "domain" && !argument.empty()) {
      const std::string domain = lower(argument.front() == '.' ? argument.substr(1) : argument);
      cookie.domain = domain;
      cookie.includeSubdomains = true;
      if (domain.empty() || !domainMatches(cookie, address.host)) return false;  // not the address's to set
    } else if (attribute == "secure") {
      cookie.secure = true;
    }
  }
  // A tab or line break would split the line when written, and a name starting with '#' would be
  // read back as a comment.
  if (cookie.name.empty() || !fitsAField(cookie.name) || !fitsAField(cookie.value) || !fitsAField(cookie.path) ||
      cookie.name.front() == '#')
    return false;

  // The session copy is dropped first, so a cookie that gets an expiry no longer lives in memory
  // as well.
  m_session.erase(std::remove_if(m_session.begin(), m_session.end(),
                                 [&](const Cookie& c) { return sameCookie(c, cookie); }),
                  m_session.end());
  std::vector<Cookie> stored;
  if (!Load(stored)) return false;
  const size_t before = stored.size();
  // Expired cookies of every address are pruned here, so each write also cleans the file.
  stored.erase(std::remove_if(stored.begin(), stored.end(),
                              [&](const Cookie& c) { return sameCookie(c, cookie) || (c.expires != 0 && c.expires <= now); }),
               stored.end());
  if (cookie.expires == 0) {
    m_session.push_back(cookie);
    // A session cookie is not written; the file is rewritten only when an old stored copy or an
    // expired cookie was removed.
    if (stored.size() == before) return true;
  } else if (!expired) {
    stored.push_back(cookie);
  }
  // An expired cookie is not added back, so this write deletes it. Mode 0600 keeps the file
  // readable by its owner only.
  return safewrite::WriteFileSafely(m_strPath, Serialise(stored), nullptr, 0600);
}

std::string CCookieJar::Get(const std::string& url, std::time_t now) const {
  Address address;
  if (!ParseUrl(url, address)) return {};
  std::vector<Cookie> cookies;
  // An unreadable file counts as no stored cookies; the session cookies are still sent.
  if (!Load(cookies)) cookies.clear();
  cookies.insert(cookies.end(), m_session.begin(), m_session.end());
  std::vector<const Cookie*> matching;
  for (const Cookie& c : cookies) {
    if ((c.expires == 0 || c.expires > now) && domainMatches(c, address.host) && pathMatches(c.path, address.path) &&
        (!c.secure || address.secure))
      matching.push_back(&c);
  }
  // Longest path first; stable, so cookies with paths of the same length keep their order: the
  // file's first, then the session's.
  std::stable_sort(matching.begin(), matching.end(),
                   [](const Cookie* a, const Cookie* b) { return a->path.size() > b->path.size(); });
  std::string text;
  for (const Cookie* c : matching) {
    if (!text.empty()) text += "; ";
    text += c->name + "=" + c->value;
  }
  return text;
}

}  // namespace autorun
