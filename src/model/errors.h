#pragma once

#include <QString>

#include <exception>
#include <string>

namespace vx {

// Base of the program's own errors: a text for the user (in Russian).
class Error : public std::exception {
 public:
  explicit Error(QString message);
  const QString& message() const { return message_; }
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  QString message_;
  std::string utf8_;
};

// An error of the calculation: its message and the parameter-grid row the
// user must correct ("vgParams" + field name; empty when there is none).
class ECalcException : public Error {
 public:
  ECalcException(QString message, QString row);
  // The detail text is carried but nothing reads it.
  ECalcException(QString message, QString detail, QString row);
  const QString& row() const { return row_; }
  const QString& detail() const { return detail_; }

 private:
  QString row_;
  QString detail_;
};

// The working's fan is not in the fan database.
class ENoVMPInDB : public Error {
 public:
  using Error::Error;
};

// A computed value is not a finite number (division by zero, overflow or an
// invalid operation). The calculation run reports it as an unexpected error.
class ENonFiniteValue : public Error {
 public:
  using Error::Error;
};

// A refused edit of the project, e.g. a duplicate name; the user sees the text.
class EProjectError : public Error {
 public:
  using Error::Error;
};

// An operation the project table cannot do in its state: no current row,
// a value set outside an edit, a value its column cannot hold.
class ETableError : public Error {
 public:
  using Error::Error;
};

// The name of the grid row of a field: "vgParams" followed by the field name.
QString gridRow(QStringView fieldName);

}  // namespace vx
