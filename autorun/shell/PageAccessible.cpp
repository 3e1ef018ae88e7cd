/*
 * Exposes the main window to Qt's accessibility. Install registers a factory that wraps each
 * CMainWnd in a CPageAccessible, whose children are the window's CElementAccessible objects, taken
 * in order from AccessibleElements so that child and indexOfChild agree. Each CElementAccessible
 * answers from its element at the moment it is asked: its name from the element's text, its place
 * mapped to the screen, its role, state and press action from whether it holds scripts, and the
 * press itself through the window's Click.
 */
#include "PageAccessible.h"

#include "Browser.h"
#include "Cp1252.h"
#include "ImageElement.h"
#include "ImageList.h"
#include "MainWnd.h"
#include "PaintContext.h"
#include "ProjectPath.h"
#include "TextElement.h"

namespace autorun {

namespace {

// Element texts, names and ids are held as Windows-1252 bytes, and they reach Qt through UTF-16.
QString fromBytes(const std::string& text) { return QString::fromStdU16String(cp1252::toUtf16(text)); }

// Qt asks this factory for each object that needs an interface; returning null for anything but
// the main window leaves those objects to Qt's other factories.
QAccessibleInterface* factory(const QString&, QObject* object) {
  auto* window = qobject_cast<CMainWnd*>(object);
  return window ? new CPageAccessible(window) : nullptr;
}

}  // namespace

CPageAccessible::CPageAccessible(CMainWnd* window) : QAccessibleWidget(window, QAccessible::Window) {}

void CPageAccessible::Install() { QAccessible::installFactory(factory); }

// The constructor takes only a CMainWnd, so the widget can be cast back to one.
CMainWnd* CPageAccessible::Window() const { return static_cast<CMainWnd*>(widget()); }

int CPageAccessible::childCount() const { return static_cast<int>(Window()->AccessibleElements().size()); }

// A negative or too large index gives null rather than reading outside the list.
QAccessibleInterface* CPageAccessible::child(int index) const {
  const auto& elements = Window()->AccessibleElements();
  return index >= 0 && static_cast<size_t>(index) < elements.size() ? elements[static_cast<size_t>(index)] : nullptr;
}

int CPageAccessible::indexOfChild(const QAccessibleInterface* child) const {
  const auto& elements = Window()->AccessibleElements();
  for (size_t i = 0; i < elements.size(); ++i) {
    if (elements[i] == child) return static_cast<int>(i);
  }
  return -1;
}

// Qt passes screen coordinates, but the page's hit test works in window coordinates. A point on no
// element, or on an element that has no wrapper, gives null.
QAccessibleInterface* CPageAccessible::childAt(int x, int y) const {
  const QPoint at = Window()->mapFromGlobal(QPoint(x, y));
  const CElement* hit = Window()->Document().ElementAt({at.x(), at.y()});
  for (CElementAccessible* element : Window()->AccessibleElements()) {
    if (element->Element() == hit) return element;
  }
  return nullptr;
}

QWindow* CElementAccessible::window() const { return m_pWindow->windowHandle(); }

QAccessibleInterface* CElementAccessible::parent() const { return QAccessible::queryAccessibleInterface(m_pWindow); }

// Only the Name text is given. Line breaks in a text element become blanks so it is read as one
// line. After the text come the button text, the "name" key and the id. Last comes the picture's
// file name without folder or extension: "pics/Start.bmp" gives "Start".
QString CElementAccessible::text(QAccessible::Text type) const {
  if (type != QAccessible::Name) return {};
  if (const auto* text = dynamic_cast<const CTextElement*>(m_pElement)) {
    QString shown = fromBytes(text->Text());
    return shown.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  }
  if (const auto* image = dynamic_cast<const CImageElement*>(m_pElement); image && !image->ButtonText().empty())
    return fromBytes(image->ButtonText());
  if (!m_pElement->m_strName.empty()) return fromBytes(m_pElement->m_strName);
  if (!m_pElement->m_strId.empty()) return fromBytes(m_pElement->m_strId);
  std::string source;
  if (const auto* image = dynamic_cast<const CImageElement*>(m_pElement)) source = image->Source();
  if (const auto* list = dynamic_cast<const CImageList*>(m_pElement)) source = list->Source();
  return fromBytes(projectpath::changeExtension(projectpath::fileName(source), ""));
}

// The element's rectangle is in window coordinates. Only its top-left corner moves to the screen;
// its size stays the same.
QRect CElementAccessible::rect() const {
  CRect rect;
  m_pElement->GetRect(rect);
  const QRect local = toQRect(rect);
  return QRect(m_pWindow->mapToGlobal(local.topLeft()), local.size());
}

// An element without scripts does nothing when clicked, so it is shown as text or a picture rather
// than a button.
bool CElementAccessible::Pressable() const {
  const auto* scriptable = dynamic_cast<const CScriptableObject*>(m_pElement);
  return scriptable && !scriptable->Scripts().empty();
}

QAccessible::Role CElementAccessible::role() const {
  if (Pressable()) return QAccessible::Button;
  return dynamic_cast<const CTextElement*>(m_pElement) ? QAccessible::StaticText : QAccessible::Graphic;
}

// invisible follows the whole window, not the element, and focused is set only for the element
// that Tab moved to.
QAccessible::State CElementAccessible::state() const {
  QAccessible::State state;
  state.invisible = !m_pWindow->isVisible();
  state.focusable = Pressable();
  state.focused = Pressable() && m_pWindow->KeyboardFocus() == m_pElement;
  return state;
}

// Only pressable elements offer the action interface, so tools find no press action on labels and
// pictures.
void* CElementAccessible::interface_cast(QAccessible::InterfaceType type) {
  return type == QAccessible::ActionInterface && Pressable() ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList CElementAccessible::actionNames() const {
  return Pressable() ? QStringList{pressAction()} : QStringList{};
}

// Any other action name, or an element without scripts, does nothing.
void CElementAccessible::doAction(const QString& name) {
  if (name == pressAction() && Pressable()) m_pWindow->Click(m_pElement);
}

}  // namespace autorun
