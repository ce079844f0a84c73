// The project document of a working: which pages and bands print for it,
// the values in its formulas, and how it reads once written as a PDF.
#include "reports/project_document.h"

#include "reports/document_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

using test::DocumentFixture;

// Saves every page of the document as PNG beside the tests, for review.
void keepPages(const reports::PreparedDocument& doc, const QString& name) {
  for (size_t i = 0; i < doc.pages.size(); ++i)
    reports::renderPage(doc.pages[i], 110)
        .save(QStringLiteral(VX_ARTEFACTS "/") + name + u"_"_s + QString::number(i + 1) +
              u".png"_s);
}

TEST_F(DocumentFixture, EveryExampleWorkingHasItsDocument) {
  for (const QString& name : namesOfWorkings()) {
    SCOPED_TRACE(name.toStdString());
    focus(name);
    const reports::PreparedDocument doc = prepare();
    ASSERT_GE(doc.pages.size(), 2u);
    keepPages(doc, QString(name).replace(u' ', u'_'));
  }
}

}  // namespace
}  // namespace vx
