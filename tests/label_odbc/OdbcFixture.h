#pragma once
// A stack document on the application fixture's model, with the test's data
// sources.

#include "DocFixture.h"
#include "Record.h"
#include "TestDataSources.h"

namespace label {

class OdbcFixture : public DocFixture, public TestDataSources {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    Create();
  }

  // Binds the layout's fields (in layout order; empty = unbound) to "[table]\n[column]" texts.
  void bind(std::initializer_list<const char*> links, const std::string& connect = "ODBC;DSN=TavikTest;") {
    auto field = doc->Layout()->m_Objekte.begin();
    for (const char* link : links) {
      (*field)->m_strDBLink = *link ? connect + "\n" + link : std::string();
      ++field;
    }
  }
};

}  // namespace label
