#pragma once
// A hosted control on the page: a web browser, a media player or any control
// a plug-in makes, in a host window of its own above the painted page. A name
// that nothing makes leaves an empty host: its properties and methods answer
// nothing, and the element is still there for scripts.

#include <memory>
#include <string>

#include <QPointer>
#include <QWidget>

#include "ControlHost.h"


namespace autorun {

class CControlEventSink;

class CActiveXElement : public CControlHost {
 public:
  CActiveXElement();
  ~CActiveXElement() override;

  // Reads "width", "height", "controlName" ("CLSID" instead when present) and
  // "dropTarget", the scripts and common keys, then makes the host and the
  // control. Always true.
  bool Load(CDataFile& data) override;
  void GetRect(CRect& rect) const override;
  bool HitTest(CPoint point) const override;
  // After a property put: the host window takes the element's rectangle.
  void Refresh() override;

  // Properties that are not the element's own go to the control; without a
  // control they answer 3.
  int PutOtherProperty(const std::string& name, const CVariant& value) override;
  int GetOtherProperty(const std::string& name, CVariant& value) override;
  void InvokeMethod(const std::string& name, const std::vector<CVariant>& arguments, CVariant& result) override;

  const std::string& ControlName() const { return m_strControlName; }
  QWidget* Host() const { return m_pHost; }
  // The hosted control, or null for an empty host.
  QWidget* Control() const { return m_pControl; }

 protected:
  std::span<const CProperty> Properties() const override;

 private:
  int m_nWidth = 0;
  int m_nHeight = 0;
  std::string m_strControlName;
  bool m_bDropTarget = false;
  QPointer<QWidget> m_pHost;
  QPointer<QWidget> m_pControl;
  std::unique_ptr<CControlEventSink> m_pSink;
};

}  // namespace autorun
