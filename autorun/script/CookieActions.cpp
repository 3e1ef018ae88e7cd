/*
 * SetCookie builds the cookie's data from a constant or a variable, appends an expiry clause and
 * hands it to the system services. GetCookie reads the cookie string for an address and stores
 * either all of it or one named value into a variable. Both items do nothing and report Ok when
 * there are no services.
 */
#include "CookieActions.h"

#include <cstdio>

#include "DataFile.h"
#include "ScriptContext.h"
#include "SystemServices.h"

namespace autorun {

bool CSetCookie::Load(CDataFile& data) {
  data.GetString(m_strSection, "URL", m_strUrl);
  data.GetString(m_strSection, "Cookie", m_strCookie);
  data.GetString(m_strSection, "CookieVar", m_strCookieVar);
  data.GetString(m_strSection, "data", m_strData);
  data.GetString(m_strSection, "dataVar", m_strDataVar);
  data.GetDecimal(m_strSection, "days", m_nDays);
  return CScriptItem::Load(data);
}

// Produces " expires = Www, DD-Mon-YYYY HH:MM:00 GMT" in UTC, days × 86400 seconds from now; the
// seconds are always 00. Zero or negative days give an expiry of now or in the past. If gmtime_r
// fails, the clause is empty.
std::string CSetCookie::ExpiryClause(std::time_t now, int days) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t expiry = now + static_cast<std::time_t>(days) * 86400;
  std::tm utc{};
  if (!gmtime_r(&expiry, &utc)) return {};
  char text[64];
  std::snprintf(text, sizeof text, " expires = %s, %02d-%s-%04d %02d:%02d:00 GMT", kDays[utc.tm_wday], utc.tm_mday,
                kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min);
  return text;
}

int CSetCookie::Execute(CScriptContext& context) {
  CSystemServices* system = context.Services();
  if (!system) return itemresult::Ok;
  CVariableStores& variables = context.Variables();
  // The name variable is used only when it already holds a string; the data variable is converted
  // to text instead.
  std::string name = m_strCookie;
  if (const CVariable* variable = m_strCookieVar.empty() ? nullptr : variables.Lookup(m_strCookieVar);
      variable && variable->m_value.type() == VarType::String)
    name = variable->m_value.text();
  if (const CVariable* variable = m_strDataVar.empty() ? nullptr : variables.Lookup(m_strDataVar)) {
    CVariant text;
    if (variable->m_value.convertedTo(VarType::String, text)) m_strData = text.text();
  }
  // Empty data sets no cookie.
  if (m_strData.empty()) return itemresult::Ok;
  // The clause stays in the item's data, so a later run without a variable
  // sends the earlier clause too; of several, the cookie file keeps the last.
  if (m_strData.back() != ';') m_strData += ';';
  m_strData += ExpiryClause(std::time(nullptr), m_nDays);
  system->SetCookie(m_strUrl, name, m_strData);
  return itemresult::Ok;
}

bool CGetCookie::Load(CDataFile& data) {
  data.GetString(m_strSection, "URL", m_strUrl);
  data.GetString(m_strSection, "CookieName", m_strCookieName);
  data.GetString(m_strSection, "CookieVar", m_strCookieVar);
  data.GetString(m_strSection, "DataVar", m_strDataVar);
  return CScriptItem::Load(data);
}

// Splits the string at ';', skips leading spaces and compares the whole text before '=' with the
// name. With "a=1; b=2" and "b" the value is "2", while "bb=3" does not match "b". Entries without
// '=' in their own part are passed over.
bool CGetCookie::FindCookie(const std::string& cookies, const std::string& name, std::string& value) {
  for (size_t start = 0; start < cookies.size();) {
    size_t end = cookies.find(';', start);
    if (end == std::string::npos) end = cookies.size();
    size_t first = start;
    while (first < end && cookies[first] == ' ') ++first;
    const size_t equals = cookies.find('=', first);
    if (equals < end && cookies.compare(first, equals - first, name) == 0) {
      value = cookies.substr(equals + 1, end - equals - 1);
      return true;
    }
    start = end + 1;
  }
  return false;
}

int CGetCookie::Execute(CScriptContext& context) {
  CSystemServices* system = context.Services();
  if (!system) return itemresult::Ok;
  CVariableStores& variables = context.Variables();
  std::string name = m_strCookieName;
  if (const CVariable* variable = m_strCookieVar.empty() ? nullptr : variables.Lookup(m_strCookieVar)) {
    CVariant text;
    if (variable->m_value.convertedTo(VarType::String, text)) name = text.text();
  }
  // Without a data variable, the cookies are not even read.
  CVariable* target = m_strDataVar.empty() ? nullptr : variables.Lookup(m_strDataVar);
  if (!target) return itemresult::Ok;
  const std::string cookies = system->GetCookies(m_strUrl);
  CVariant result = CVariant::string(cookies);
  // An empty name keeps the whole cookie string. A name that is not found gives the integer 0.
  if (!name.empty()) {
    std::string value;
    result = FindCookie(cookies, name, value) ? CVariant::string(value) : CVariant::i4(0);
  }
  // The result takes the variable's type; if it does not convert, the variable is left unchanged.
  if (result.changeType(target->m_value.type()) == VariantResult::Ok) target->m_value = result;
  return itemresult::Ok;
}

}  // namespace autorun
