#include "reports/summary_reports.h"

#include "model/doc.h"
#include "model/rounding.h"
#include "model/variant_convert.h"
#include "reports/doc_report_data.h"
#include "reports/scheme_pictures.h"

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace vx::reports {
namespace {

constexpr int kSchemeCount = 8;

// One working as a row of a summary: its record, and the values of the
// columns that are not a field as they stand.
class SummaryRow : public DocReportData {
 public:
  SummaryRow(std::unique_ptr<Doc> doc, int number, int scheme)
      : DocReportData(*doc), owned_(std::move(doc)), scheme_(scheme) {
    const Doc& d = *owned_;
    const bool paired = d.PARENT_ID != 0;
    variables[u"n"_s] = QString::number(number);
    variables[u"means"_s] = d.SREDSTVAPROVED.left(1);
    variables[u"method"_s] = paired ? u"Спаренные"_s : d.SPOSOBPROVED;
    // The legacy column of the number of bulkheaded cross-cuts has no
    // field: its cells stay empty.
    variables[u"sboek"_s] = QString();
    numbers[u"advance"_s] = d.SREDSTVAPROVED == u"Комбайн"_s ? d.PODVIGKOMBAYNA : d.PODVIGZAVZRIV;
    numbers[u"diesel"_s] = std::max(d.RashodDisel, d.RashodDiselMin);
    numbers[u"rtr"_s] = d.TIPTRUB == u"жесткий"_s ? d.Rtrh : d.Rtr;
    // A difference of two stored values, without the noise of binary fractions.
    numbers[u"captured"_s] = roundTo(d.Ippoln_bez_degaz - d.Ippoln, 6);
    if (paired) {
      numbers[u"pairedMethane"_s] = roundTo(d.VALUE716METAN / 60, 2);
      numbers[u"pairedCO2"_s] = roundTo(d.VALUE716CO2 / 60, 2);
      numbers[u"pairedQ"_s] = roundTo(d.Qupar / 60, 2);
    } else {
      for (const QString& name : {u"pairedMethane"_s, u"pairedCO2"_s, u"pairedQ"_s})
        variables[name] = u"-"_s;
    }
  }

  PictureSource picture(const QString& source) const override {
    if (source != u"scheme:COOLING_SCHEME_CODE"_s) return DocReportData::picture(source);
    PictureSource picture;
    picture.svg = connectionSchemeSvg(scheme_);
    return picture;
  }

  qint64 parent() const { return owned_->PARENT_ID; }

 private:
  std::unique_ptr<Doc> owned_;
  int scheme_;
};

class SummaryRows : public TableRows {
 public:
  int count() const override { return static_cast<int>(rows_.size()); }
  const ReportData& row(int index) const override { return *rows_[static_cast<size_t>(index)]; }
  qint64 groupKey(int index) const override { return rows_[static_cast<size_t>(index)]->parent(); }

  std::vector<std::unique_ptr<SummaryRow>> rows_;
};

class SummaryData : public ReportData {
 public:
  explicit SummaryData(const Project& project) {
    const ProjectTable& table = project.table();
    // The scheme pictures are looked up like a table positioned on the
    // row's code: a code that is none of them leaves the last one found.
    int scheme = 1;
    int number = 0;
    for (RowKey key : table.rowsInOrder()) {
      if (variantToInt(table.storedValue(key, Field::IS_GROUP)) == 1) continue;
      auto doc = std::make_unique<Doc>();
      for (Field f : allFields())
        if (fieldInfo(f).type != FieldType::Picture) doc->setValue(f, table.storedValue(key, f));
      const QString code = QString::number(doc->COOLING_SCHEME_CODE);
      for (int c = 1; c <= kSchemeCount; ++c)
        if (code == QString::number(c)) scheme = c;
      rows_.rows_.push_back(std::make_unique<SummaryRow>(std::move(doc), ++number, scheme));
    }
  }

  std::optional<QString> text(const QString&, const QString&) const override {
    return std::nullopt;
  }
  PictureSource picture(const QString&) const override { return {}; }
  const TableRows* rows(const QString& source) const override {
    return source == u"workings"_s ? &rows_ : nullptr;
  }

 private:
  SummaryRows rows_;
};

}  // namespace

ReportTemplate loadSummaryTemplate(SummaryKind kind) {
  return loadTemplate(kind == SummaryKind::Input ? u":/templates/summary_input.xml"_s
                                                 : u":/templates/summary_results.xml"_s);
}

PreparedDocument prepareSummary(const ReportTemplate& stored, const Project& project) {
  const SummaryData data(project);
  return prepareReport(stored, data, FooterText{});
}

Summaries::Summaries()
    : inputTemplate_(loadSummaryTemplate(SummaryKind::Input)),
      resultsTemplate_(loadSummaryTemplate(SummaryKind::Results)) {}

void Summaries::prepare(const Project& project) {
  input_ = prepareSummary(inputTemplate_, project);
  results_ = prepareSummary(resultsTemplate_, project);
}

void Summaries::clear() {
  input_ = {};
  results_ = {};
}

}  // namespace vx::reports
