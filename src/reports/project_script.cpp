#include "reports/project_script.h"

#include "model/project_texts.h"

using namespace Qt::Literals::StringLiterals;

namespace vx::reports {

void applyProjectScript(ReportTemplate& r, const Doc& d, QHash<QString, QString>& variables) {
  const bool donbas = d.POOL == u"Донецкий" || d.POOL == u"Львовско-Волынский";
  const bool combine = d.SREDSTVAPROVED == u"Комбайн";
  const bool measured = d.PRRASCHFAKTGAZ == texts::kActualContent;
  const double Tost = d.PRODOLZHOSTANOV;
  const QString& M = d.SPOSOBPROVED;
  const auto show = [&](const QString& name, bool visible) { r.setVisible(name, visible); };

  // 1. The title page's header and signatures; the scheme page.
  for (const QString& memo : {u"Memo1"_s, u"Memo2"_s, u"Memo4"_s}) show(memo, d.PRINT_HEADER == 1);
  show(u"Page2"_s, d.PRINT_SCHEME == 1);

  // 2. Roadheader or drilling and blasting. The cycle time and kту of a
  // roadheader (Child7) are neither computed nor used in blasting, so they
  // print for a roadheader only.
  for (const QString& band : {u"Child1"_s, u"Child5"_s, u"Child26"_s, u"Child7"_s})
    show(band, combine);
  for (const QString& band : {u"Child2"_s, u"Child4"_s, u"Child50"_s, u"Child22"_s})
    show(band, !combine);
  show(u"RowAdvanceCombine"_s, combine);
  show(u"RowAdvanceBlast"_s, !combine);

  // 3. The pages and bands of the way of driving.
  const bool coal = M == texts::kDrivingInCoal;
  const bool crossCut = M == texts::kCrossCut;
  show(u"Prisechka"_s, M.contains(texts::kUndercutMarker));
  show(u"Ugol"_s, coal || crossCut);
  show(u"UgolIpov"_s, coal);
  show(u"TprUgol"_s, coal);
  show(u"KvershlagIpov"_s, crossCut);
  show(u"TprKvershlag"_s, crossCut);
  show(u"Poroda"_s, M == texts::kDrivingInRock);

  // 4. The section counter (no text shows it).
  variables.insert(u"item_number"_s, combine ? u"5"_s : u"6"_s);

  // 5. The methane content: measured in an analogue, or natural.
  for (const QString& band : {u"FaktMetanDonBasChild"_s, u"FaktMetanOtherBasChild"_s,
                              u"NatureMetanKwaChild"_s, u"NatureMetanChild"_s})
    show(band, false);
  if (measured)
    show(donbas ? u"FaktMetanDonBasChild"_s : u"FaktMetanOtherBasChild"_s, true);
  else
    show(d.Kwa != 0 ? u"NatureMetanKwaChild"_s : u"NatureMetanChild"_s, true);

  // 6. The time coefficient kт.
  for (const QString& band : {u"DonBasChild"_s, u"OtherBasChild"_s, u"Kt180Child"_s,
                              u"DonBasOstanovChild"_s, u"OtherBasOstanovChild"_s})
    show(band, false);
  if (Tost <= 10) {
    if (donbas && d.Tpr <= 180)
      show(u"DonBasChild"_s, true);
    else if (d.Tpr <= 180)
      show(u"OtherBasChild"_s, true);
    else
      show(u"Kt180Child"_s, true);
  } else {
    show(donbas ? u"DonBasOstanovChild"_s : u"OtherBasOstanovChild"_s, true);
  }

  // 7. A paired working: its whole length, and from its mouth to the fan.
  show(u"Child35"_s, d.PARENT_ID != 0);
  show(u"Child38"_s, d.PARENT_ID != 0 && d.VOZDUHOPODACHA == 1);

  // 8. The undercut drive.
  if (M.contains(texts::kUndercutMarker)) {
    const QString& scheme = d.PRISECH_SCHEME_CODE;
    const bool karaganda = d.POOL == u"Карагандинский";
    for (const QString& band : {u"ChildPrisechIpovDonBas"_s, u"ChildPrisechIoupDonBas"_s,
                                u"ChildPrisechKtDonBas"_s, u"ChildPrisechIst20DonBas"_s})
      show(band, donbas);
    for (const QString& band : {u"ChildPrisechIpovOtherBas"_s, u"ChildPrisechIoupOtherBas"_s,
                                u"ChildPrisechKtOtherBas"_s, u"ChildPrisechIst20OtherBas"_s})
      show(band, !donbas);
    show(u"ChildPrisechBetaKarBas"_s, karaganda);
    show(u"ChildPrisechBetaOtherBas"_s, !donbas && !karaganda);
    const bool secondLayer = !donbas && M == texts::kUndercutSecondLayer;
    show(u"Child17"_s, secondLayer);
    show(u"Child16"_s, !donbas && !secondLayer);
    show(u"ChildPrisechKvKuzBas"_s, d.POOL == u"Кузнецкий" || karaganda);
    show(u"ChildPrisechKvOtherBas"_s, !(d.POOL == u"Кузнецкий" || karaganda));
    const bool noWorkedOut = scheme == u"1а" || scheme == u"2а";
    show(u"ChildPrisechScheme1a2a"_s, noWorkedOut);
    show(u"ChildPrisechIvt"_s, !noWorkedOut);
    show(u"ChildPrisechIvp"_s, !noWorkedOut);
    show(u"ChildPrisechKostDonBas"_s, !noWorkedOut && donbas);
    const bool kostOther = !noWorkedOut && !donbas;
    show(u"ChildPrisechKostOtherBas"_s, kostOther);
    show(u"Child20"_s, kostOther && scheme != u"1г");
    show(u"Child21"_s, kostOther && scheme == u"1г");
  }
}

}  // namespace vx::reports
