#pragma once
// The window as assistive tools see it: the page's elements are its
// children, elements with scripts as buttons that can be pressed, texts as
// labels and pictures as images, each named by its visible text, its "name"
// key, its id or its picture's file name.

#include <QAccessibleWidget>

namespace autorun {

class CElement;
class CMainWnd;

class CPageAccessible : public QAccessibleWidget {
 public:
  explicit CPageAccessible(CMainWnd* window);

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;

  // Makes the window's children known to Qt's accessibility.
  static void Install();

 private:
  CMainWnd* Window() const;
};

class CElementAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  CElementAccessible(CMainWnd* window, CElement* element) : m_pWindow(window), m_pElement(element) {}

  bool isValid() const override { return true; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text type) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  QStringList actionNames() const override;
  void doAction(const QString& name) override;
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  const CElement* Element() const { return m_pElement; }

 private:
  bool Pressable() const;

  CMainWnd* const m_pWindow;
  CElement* const m_pElement;
};

}  // namespace autorun
