#pragma once
// "SetCookie" and "GetCookie": cookies of an address, shared with the user's
// other programs through the per-user cookie file.

#include <ctime>
#include <string>

#include "Script.h"

namespace autorun {

// Stores "data" (or the value of the variable "dataVar") as the cookie
// "Cookie" (or the name held by the string variable "CookieVar") of "URL",
// expiring after "days". Empty data sends nothing.
class CSetCookie : public CScriptItem {
 public:
  bool Load(CDataFile& data) override;
  int Execute(CScriptContext& context) override;

  // "; expires = Wed, 01-Jan-2031 10:00:00 GMT": now plus the days, to the
  // minute, with English names whatever the user's language.
  static std::string ExpiryClause(std::time_t now, int days);

 private:
  std::string m_strUrl;
  std::string m_strCookie;
  std::string m_strCookieVar;
  std::string m_strData;
  std::string m_strDataVar;
  int m_nDays = 0;
};

// Reads the cookie "CookieName" (or the name held by "CookieVar") of "URL"
// into the variable "DataVar": its value as a string, the integer 0 when the
// address has no cookie of that name, or all cookies of the address as one
// text when no name is given.
class CGetCookie : public CScriptItem {
 public:
  bool Load(CDataFile& data) override;
  int Execute(CScriptContext& context) override;

  // The value of the cookie named exactly so in a "name=value; ..." text;
  // false when there is none.
  static bool FindCookie(const std::string& cookies, const std::string& name, std::string& value);

 private:
  std::string m_strUrl;
  std::string m_strCookieName;
  std::string m_strCookieVar;
  std::string m_strDataVar;
};

}  // namespace autorun
