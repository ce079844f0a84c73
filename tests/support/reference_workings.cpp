/*
 * Fills the row being edited in a project table, or new rows of a seam table, with the inputs of
 * the hand-checked reference workings. Every scenario first calls enterCommonInputs for the duct,
 * the crew, the methane limits and the fan. It then sets its own fields, so where a field is set
 * twice the scenario's value is the one kept. enterFittingDrive builds on the Kuzbass drive in the
 * same way. Values go in one setValue at a time, so any reaction the table runs on a field happens
 * in this order.
 */
#include "support/reference_workings.h"

using namespace Qt::Literals::StringLiterals;

namespace vx::test {

// Each scenario calls this first. enterFittingDrive later replaces the duct diameter, the duct
// length and the fan set here.
void enterCommonInputs(ProjectTable& t) {
  t.setValue(Field::TIPTRUB, u"гибкий"_s);
  t.setValue(Field::DLINATRUB, 600.0);
  t.setValue(Field::DIAMETRTRUB, 0.8);
  t.setValue(Field::DLINAZVENA, 20.0);
  t.setValue(Field::KOLLUDEY, 10);
  t.setValue(Field::DOPUSTKONCMETANA, 1.0);
  t.setValue(Field::KONCVSVEZHSTRUEMETAN, 0.1);
  t.setValue(Field::KOEFOBVODN, 0.8);
  t.setValue(Field::Fan, u"Демо-6"_s);
}

// The content goes into METANONOSNOST_G, while the cross-cut below uses METANONOSNOST together
// with Kd.
void enterKuzbassRoadheaderDrive(ProjectTable& t) {
  enterCommonInputs(t);
  t.setValue(Field::POOL, u"Кузнецкий"_s);
  t.setValue(Field::SREDSTVAPROVED, u"Комбайн"_s);
  t.setValue(Field::SPOSOBPROVED, u"По углю"_s);
  t.setValue(Field::PRRASCHFAKTGAZ, u"по природной метаноносности"_s);
  t.setValue(Field::dlinatupika, 600.0);
  t.setValue(Field::sechvsvetu, 12.96);
  t.setValue(Field::sechpouglu, 12.0);
  t.setValue(Field::MOSHNPLASTA, 4.0);
  t.setValue(Field::SKOROSTPROVED, 10.0);
  t.setValue(Field::proizvodkomb, 1.4);
  t.setValue(Field::PODVIGKOMBAYNA, 1.0);
  t.setValue(Field::PLOTNOZTUGLA, 1.35);
  t.setValue(Field::VIHODLETUCHIH, 30.0);
  t.setValue(Field::VLAZHNOSTUGLA, 5.0);
  t.setValue(Field::ZOLNOSTUGLA, 15.0);
  t.setValue(Field::METANONOSNOST_G, 20.0);
}

// Blasting inputs (PODVIGZAVZRIV, MASSAVVPOUGLU, VREMAPROVETR) take the place of the roadheader
// output and advance fields the drives set. UGOLPADENIA is given as an integer here.
void enterDonbassCrossCut(ProjectTable& t) {
  enterCommonInputs(t);
  t.setValue(Field::POOL, u"Донецкий"_s);
  t.setValue(Field::SREDSTVAPROVED, u"Буровзрывной"_s);
  t.setValue(Field::SPOSOBPROVED, u"Квершлаг"_s);
  t.setValue(Field::PRRASCHFAKTGAZ, u"по природной метаноносности"_s);
  t.setValue(Field::dlinatupika, 400.0);
  t.setValue(Field::sechvsvetu, 14.0);
  t.setValue(Field::sechpouglu, 3.0);
  t.setValue(Field::MOSHNPLASTA, 1.2);
  t.setValue(Field::SKOROSTPROVED, 4.0);
  t.setValue(Field::UGOLPADENIA, 30);
  t.setValue(Field::Mvpr, 1.5);
  t.setValue(Field::PRODOLZHOSTANOV, 15.0);
  t.setValue(Field::VIHODLETUCHIH, 24.0);
  t.setValue(Field::VLAZHNOSTUGLA, 5.0);
  t.setValue(Field::ZOLNOSTUGLA, 10.0);
  t.setValue(Field::METANONOSNOST, 18.0);
  t.setValue(Field::Kd, 0.3);
  t.setValue(Field::PLOTNOZTUGLA, 1.3);
  t.setValue(Field::PODVIGZAVZRIV, 2.0);
  t.setValue(Field::MASSAVVPOUGLU, 10.0);
  t.setValue(Field::VREMAPROVETR, 30.0);
}

// Appends one seam row per entry, each tied to workingId. Values are written through the returned
// key, so they land on that new seam whichever row is current.
void enterCrossedSeams(Project& p, int workingId) {
  // Each member goes to one BedField below: mp to MOSHNPLASTA, V to VIHODLETUCHIH, W to
  // VLAZHNOSTUGLA, A to ZOLNOSTUGLA, X to METANONOSNOST and dip to UGOLPADENIA.
  struct Seam {
    const char16_t* name;
    double mp, V, W, A, X, Mvpr, dip, Lu;
  };
  // Appended in this order, so "k6" is added before "k5".
  const Seam seams[] = {
      {u"k6", 1.4, 30, 6, 12, 14, 1.6, 25, 25},
      {u"k5", 0.9, 24, 5, 10, 18, 1.0, 30, 10},
  };
  SeamTable& t = p.seams();
  for (const Seam& s : seams) {
    const SeamKey key = t.append(workingId);
    t.setValue(key, BedField::BED_NAME, QString::fromUtf16(s.name));
    t.setValue(key, BedField::MOSHNPLASTA, s.mp);
    t.setValue(key, BedField::VIHODLETUCHIH, s.V);
    t.setValue(key, BedField::VLAZHNOSTUGLA, s.W);
    t.setValue(key, BedField::ZOLNOSTUGLA, s.A);
    t.setValue(key, BedField::METANONOSNOST, s.X);
    t.setValue(key, BedField::Mvpr, s.Mvpr);
    t.setValue(key, BedField::UGOLPADENIA, s.dip);
    t.setValue(key, BedField::Lu, s.Lu);
  }
}

// Differs from the Kuzbass drive in choosing the factual content in PRRASCHFAKTGAZ, and in adding
// the analogue, air flow, concentration, depth and length fields from ANALOGDLINAVIRAB on.
void enterDonbassAnalogueDrive(ProjectTable& t) {
  enterCommonInputs(t);
  t.setValue(Field::POOL, u"Донецкий"_s);
  t.setValue(Field::SREDSTVAPROVED, u"Комбайн"_s);
  t.setValue(Field::SPOSOBPROVED, u"По углю"_s);
  t.setValue(Field::PRRASCHFAKTGAZ, u"по фактической метаноносности"_s);
  t.setValue(Field::dlinatupika, 500.0);
  t.setValue(Field::sechvsvetu, 15.0);
  t.setValue(Field::sechpouglu, 6.0);
  t.setValue(Field::MOSHNPLASTA, 1.8);
  t.setValue(Field::SKOROSTPROVED, 8.0);
  t.setValue(Field::proizvodkomb, 2.0);
  t.setValue(Field::PODVIGKOMBAYNA, 1.5);
  t.setValue(Field::PLOTNOZTUGLA, 1.4);
  t.setValue(Field::PRODOLZHOSTANOV, 5.0);
  t.setValue(Field::VIHODLETUCHIH, 30.0);
  t.setValue(Field::VLAZHNOSTUGLA, 5.0);
  t.setValue(Field::ZOLNOSTUGLA, 10.0);
  t.setValue(Field::METANONOSNOST_G, 20.0);
  t.setValue(Field::ANALOGDLINAVIRAB, 300.0);
  t.setValue(Field::ANALOGSKOROSTPROV, 5.0);
  t.setValue(Field::RASHODVOZDUHA, 400.0);
  t.setValue(Field::KONCENTRACIAMETANA, 0.6);
  t.setValue(Field::KONCENTRACIAMETANAPEREDVENT, 0.1);
  t.setValue(Field::GLUBINA_DO_METANA, 350.0);
  t.setValue(Field::RAZNOST_GLUBIN_RAZRAB, 80.0);
  t.setValue(Field::Xr, 15.0);
  t.setValue(Field::VOZDUHOPODACHA, 1);
  t.setValue(Field::DLINAVIRAB, 900.0);
  t.setValue(Field::DlinaVirabOtMestaUst, 300.0);
}

// Starts from the Kuzbass drive, then lowers METANONOSNOST_G to 8 and switches to a 1.0 m duct 400
// m long, 350 m of it from the fan.
void enterFittingDrive(ProjectTable& t, const QString& fan, int anglePosition) {
  enterKuzbassRoadheaderDrive(t);
  t.setValue(Field::METANONOSNOST_G, 8.0);
  t.setValue(Field::DIAMETRTRUB, 1.0);
  t.setValue(Field::DLINATRUB, 400.0);
  t.setValue(Field::DLINATRUB_OT_UST, 350.0);
  t.setValue(Field::Fan, fan);
  // The stored fan XML carries only the name, filled in for %1 so that it matches Field::Fan, and
  // empty normal and reverse characteristics.
  t.setValue(
      Field::CoolerStore,
      u"<CoolerStore Name=\"%1\"><NormalCharacter/><ReversCharacter/></CoolerStore>"_s.arg(fan));
  // The position is stored as given; nothing here checks it against the fan's angles.
  t.setValue(Field::ActiveCoolerAngle, anglePosition);
}

}  // namespace vx::test
