#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <functional>
#include <stdexcept>
#include <vector>

class QXmlStreamReader;

namespace vx {

// A small XML writer with one fixed layout (UTF-8, two spaces per level up
// to a bound, simple elements on one line), so that a file read and written
// again comes out byte for byte the same, and whatever the nesting the text
// grows linearly. Characters that XML cannot carry are left out.
class XmlOut {
 public:
  explicit XmlOut(bool indent = true) : indent_(indent) {}

  void declaration();
  void start(QStringView name);
  void attribute(QStringView name, QStringView value);
  void end();
  // A whole element with a text.
  void element(QStringView name, QStringView text);
  // A reader error met while copying.
  class ReaderError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };
  // Looks at every element copied (depth 1 for the first) before it is
  // written; may raise to stop the copy.
  using ElementCheck = std::function<void(int depth, const QXmlStreamReader& reader)>;

  // Copies the element the reader stands on (its start), with its
  // attributes and content, leaving the reader on its end. Text that is only
  // white space between elements is dropped. Raises ReaderError on a reader
  // error.
  void copyElement(QXmlStreamReader& reader, const ElementCheck& check = {});

  const QByteArray& bytes() const { return out_; }
  QString text() const { return QString::fromUtf8(out_); }

 private:
  void closeStartTag();
  void newline();
  void escaped(QStringView text, bool inAttribute);

  QByteArray out_;
  bool indent_;
  int depth_ = 0;
  bool startOpen_ = false;  // "<name ..." written, ">" not yet
  bool hadChildren_ = false;
  std::vector<QString> names_;
};

}  // namespace vx
