#pragma once

#include <QLocale>

namespace vx::test {

// Sets the default locale for a test and restores it afterwards.
class LocaleGuard {
 public:
  explicit LocaleGuard(const QLocale& locale) : saved_(QLocale()) { QLocale::setDefault(locale); }
  ~LocaleGuard() { QLocale::setDefault(saved_); }

 private:
  QLocale saved_;
};

}  // namespace vx::test
