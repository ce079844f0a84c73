/*
 * Checks calcMethane on undercut drives against values worked out by hand. It covers a one-layer
 * Donbass drive and a second-layer Kuzbass drive with the district's depressions, the interval
 * edges of Kpr and Ivt, drainageBeltWidth, the refusals with their texts and rows, and the schemes
 * of the worked-out area. Each builder fills a bare Doc with no project row. compute runs
 * calcMethane on a copy and returns it, so values computed before a throw are kept only when a
 * test builds its context on its own Doc. A Russian locale is held so refusal texts print 13,00
 * and 12,50.
 */
#include "calc/methane.h"

#include "model/errors.h"
#include "support/calc_fixture.h"
#include "support/locale_guard.h"

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

// Undercut drives worked out by hand from the regulation's formulas (every
// rounding checked to be away from a half).

// U1: Donbass, one layer, the old wall exactly at the belt's width.
Doc donbassOneLayer() {
  Doc d;
  d.POOL = u"Донецкий"_s;
  d.SPOSOBPROVED = u"Вприсечку без разделения на слои (1 слой при разделении на слои)"_s;
  d.SREDSTVAPROVED = u"Комбайн"_s;
  d.MOSHNPLASTA = 1.5;
  d.SKOROSTPROVED = 6;
  d.sechvsvetu = 10;
  d.sechpouglu = 8;
  d.dlinatupika = 300;
  d.PLOTNOZTUGLA = 1.35;
  d.proizvodkomb = 1.5;
  d.PODVIGKOMBAYNA = 1;
  d.VIHODLETUCHIH = 20;
  d.VLAZHNOSTUGLA = 5;
  d.ZOLNOSTUGLA = 10;
  d.METANONOSNOST = 16;
  d.Kd = 0.2;
  d.Tobnazh = 3;
  // 12.5 is exactly the belt width the refusal text reports, the last distance at which a3 is
  // still defined. RefusalsAndTheirTexts moves it to 13.
  d.Lst = 12.5;
  d.Tnov = 40;
  d.PRISECH_SCHEME_CODE = u"1б"_s;
  d.T1 = 2;
  d.Auch = 800;
  d.Qsp = 2;
  d.Qpor = 1;
  d.Kep = 0.5;
  d.Vk = 2;
  return d;
}

// U2: Kuzbass, second layer, scheme 2б with the depressions of the district.
Doc kuzbassSecondLayer() {
  Doc d;
  d.POOL = u"Кузнецкий"_s;
  d.SPOSOBPROVED = u"Вприсечку с разделением на слои (2 слой)"_s;
  d.SREDSTVAPROVED = u"Комбайн"_s;
  d.MOSHNPLASTA = 3;
  d.SKOROSTPROVED = 6;
  d.sechvsvetu = 12;
  d.sechpouglu = 9;
  d.dlinatupika = 300;
  d.PLOTNOZTUGLA = 1.4;
  d.proizvodkomb = 1.5;
  d.PODVIGKOMBAYNA = 1;
  d.VIHODLETUCHIH = 30;
  d.VLAZHNOSTUGLA = 5;
  d.ZOLNOSTUGLA = 15;
  d.METANONOSNOST_G = 20;
  d.USE_Xg = 1;
  d.Mn = 0.5;
  d.Tn = 30;
  d.Tobnazh = 100;
  d.Lst = 10;
  d.PRISECH_SCHEME_CODE = u"2б"_s;
  d.T1 = 4;
  d.Auch = 1000;
  d.Qsp = 3;
  d.Qpor = 1;
  d.Kep = 0.5;
  d.Vk = 2;
  d.l1 = 100;
  d.l2 = 200;
  d.l3 = 300;
  d.depr_v = 50;
  d.depr_1 = 40;
  d.depr_2 = 30;
  d.depr_3 = 20;
  // This choice sets the sign of delta_h: 0.3 here, and -0.3 with compression, as checked at the
  // end of the Kuzbass test.
  d.VID_PEREPADA = u"с депрессией"_s;
  d.delta_P = 5;
  return d;
}

class UndercutTest : public test::CalcFixture {
 protected:
  // The Doc is taken by value and the filled copy returned; if calcMethane throws, the partial
  // results are lost with the copy.
  Doc compute(Doc d) {
    CalcContext ctx(project, protocol, d);
    calcMethane(ctx);
    return d;
  }
  test::LocaleGuard russian{QLocale(QLocale::Russian)};
};

TEST_F(UndercutTest, DonbassOneLayer) {
  const Doc d = compute(donbassOneLayer());
  EXPECT_DOUBLE_EQ(d.KOEFGAZOOTDACHIA2, 0.0115) << "a2 of a Donbass undercut drive carries 0.1";
  EXPECT_DOUBLE_EQ(d.kTU, 0.0188);
  EXPECT_DOUBLE_EQ(d.Kpr, 0.76);
  EXPECT_DOUBLE_EQ(d.x_x0, 13.41);
  EXPECT_DOUBLE_EQ(d.Xos, 30.4);
  EXPECT_DOUBLE_EQ(d.a3, 0.5) << "the wall exactly at the belt's width";
  EXPECT_DOUBLE_EQ(d.kT, 7.67);
  EXPECT_DOUBLE_EQ(d.kT20, 1.7);
  EXPECT_DOUBLE_EQ(d.Ipov, 0.78);
  EXPECT_DOUBLE_EQ(d.Ist20, 0.17);
  EXPECT_DOUBLE_EQ(d.Ttr, 2.33);
  EXPECT_EQ(d.Kv, 1.0);
  EXPECT_DOUBLE_EQ(d.Ioup, 0.3);
  EXPECT_DOUBLE_EQ(d.Kat, 1.1);
  EXPECT_DOUBLE_EQ(d.Ivp, 4.3478);
  EXPECT_DOUBLE_EQ(d.Ivt, 2.1522);
  // Ip = Ipov + Ioup + Ivt = 0.78 + 0.3 + 2.1522 = 3.2322. It is a sum of doubles, so it is
  // compared within 1e-12 rather than exactly.
  EXPECT_NEAR(d.Ip, 3.2322, 1e-12);
  EXPECT_NEAR(d.Izp, 2.6222, 1e-12);
  EXPECT_NEAR(d.Ip_bez_degaz, 4.04025, 1e-12) << "not rounded";
  EXPECT_EQ(d.Ippoln, d.Ip);
  // No protocol line is written, because every value lies inside its checks.
  EXPECT_TRUE(protocol.entries().empty());
}

TEST_F(UndercutTest, KuzbassSecondLayerWithTheWorkedOutArea) {
  const Doc d = compute(kuzbassSecondLayer());
  EXPECT_DOUBLE_EQ(d.kTU, 0.1958);
  EXPECT_DOUBLE_EQ(d.a3, 0.41) << "the drive's own a3 outside Donbass";
  EXPECT_DOUBLE_EQ(d.Xos, 4.8);
  EXPECT_DOUBLE_EQ(d.Kost, 0.82);
  EXPECT_DOUBLE_EQ(d.kT, 3.68);
  EXPECT_DOUBLE_EQ(d.kT20, 1.49);
  EXPECT_DOUBLE_EQ(d.Ipov, 0.43);
  EXPECT_DOUBLE_EQ(d.Ist20, 0.17);
  EXPECT_DOUBLE_EQ(d.Kv, 1.35);
  EXPECT_DOUBLE_EQ(d.Ioup, 1.43);
  EXPECT_DOUBLE_EQ(d.delta_h, 0.3);
  EXPECT_DOUBLE_EQ(d.Kat, 0.03922);
  EXPECT_DOUBLE_EQ(d.Ivp, 7.7);
  EXPECT_DOUBLE_EQ(d.Ivt, 0.2476);
  // The same sum as in Donbass: 0.43 + 1.43 + 0.2476 = 2.1076.
  EXPECT_NEAR(d.Ip, 2.1076, 1e-12);
  EXPECT_NEAR(d.Izp, 1.8476, 1e-12);

  Doc compressed = kuzbassSecondLayer();
  compressed.VID_PEREPADA = u"с компрессией"_s;
  EXPECT_DOUBLE_EQ(compute(compressed).delta_h, -0.3);
}

TEST_F(UndercutTest, TableBoundaries) {
  struct Case {
    double Tobnazh, Kpr;
  };
  // Each edge belongs to the interval below it: Tobnazh 5 still gives 0.76 while 5.01 gives 0.67,
  // and 480 gives 0.35 while 481 gives 0.32.
  for (const Case c : {Case{1, 1.0}, {5, 0.76}, {5.01, 0.67}, {480, 0.35}, {481, 0.32}}) {
    Doc d = donbassOneLayer();
    d.Tobnazh = c.Tobnazh;
    EXPECT_DOUBLE_EQ(compute(d).Kpr, c.Kpr) << c.Tobnazh;
  }
  // Ivt = Round₄(Ivp · kост · 1.1) with Ivp = 4.3478 and kост by T1.
  for (const auto& [T1, Ivt] : {std::pair{6.0, 1.0043}, {6.5, 0.7652}, {0.5, 3.3956}}) {
    // kост of 0.21, 0.16 and 0.71 for T1 of 6, 6.5 and 0.5. For example, 4.3478 · 0.21 · 1.1 =
    // 1.00434, which rounds to 1.0043.
    Doc d = donbassOneLayer();
    d.T1 = T1;
    EXPECT_DOUBLE_EQ(compute(d).Ivt, Ivt) << T1;
  }
  // Just past (50, 8) the width jumps from 5.5 to 10.
  EXPECT_EQ(drainageBeltWidth(40, 20), 12.5);
  EXPECT_EQ(drainageBeltWidth(50, 8), 5.5);
  EXPECT_EQ(drainageBeltWidth(50.1, 8.1), 10);
  EXPECT_EQ(drainageBeltWidth(200, 40), 11);
}

TEST_F(UndercutTest, RefusalsAndTheirTexts) {
  // Lst 13 exceeds the belt width 12.5, so a3 is refused and the error links to the Lst row.
  Doc wide = donbassOneLayer();
  wide.Lst = 13;
  try {
    compute(wide);
    FAIL();
  } catch (const ECalcException& e) {
    EXPECT_EQ(e.message(),
              u"Расчет коэффициента a3 при расстоянии от ранее обнаженной стенки (13,00) "
              u"большем ширины пояса газового дренирования (12,50) не определен!"_s);
    EXPECT_EQ(e.row(), u"vgParamsLst"_s);
  }
  Doc blasting = donbassOneLayer();
  blasting.SREDSTVAPROVED = u"Буровзрывной"_s;
  // The context is built on the test's own Doc, so values set before the throw stay visible: Ipov
  // is already 0.78.
  CalcContext ctx(project, protocol, blasting);
  try {
    calcMethane(ctx);
    FAIL();
  } catch (const ECalcException& e) {
    EXPECT_EQ(
        e.message(),
        u"Расчет метановыделения из отбитого угля при буровзрывной выработке в присечку не определен!"_s);
    EXPECT_EQ(e.row(), u"vgParamsSPOSOBPROVED"_s);
  }
  EXPECT_DOUBLE_EQ(blasting.Ipov, 0.78) << "computed before the error";
}

TEST_F(UndercutTest, SchemesOfTheWorkedOutArea) {
  // Schemes 1а and 2а have no Ivt term, so Ip reduces to Ipov + Ioup.
  for (const QString& scheme : {u"1а"_s, u"2а"_s}) {
    Doc d = kuzbassSecondLayer();
    d.PRISECH_SCHEME_CODE = scheme;
    const Doc done = compute(d);
    EXPECT_EQ(done.Ivt, 0);
    EXPECT_NEAR(done.Ip, done.Ipov + done.Ioup, 1e-12);
  }
  Doc g = kuzbassSecondLayer();
  g.PRISECH_SCHEME_CODE = u"1г"_s;
  g.l1 = 0;  // not checked for this scheme
  const Doc done = compute(g);
  // Scheme 1г gives delta_h 0 and Kat 0.037 without reading the lengths, and writes nothing to the
  // protocol.
  EXPECT_EQ(done.delta_h, 0);
  EXPECT_DOUBLE_EQ(done.Kat, 0.037);
  EXPECT_TRUE(protocol.entries().empty());

  Doc lengths = kuzbassSecondLayer();
  lengths.l2 = -5;  // recorded, and the computation goes on
  lengths.Vk = 0;
  // compute throws, but the l2 line was already written to the shared protocol, so it is the only
  // error text.
  EXPECT_THROW(compute(lengths), ENonFiniteValue) << "then fails on the division by zero";
  EXPECT_EQ(errorTexts().size(), 1) << errorTexts().join(u'\n').toStdString();
}

TEST_F(UndercutTest, KaragandaTextsAreNotTheKaragandaRule) {
  Doc d = kuzbassSecondLayer();
  d.POOL = u"Карагандинский (К18-К10)"_s;
  d.MOSHNPLASTA = 4;
  // β falls below 1, yet Kv stays 1.0 for this pool text.
  d.sechvsvetu = 1;  // β below 1 by the drive's table
  const Doc done = compute(d);
  EXPECT_LT(done.beta, 1.0);
  EXPECT_EQ(done.Kv, 1.0);
}

}  // namespace
}  // namespace vx
