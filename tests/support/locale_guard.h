#pragma once

#include <QLocale>

#include <clocale>
#include <string>

namespace vx::test {

// Sets the default locale for a test and restores it afterwards. The C
// library's number formatting follows the same locale where the system has
// it (Qt sets it from the user's environment in the program), so that code
// printing or parsing numbers through the C library shows up here too.
class LocaleGuard {
 public:
  explicit LocaleGuard(const QLocale& locale)
      : saved_(QLocale()), savedNumeric_(std::setlocale(LC_NUMERIC, nullptr)) {
    QLocale::setDefault(locale);
    const std::string name = locale.name().toStdString() + ".UTF-8";
    std::setlocale(LC_NUMERIC, name.c_str());
  }
  ~LocaleGuard() {
    QLocale::setDefault(saved_);
    std::setlocale(LC_NUMERIC, savedNumeric_.c_str());
  }
  LocaleGuard(const LocaleGuard&) = delete;
  LocaleGuard& operator=(const LocaleGuard&) = delete;

 private:
  QLocale saved_;
  std::string savedNumeric_;
};

}  // namespace vx::test
