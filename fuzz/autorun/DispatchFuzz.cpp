// What a hosted page sends to the program: the arguments of a
// window.external call as they arrive over the web channel (JSON values),
// handed to the external object, and every value converted to a variant and
// back into each type a control member may take.
#include <cstdint>
#include <string>

#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaType>
#include <QVariantList>

#include "ControlDispatch.h"
#include "DataFile.h"
#include "ExternalObject.h"
#include "ScriptContext.h"
#include "ScriptableObject.h"
#include "WindowCommands.h"

using namespace autorun;

namespace {

class NoWindow : public CWindowCommands {
 public:
  void PostClose() override {}
  void PostChangePage(const std::string&) override {}
  void PostNextPage() override {}
  void PostPrevPage() override {}
  void Minimize() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QJsonDocument json = QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  const QVariantList arguments = json.isArray() ? json.array().toVariantList() : QVariantList{json.toVariant()};
  CScriptContext context;
  NoWindow window;
  context.SetWindow(&window);
  CDataFile file = CDataFile::FromText(
      "[Main]\nnumScripts = 1\n[Script_1]\nname = Hello\nnumScriptItems = 1\n"
      "[Script_1_ScriptItem_1]\nname = SetVariable\nvarName = seen\nvalueType = 8\nvalue = yes\n");
  CScriptableObject page;
  page.m_strSection = "Main";
  page.SetContext(&context);
  page.Load(file);
  context.SetPage(&page);
  for (const char* name : {"ExecuteScript", "close", "other"}) CExternalObject::Invoke(&context, QString::fromLatin1(name), arguments);
  const int types[] = {QMetaType::Bool, QMetaType::Short, QMetaType::UShort, QMetaType::UChar, QMetaType::Int,
                       QMetaType::UInt, QMetaType::LongLong, QMetaType::ULongLong, QMetaType::Float, QMetaType::Double,
                       QMetaType::QString, QMetaType::QUrl, QMetaType::QByteArray, QMetaType::QVariant, QMetaType::QRect};
  for (const QVariant& argument : arguments) {
    CVariant value;
    if (!toVariant(argument, value)) continue;
    for (const int type : types) {
      QVariant converted;
      if (fromVariant(value, QMetaType(type), converted)) {
        CVariant back;
        toVariant(converted, back);
      }
    }
  }
  return 0;
}
