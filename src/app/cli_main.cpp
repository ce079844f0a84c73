// ventorix-cli: the headless program. It drives the engine exactly as the
// desktop program does: open a project, run the calculation, prepare a
// document, save.
#include "app/cli_common.h"
#include "model/errors.h"
#include "model/file_io.h"
#include "reports/formula_fonts.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <cerrno>
#include <cstdio>
#include <new>

using namespace Qt::Literals::StringLiterals;
using namespace vx::cli;

namespace {

// The output was not written whole (a full disk, a closed pipe): the caller
// must not take a cut table for the results.
bool outputFailed(QTextStream& out) {
  out.flush();
  return out.status() != QTextStream::Ok || std::fflush(stdout) != 0 || std::ferror(stdout);
}

int run(const QStringList& args, QTextStream& out, QTextStream& err) {
  const QString verb = args.value(1);
  if (verb == u"--help"_s || verb == u"-h"_s || verb == u"help"_s) {
    out << helpText();
    return kExitOk;
  }
  // The documents' renderer is checked before anything else, as the desktop
  // program does at its start.
  if (!vx::reports::formulaRendererAvailable()) {
    err << vx::reports::kFormulaRendererFailed << Qt::endl;
    return kExitUnusable;
  }
  if (verb == u"calc"_s) return calcCommand(args, out, err);
  if (verb == u"report"_s) return reportCommand(args, out, err);
  if (verb == u"summary"_s) return summaryCommand(args, out, err);
  if (verb == u"grid"_s) return gridCommand(args, out, err);
  if (verb == u"suggest"_s) return suggestCommand(args, out, err);
  if (verb == u"reach"_s) return reachCommand(args, out, err);
  err << helpText();
  return kExitUnusable;
}

}  // namespace

int main(int argc, char** argv) {
  // The program draws charts and needs no screen for it.
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt wants a private runtime folder; a headless session may have none.
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    const QString runtime =
        QDir::temp().filePath(u"ventorix-runtime-"_s + qEnvironmentVariable("USER"));
    if (QDir().mkpath(runtime) &&
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
      qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
  }
  QGuiApplication app(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  int status = kExitAborted;
  // Whatever escapes ends in a message and a status, never in an abort.
  try {
    status = run(QCoreApplication::arguments(), out, err);
  } catch (const std::bad_alloc&) {
    err << u"Работа прервана: недостаточно памяти."_s << Qt::endl;
  } catch (const vx::Error& e) {
    err << u"Работа прервана: "_s << e.message() << Qt::endl;
  } catch (const std::exception& e) {
    err << u"Работа прервана из-за внутренней ошибки программы: "_s << QString::fromUtf8(e.what())
        << Qt::endl;
  } catch (...) {
    err << u"Работа прервана из-за внутренней ошибки программы."_s << Qt::endl;
  }
  if (outputFailed(out)) {
    err << u"Не удалось вывести результаты: "_s << vx::systemErrorText(errno) << Qt::endl;
    if (status != kExitAborted) status = kExitUnusable;
  }
  return status;
}
