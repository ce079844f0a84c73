// Runs widget tests inside a headless application with widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QThreadPool>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // Qt's worker threads (image scaling, painting) end before the process
  // does, so that the leak checker at exit finds no thread half gone.
  QThreadPool::globalInstance()->waitForDone();
  return result;
}
