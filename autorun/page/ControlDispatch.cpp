/*
 * Bridges script variants and Qt's meta-object system for hosted controls. toVariant and
 * fromVariant convert values in both directions. fromVariant first converts the variant, by the
 * variant's own rules, to the type throughType picks for the Qt type, and only then builds the Qt
 * value. Properties are looked up by case-insensitive name. invokeControlMethod calls the first
 * public, non-signal method of the control's own class that matches both name and argument count.
 * CControlEventSink connects each of the control's own signals to a slot number on itself and
 * answers those numbers in qt_metacall, forwarding each emission to the owner as a named event.
 */
#include "ControlDispatch.h"

#include <array>
#include <limits>

#include <QMetaProperty>
#include <QUrl>
#include <QWidget>

#include "AsciiCase.h"
#include "ControlHost.h"
#include "Cp1252.h"

namespace autorun {

namespace {

// Script strings are CP1252 bytes and Qt strings are UTF-16, so every text crossing converts.
QString fromBytes(const std::string& text) { return QString::fromStdU16String(cp1252::toUtf16(text)); }
std::string toBytes(const QString& text) { return cp1252::fromUtf16(text.toStdU16String()); }

// QObject's and QWidget's own members (deleteLater, close, show...) are not
// the control's: scripts reach what the control class declares.
int firstOwnMethod(const QObject& control) {
  // Method indices below this belong to QObject or QWidget and are skipped by the callers.
  return control.isWidgetType() ? QWidget::staticMetaObject.methodCount() : QObject::staticMetaObject.methodCount();
}

// The variant type a Qt type is converted through; nothing for types no
// variant holds.
std::optional<VarType> throughType(QMetaType type) {
  switch (type.id()) {
    case QMetaType::Bool: return VarType::Bool;
    // Char and SChar go through the 16-bit signed type, and the 64-bit integer types go through
    // the 32-bit ones, so only values fitting those types reach the control.
    case QMetaType::Short: case QMetaType::SChar: case QMetaType::Char: return VarType::I2;
    case QMetaType::UShort: return VarType::UI2;
    case QMetaType::UChar: return VarType::UI1;
    case QMetaType::Int: case QMetaType::Long: case QMetaType::LongLong: return VarType::I4;
    case QMetaType::UInt: case QMetaType::ULong: case QMetaType::ULongLong: return VarType::UI4;
    case QMetaType::Float: return VarType::R4;
    case QMetaType::Double: return VarType::R8;
    // QUrl and QByteArray travel as strings and are rebuilt from text in fromVariant.
    case QMetaType::QString: case QMetaType::QUrl: case QMetaType::QByteArray: return VarType::String;
    default:
      if (type.flags() & QMetaType::IsEnumeration) return VarType::I4;
      return std::nullopt;
  }
}

QVariant plain(const CVariant& value) {
  switch (value.type()) {
    // The Error type passes its code as a plain int. Variant types not listed here become an
    // invalid QVariant.
    case VarType::I2: case VarType::I4: case VarType::Int: case VarType::Error:
      return QVariant(static_cast<int>(value.integer()));
    case VarType::UI1: case VarType::UI2: case VarType::UI4: case VarType::UInt:
      return QVariant(static_cast<uint>(value.integer()));
    case VarType::R4: return QVariant(static_cast<float>(value.real()));
    case VarType::R8: return QVariant(value.real());
    case VarType::Bool: return QVariant(value.isTrue());
    case VarType::String: return QVariant(fromBytes(value.text()));
    default: return QVariant();
  }
}

int findProperty(const QObject& control, const std::string& name) {
  const QMetaObject* meta = control.metaObject();
  for (int i = 0; i < meta->propertyCount(); ++i) {
    // propertyCount includes inherited properties, so scripts can reach QObject's and QWidget's
    // properties, unlike their methods.
    if (ascii::equalsNoCase(meta->property(i).name(), name)) return i;
  }
  return -1;
}

}  // namespace

bool toVariant(const QVariant& value, CVariant& out) {
  const QMetaType type = value.metaType();
  switch (type.id()) {
    case QMetaType::UnknownType: case QMetaType::Void: out = CVariant(); return true;
    // Unknown and void values become an empty variant, while a Qt null becomes the variant's null.
    case QMetaType::Nullptr: out = CVariant::null(); return true;
    case QMetaType::Bool: out = CVariant::boolean(value.toBool()); return true;
    case QMetaType::Short: case QMetaType::SChar: case QMetaType::Char: out = CVariant::i2(static_cast<std::int16_t>(value.toInt())); return true;
    case QMetaType::UShort: out = CVariant::ui2(static_cast<std::uint16_t>(value.toUInt())); return true;
    case QMetaType::UChar: out = CVariant::ui1(static_cast<std::uint8_t>(value.toUInt())); return true;
    case QMetaType::Int: out = CVariant::i4(value.toInt()); return true;
    case QMetaType::UInt: out = CVariant::ui4(value.toUInt()); return true;
    case QMetaType::Long: case QMetaType::LongLong: {
      const qlonglong n = value.toLongLong();
      // A 64-bit value inside the 32-bit range stays an integer. A larger one, for example
      // 5000000000, becomes a double.
      out = n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max()
                ? CVariant::i4(static_cast<std::int32_t>(n))
                : CVariant::r8(static_cast<double>(n));
      return true;
    }
    case QMetaType::ULong: case QMetaType::ULongLong: {
      const qulonglong n = value.toULongLong();
      // The same rule applies to unsigned values, with the unsigned 32-bit type as the integer
      // case.
      out = n <= std::numeric_limits<std::uint32_t>::max() ? CVariant::ui4(static_cast<std::uint32_t>(n))
                                                            : CVariant::r8(static_cast<double>(n));
      return true;
    }
    case QMetaType::Float: out = CVariant::r4(value.toFloat()); return true;
    case QMetaType::Double: out = CVariant::r8(value.toDouble()); return true;
    // A QChar arrives as a one-character string.
    case QMetaType::QString: case QMetaType::QUrl: case QMetaType::QChar:
      out = CVariant::string(toBytes(value.toString()));
      return true;
    // Byte arrays are taken as raw bytes, without any CP1252 conversion.
    case QMetaType::QByteArray: out = CVariant::string(value.toByteArray().toStdString()); return true;
    default:
      if (type.flags() & QMetaType::IsEnumeration) {
        out = CVariant::i4(value.toInt());
        return true;
      }
      return false;
  }
}

bool fromVariant(const CVariant& value, QMetaType type, QVariant& out) {
  // A QVariant-typed destination takes the plain value without any conversion.
  if (type.id() == QMetaType::QVariant) {
    out = plain(value);
    return true;
  }
  const std::optional<VarType> through = throughType(type);
  if (!through) return false;
  CVariant converted;
  if (!value.convertedTo(*through, converted)) return false;
  QVariant result = plain(converted);
  // QUrl is built from the text and QByteArray from the converted bytes. Every other type goes
  // through QVariant::convert, for example an I4 int into a long property.
  if (type.id() == QMetaType::QUrl) result = QUrl(result.toString());
  else if (type.id() == QMetaType::QByteArray) result = QByteArray::fromStdString(converted.text());
  else if (!result.convert(type)) return false;
  out = std::move(result);
  return true;
}

long getControlProperty(QObject& control, const std::string& name, CVariant& value) {
  const int index = findProperty(control, name);
  if (index < 0) return dispatchresult::UnknownName;
  const QMetaProperty property = control.metaObject()->property(index);
  // A write-only property reads as an unknown name, as though it were absent.
  if (!property.isReadable()) return dispatchresult::UnknownName;
  return toVariant(property.read(&control), value) ? dispatchresult::Ok : dispatchresult::TypeMismatch;
}

long putControlProperty(QObject& control, const std::string& name, const CVariant& value) {
  const int index = findProperty(control, name);
  if (index < 0) return dispatchresult::UnknownName;
  const QMetaProperty property = control.metaObject()->property(index);
  if (!property.isWritable()) return dispatchresult::UnknownName;
  QVariant converted;
  if (!fromVariant(value, property.metaType(), converted)) return dispatchresult::TypeMismatch;
  // A value that converts but is rejected by the property's setter reports Exception, not
  // TypeMismatch.
  return property.write(&control, converted) ? dispatchresult::Ok : dispatchresult::Exception;
}

long invokeControlMethod(QObject& control, const std::string& name, const std::vector<CVariant>& arguments,
                         CVariant& result) {
  const QMetaObject* meta = control.metaObject();
  bool named = false;
  // Only methods declared past QObject's or QWidget's own are searched; signals and non-public
  // methods are skipped.
  for (int i = firstOwnMethod(control); i < meta->methodCount(); ++i) {
    const QMetaMethod method = meta->method(i);
    if (method.methodType() == QMetaMethod::Signal || method.access() != QMetaMethod::Public) continue;
    if (!ascii::equalsNoCase(method.name().toStdString(), name)) continue;
    named = true;
    // A name match with the wrong argument count is remembered, so it reports BadParamCount rather
    // than UnknownName once no overload fits.
    if (static_cast<size_t>(method.parameterCount()) != arguments.size()) continue;
    // Qt calls take at most ten arguments.
    std::array<QVariant, 10> values;
    std::array<QGenericArgument, 10> generic;
    // Checked only after a method matched the argument count, so a method declaring more than ten
    // parameters is refused here.
    if (arguments.size() > values.size()) return dispatchresult::BadParamCount;
    for (size_t a = 0; a < arguments.size(); ++a) {
      const QMetaType type = method.parameterMetaType(static_cast<int>(a));
      if (!fromVariant(arguments[a], type, values[a])) return dispatchresult::TypeMismatch;
      // Each QGenericArgument points into values[a], which must stay alive until invoke returns.
      // Unused entries stay default and invoke ignores them.
      generic[a] = QGenericArgument(type.name(), values[a].constData());
    }
    QVariant answer;
    QGenericReturnArgument returned;
    if (method.returnMetaType().id() != QMetaType::Void) {
      // A return value of the method's own type whose storage invoke writes into. For void methods
      // answer stays invalid and later becomes empty.
      answer = QVariant(method.returnMetaType());
      returned = QGenericReturnArgument(method.returnMetaType().name(), answer.data());
    }
    if (!method.invoke(&control, Qt::DirectConnection, returned, generic[0], generic[1], generic[2], generic[3],
                       generic[4], generic[5], generic[6], generic[7], generic[8], generic[9]))
      return dispatchresult::Exception;
    // A return type no variant can hold yields an empty result rather than an error.
    if (!toVariant(answer, result)) result = CVariant();
    return dispatchresult::Ok;
  }
  return named ? dispatchresult::BadParamCount : dispatchresult::UnknownName;
}

std::vector<std::string> controlEventNames(const QMetaObject& widgetClass) {
  std::vector<std::string> names;
  for (int i = QWidget::staticMetaObject.methodCount(); i < widgetClass.methodCount(); ++i) {
    const QMetaMethod method = widgetClass.method(i);
    // Collects signals declared past QWidget's methods, in declaration order, with Latin-1 names
    // carried as CP1252 bytes.
    if (method.methodType() == QMetaMethod::Signal) names.push_back(toBytes(QString::fromLatin1(method.name())));
  }
  return names;
}

CControlEventSink::CControlEventSink(QObject& control, CControlHost& owner) : m_owner(owner) {
  const QMetaObject* meta = control.metaObject();
  // The sink declares no meta-object of its own, so slot numbers beyond QObject's methods are free
  // for it. The third signal found gets firstSlot + 2.
  const int firstSlot = QObject::staticMetaObject.methodCount();
  for (int i = firstOwnMethod(control); i < meta->methodCount(); ++i) {
    const QMetaMethod method = meta->method(i);
    if (method.methodType() != QMetaMethod::Signal) continue;
    // Each signal goes to a slot number of its own past QObject's methods,
    // which qt_metacall below answers.
    const int slot = firstSlot + static_cast<int>(m_events.size());
    m_events.push_back(method);
    // A direct connection runs the event synchronously, inside the emitting call.
    m_connections.push_back(QMetaObject::connect(&control, i, this, slot, Qt::DirectConnection));
  }
}

CControlEventSink::~CControlEventSink() {
  for (const QMetaObject::Connection& connection : m_connections) QObject::disconnect(connection);
}

int CControlEventSink::qt_metacall(QMetaObject::Call call, int id, void** arguments) {
  // QObject handles the ids of its own methods and returns what is left, reduced by its method
  // count; a negative result means it was handled.
  id = QObject::qt_metacall(call, id, arguments);
  if (id < 0 || call != QMetaObject::InvokeMetaMethod) return id;
  if (static_cast<size_t>(id) < m_events.size()) {
    const QMetaMethod& event = m_events[static_cast<size_t>(id)];
    const QList<QByteArray> names = event.parameterNames();
    CVariableList parameters;
    for (int p = 0; p < event.parameterCount(); ++p) {
      // Values no variant can hold arrive empty; the variable still exists.
      CVariant value;
      // arguments[0] is the return slot, so the signal's parameters start at index 1.
      if (!toVariant(QVariant(event.parameterMetaType(p), arguments[p + 1]), value)) value = CVariant();
      // A parameter without a declared name yields a variable with an empty name.
      parameters.push_back({names.value(p).toStdString(), std::move(value)});
    }
    m_owner.FireControlEvent(event.name().toStdString(), std::move(parameters));
  }
  // Subtracts the sink's slot count, following qt_metacall's convention for any class derived
  // further.
  return id - static_cast<int>(m_events.size());
}

}  // namespace autorun
